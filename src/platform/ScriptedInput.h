// Scripted input for headless runs and tests: plays an input script, tapping objects
// at the screen point of their world position through the scene's main camera (UI
// objects at the centre of their rect).
#pragma once

#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/input/InputScript.h"

namespace cr {

class Object;

// The screen point (pixels, origin at the bottom left) at which a tap hits `object`;
// none when it is off screen or there is no main camera.
std::optional<Vec2> TapPointOf(const Object* object);

// Starts playing `script` on the running engine.
void PlayInputScript(InputScript script);

}  // namespace cr
