// ChargerStack: a charger stand holding a reserve of hidden extra stacks. Each time one of
// its stacks on the board is emptied, it moves the next extra stack into that place and
// charges its pieces in one by one; once the reserve and its stacks are used up it sinks.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cr {

class ParticleEffect;
class Renderer;
class StackSpawner;
class Template;
class Text;
class Transform;

class ChargerStack : public Component {
 public:
  static constexpr float RevealStep = 0.08f;

  std::vector<Ref<StackSpawner>> extraStacks;   // the reserve, used from the front
  std::vector<Ref<StackSpawner>> activeStacks;  // the stand's stacks on the board
  Ref<ParticleEffect> chargingEffect;
  Ref<Text> extraStacksCountTxt;  // "+" and the number of extra stacks left
  std::shared_ptr<Template> lightPrefab;
  Ref<Transform> lightPosition;
  std::vector<Ref<Renderer>> lights;  // not written: the lights made are not listed
  bool spawnLights = false;
  std::vector<Ref<Renderer>> displays;  // their second material turns grey when the reserve is used up

  void Start() override;

  // `currStack` has just been emptied: the next extra stack takes its place, or the
  // stand winds down.
  void SpawnNextStack(Transform& currStack);
  // Shows (or hides) the stack's pieces one by one, `delay` apart, then switches its
  // collider to match.
  Routine ShowCoins(Ref<StackSpawner> extraStack, bool isOn, float delay);

 private:
  void UpdateChargerVisuals(float count);
  void GreyDisplays();
};

}  // namespace cr
