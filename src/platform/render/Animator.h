// Animator: authored looping motions of an object and its children (a road scrolling
// and wrapping, wheels spinning, a car bobbing), played at `speed` and each optionally
// gated on a named bool parameter. Motions add to the targets' local position and
// rotation each frame, so they combine with tweens on the same objects. Advanced in the
// Simulate phase on scaled time.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/loop/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace cr {

enum class Motion {
  Scroll,  // along `axis` at `rate` units a second, jumping back by `wrapLength` (0: never)
  Spin,    // about the local `axis` at `rate` degrees a second
  Bob,     // up and down `axis` by `amplitude`, `rate` cycles a second
};

struct AnimatorState {
  std::string name;
  Motion motion = Motion::Spin;
  Vec3 axis{0, 1, 0};
  float rate = 1;
  float wrapLength = 0;
  float amplitude = 0.1f;
  std::string whenBool;  // runs only while this parameter is true; empty: always
  std::vector<Ref<Transform>> targets;  // empty: the animator's own object
  bool applyToChildren = false;  // moves the children of each target instead of it
};

struct AnimatorBool {
  std::string name;
  bool value = false;
};

class Animator : public Component {
 public:
  float speed = 1;
  std::vector<AnimatorBool> parameters;
  std::vector<AnimatorState> states;

  // A name that no parameter declares and no state uses is a warning, and is added.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  bool IsStateRunning(size_t index) const;

  void Advance(float deltaTime);
  void Simulate(const TimeState& time) { Advance(float(time.deltaTime)); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  // How far each state has gone: scroll offset inside the wrap, spin angle, bob cycles.
  std::vector<float> progress_;
  // Applies `fn` to each Transform the state moves.
  template <class Fn>
  void Move(const AnimatorState& s, Fn&& fn);
};

}  // namespace cr
