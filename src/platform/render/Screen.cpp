/*
 * Reads and sets the screen size held by the running engine's ScreenSystem, falling back to the
 * defaults for reads when no engine runs.
 */
#include "platform/render/Screen.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/render/TrackedSet.h"

namespace cr {

CR_ENGINE_SYSTEM(ScreenSystem);

int Screen::width() {
  auto* s = CurrentSystem<ScreenSystem>();
  return s ? s->width : DefaultWidth;
}

int Screen::height() {
  auto* s = CurrentSystem<ScreenSystem>();
  return s ? s->height : DefaultHeight;
}

void Screen::SetResolution(int width, int height) {
  // Refusing zero here also keeps aspect() from dividing by a zero height. A refused size leaves
  // both sides unchanged.
  if (width < 1 || height < 1) {
    Log::Error("Screen: refused the resolution " + std::to_string(width) + " x " + std::to_string(height) +
               " (both sides must be at least one pixel)");
    return;
  }
  auto* s = CurrentSystem<ScreenSystem>();
  if (!s) {
    Log::Error("Screen: no engine is running, the resolution cannot be set");
    return;
  }
  s->width = width;
  s->height = height;
}

}  // namespace cr
