/*
 * Gives an input script the screen point for each object path it asks about. The path is looked up
 * inside the callback, so the object is found where it is at that moment, not where it was when
 * the script started.
 */
#include "platform/ScriptedInput.h"

#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/InputScriptPlayer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace cr {

std::optional<Vec2> TapPointOf(const Object* object) {
  if (!object) return std::nullopt;
  // Tested before the camera, so UI objects can be tapped in a scene without one.
  if (object->GetComponent<RectTransform>()) return UiSystem::ScreenPointOf(object);
  Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  const Vec3 p = camera->WorldToScreenPoint(object->transform().position());
  if (p.z <= 0) return std::nullopt;  // behind the camera
  return Vec2(p.x, p.y);
}

void PlayInputScript(InputScript script) {
  Engine& engine = Engine::Get();
  engine.System<InputScriptPlayer>()->Play(std::move(script), [](const std::string& path) {
    return TapPointOf(Engine::Get().world().FindByPath(path));
  });
}

}  // namespace cr
