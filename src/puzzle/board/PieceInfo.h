// PieceInfo: one battery cell. Knows its colour and kind, and makes the one motion every
// cell makes in play: the jump into a tray slot. Also the delayed recolour by which a
// dead cell takes its real colour.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "puzzle/data/PieceColor.h"
#include "puzzle/data/PieceType.h"

namespace cr {

class AudioSource;
class Object;
class Renderer;
class Template;
class TrailRenderer;

class PieceInfo : public Component {
 public:
  static constexpr float LandedAfter = 0.35f;  // from the start of a jump to isMoving clearing

  PieceColor pieceColor = PieceColor::Red;  // a dead cell keeps its later colour here
  PieceType pieceType = PieceType::Normal;
  float initialYBouncePos = 5;  // reserved
  Ref<Renderer> pieceRenderer;  // its material's "_BaseColor" is the colour shown
  Ref<AudioSource> pieceAudioSource;
  bool isMoving = false;        // from the start of a jump until it has landed
  Ref<TrailRenderer> trailRenderer;
  Ref<Object> connectedWire;    // its own wire on a wired stand
  std::shared_ptr<Template> wireBreakEffect;

  // Jumps into `slot` after `delay` seconds (never within this call), turning to the
  // world Euler angles `rotation` and growing to the local `scale` on the way.
  void MovePiece(Transform& slot, float delay, Vec3 rotation, Vec3 scale, float jumpForce);
  void UpdatePieceState();
  // Shows `color` after `delay` seconds, at once.
  void RevealPieces(float delay, Color color);

 private:
  Routine PieceTransfer(Ref<Transform> slot, float delay, Vec3 rotation, Vec3 scale, float jumpForce);
  Routine Recolour(float delay, Color color);
  void SetTrail(bool on);
};

}  // namespace cr
