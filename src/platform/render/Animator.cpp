/*
 * Plays looping motions by adding small changes to transforms each frame. Advance walks the
 * states, skips those whose bool gate is closed, and works out how far each has moved since its
 * last step. Move then applies that change to the chosen targets. Only the progress of each state
 * is remembered, by its index in the list, so no rest pose is stored and other code may move the
 * same transforms in between.
 */
#include "platform/render/Animator.h"

#include <cmath>
#include <numbers>

#include "platform/core/Log.h"
#include "platform/render/TrackedSet.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {

// After tweens (0) and physics (10).
using AnimatorSystem = SimulateSystem<Animator, 20>;
CR_ENGINE_SYSTEM(AnimatorSystem);

void Animator::OnEnable() {
  AnimatorSystem::Join(this);
}

void Animator::OnDisable() {
  AnimatorSystem::Leave(this);
}

void Animator::SetBool(const std::string& name, bool value) {
  for (auto& p : parameters)
    if (p.name == name) {
      p.value = value;
      return;
    }
  // A missing parameter is expected when a state is gated on it, so only a name unknown to both
  // lists gives a warning.
  bool used = false;
  for (auto& s : states) used = used || s.whenBool == name;
  if (!used)
    Log::Warning("Animator on \"" + (object() ? object()->Path() : std::string("?")) + "\": no parameter \"" + name +
                 "\"");
  parameters.push_back({name, value});
}

bool Animator::GetBool(const std::string& name) const {
  for (auto& p : parameters)
    if (p.name == name) return p.value;
  // An unknown name reads as false, so a state gated on it stands still until SetBool turns it on.
  return false;
}

bool Animator::IsStateRunning(size_t index) const {
  if (index >= states.size()) return false;
  const AnimatorState& s = states[index];
  return IsActiveAndEnabled() && (s.whenBool.empty() || GetBool(s.whenBool));
}

template <class Fn>
void Animator::Move(const AnimatorState& s, Fn&& fn) {
  auto apply = [&](Transform& t) {
    // With applyToChildren only direct children move, not the target itself or deeper descendants,
    // though those follow through the hierarchy.
    if (!s.applyToChildren) return fn(t);
    for (Transform* child : t.children()) fn(*child);
  };
  if (s.targets.empty()) return apply(transform());
  for (const Ref<Transform>& t : s.targets)
    if (t) apply(*t);
}

void Animator::Advance(float deltaTime) {
  // Added states start at progress 0 and existing ones keep theirs. Reordering states would hand
  // them each other's progress.
  progress_.resize(states.size(), 0.0f);
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& s = states[i];
    // A stopped state keeps its progress and resumes from there. A zero axis cannot be normalised.
    if (!IsStateRunning(i) || glm::length(s.axis) == 0) continue;
    const Vec3 axis = glm::normalize(s.axis);
    const float step = s.rate * speed * deltaTime;
    float& done = progress_[i];
    switch (s.motion) {
      case Motion::Scroll: {
        const float next = s.wrapLength > 0 ? Repeat(done + step, s.wrapLength) : done + step;
        // The move is the difference of offsets, so a wrap becomes a jump back: with wrapLength
        // 10, going from 9.5 by 1 gives next 0.5 and a move of -9.
        const Vec3 move = axis * (next - done);
        done = next;
        Move(s, [&](Transform& t) { t.SetLocalPosition(t.localPosition() + move); });
        break;
      }
      case Motion::Spin: {
        done = Repeat(done + step, 360);
        // The turn uses this frame's step, not the stored angle, and is multiplied on the right to
        // spin about the local axis.
        const Quat turn = glm::angleAxis(glm::radians(step), axis);
        Move(s, [&](Transform& t) { t.SetLocalRotation(t.localRotation() * turn); });
        break;
      }
      case Motion::Bob: {
        constexpr float TwoPi = 2 * std::numbers::pi_v<float>;
        const float next = Repeat(done + step, 1);
        // Adds the change in the sine, not its value: with amplitude 0.1, going from cycle 0 to
        // 0.25 moves 0.1, and a whole cycle sums to zero.
        const Vec3 move = axis * s.amplitude * (std::sin(TwoPi * next) - std::sin(TwoPi * done));
        done = next;
        Move(s, [&](Transform& t) { t.SetLocalPosition(t.localPosition() + move); });
        break;
      }
    }
  }
}

CR_REGISTER_TYPES(Animator) {
  RegisterEnum<Motion>("Motion", {{"Scroll", Motion::Scroll}, {"Spin", Motion::Spin}, {"Bob", Motion::Bob}});
  RegisterRecord<AnimatorState>("AnimatorState")
      .Field("name", &AnimatorState::name)
      .Field("motion", &AnimatorState::motion)
      .Field("axis", &AnimatorState::axis)
      .Field("rate", &AnimatorState::rate)
      .Field("wrapLength", &AnimatorState::wrapLength)
      .Field("amplitude", &AnimatorState::amplitude)
      .Field("whenBool", &AnimatorState::whenBool)
      .Field("targets", &AnimatorState::targets)
      .Field("applyToChildren", &AnimatorState::applyToChildren);
  RegisterRecord<AnimatorBool>("AnimatorBool").Field("name", &AnimatorBool::name).Field("value", &AnimatorBool::value);
  RegisterComponent<Animator>("Animator")
      .Field("speed", &Animator::speed)
      .Field("parameters", &Animator::parameters)
      .Field("states", &Animator::states);
}

}  // namespace cr
