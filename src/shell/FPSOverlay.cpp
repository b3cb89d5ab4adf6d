/*
 * Loads the overlay template from the configured assets folder, instantiates it and marks the new
 * object to outlive scene loads.
 */
#include "shell/FPSOverlay.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"

namespace cr {

Object* ShowFPSOverlay() {
  const std::string file = Engine::Get().config().assetsDir + "/templates/shell/fps_overlay.json";
  std::shared_ptr<Template> overlay;
  try {
    overlay = Template::LoadFromFile(file);
  } catch (const std::exception& e) {
    // A template that fails to load costs only the overlay: the caller gets nullptr and may carry
    // on.
    Log::Error(std::string("frame-rate overlay not shown: ") + e.what());
    return nullptr;
  }
  Object* o = Instantiate(*overlay);
  SceneManager::KeepAcrossSceneLoads(o);
  return o;
}

}  // namespace cr
