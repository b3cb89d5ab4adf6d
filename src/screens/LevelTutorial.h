// LevelTutorial: the guidance a level scene may carry. The tutorial sits above the
// screens: it registers itself, and the screens start its routine on their own object
// when the scene asks for it and the level allows it.
#pragma once

#include "platform/loop/Routine.h"

namespace cr {

class LevelTutorial {
 public:
  virtual ~LevelTutorial() = default;
  // The scene asks for the tutorial.
  virtual bool ShowsTutorial() const = 0;
  // The tutorial's routine, not started.
  virtual Routine BasicMovementTutorial() = 0;
};

}  // namespace cr
