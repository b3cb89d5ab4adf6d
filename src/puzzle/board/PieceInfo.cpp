/*
 * Carries out a piece's jump and its recolouring as routines that first wait out a delay.
 * MovePiece shows the trail at once, while PieceTransfer sets isMoving only after the delay, hides
 * the wire, puts the piece under the slot and starts the tweens together. UpdatePieceState ends
 * the move by clearing isMoving and the trail.
 */
#include "puzzle/board/PieceInfo.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Template.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "shell/Vibration.h"

namespace cr {

void PieceInfo::MovePiece(Transform& slot, float delay, Vec3 rotation, Vec3 scale, float jumpForce) {
  SetTrail(true);
  // The slot travels as a Ref because it may be destroyed during the delay, which PieceTransfer
  // checks before using it.
  StartRoutine(PieceTransfer(Ref<Transform>(&slot), delay, rotation, scale, jumpForce));
}

Routine PieceInfo::PieceTransfer(Ref<Transform> slot, float delay, Vec3 rotation, Vec3 scale, float jumpForce) {
  co_await WaitSeconds(delay);
  isMoving = true;
  if (connectedWire) {
    // The piece keeps its wire, so a second jump breaks it again at the old place.
    if (wireBreakEffect) {
      const Transform& wire = connectedWire->transform();
      Instantiate(*wireBreakEffect, wire.position(), wire.rotation());
    }
    connectedWire->SetActive(false);
  }
  if (!slot) co_return;
  transform().SetParent(slot.Get(), true);
  Tweens::DoRotate(transform(), rotation, 0.2f);
  Tweens::DoJump(transform(), slot->position(), jumpForce, 1, 0.2f);
  // The growth starts after 0.1 seconds and takes 0.25, so it ends at 0.35, which is LandedAfter.
  // Keep these in step, or isMoving clears while the piece is still growing.
  Tweens::DoScale(transform(), scale, 0.25f).SetDelay(0.1f);
  Vibrate(HapticType::LightImpact);
  if (pieceAudioSource) pieceAudioSource->Play();
  // The call goes by name, so the string has to match the method registered at the end.
  CallLater("UpdatePieceState", LandedAfter);
}

void PieceInfo::UpdatePieceState() {
  isMoving = false;
  SetTrail(false);
}

void PieceInfo::RevealPieces(float delay, Color color) { StartRoutine(Recolour(delay, color)); }

Routine PieceInfo::Recolour(float delay, Color color) {
  co_await WaitSeconds(delay);
  if (pieceRenderer && pieceRenderer->material()) pieceRenderer->material()->SetColor("_BaseColor", color);
}

void PieceInfo::SetTrail(bool on) {
  if (trailRenderer) trailRenderer->SetEnabled(on);
}

CR_REGISTER_TYPES(PieceInfo) {
  RegisterComponent<PieceInfo>("PieceInfo")
      .Field("pieceColor", &PieceInfo::pieceColor)
      .Field("pieceType", &PieceInfo::pieceType)
      .Field("initialYBouncePos", &PieceInfo::initialYBouncePos)
      .Field("pieceRenderer", &PieceInfo::pieceRenderer)
      .Field("pieceAudioSource", &PieceInfo::pieceAudioSource)
      .Field("isMoving", &PieceInfo::isMoving)
      .Field("trailRenderer", &PieceInfo::trailRenderer)
      .Field("connectedWire", &PieceInfo::connectedWire)
      .Field("wireBreakEffect", &PieceInfo::wireBreakEffect)
      .Method("UpdatePieceState", &PieceInfo::UpdatePieceState);
}

}  // namespace cr
