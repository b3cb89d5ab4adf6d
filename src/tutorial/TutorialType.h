// The kinds of guidance a level's tutorial gives: full step-by-step locking, or a hand
// that only points at the stack or stacks to take.
#pragma once

namespace cr {

enum class TutorialType { FullTutorial = 0, HalfTutorial = 1, DeadBattery = 2, Wire = 3 };

}  // namespace cr
