/*
 * Connects the world and the scene manager to the engine's frame. RunsIn names the same three
 * phases that OnPhase handles, so the two change together.
 */
#include "platform/scene/SceneSystem.h"

namespace cr {

CR_ENGINE_SYSTEM(SceneSystem);

SceneSystem::SceneSystem(Engine& engine) : world_(&engine), scenes_(engine) {
  engine.AttachScene(&world_, &scenes_);
}

bool SceneSystem::RunsIn(FramePhase phase) const {
  return phase == FramePhase::Start || phase == FramePhase::Update || phase == FramePhase::Cleanup;
}

void SceneSystem::OnPhase(FramePhase phase, Engine&) {
  switch (phase) {
    case FramePhase::Start:
      world_.RunStarts();
      break;
    case FramePhase::Update:
      world_.RunUpdates();
      break;
    case FramePhase::Cleanup:
      // Objects destroyed during the frame go first, before a requested load replaces the scene.
      world_.FlushDestroyed();
      scenes_.ProcessPendingLoad();
      break;
    default:
      break;
  }
}

}  // namespace cr
