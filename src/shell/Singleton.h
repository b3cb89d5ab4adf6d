// Singleton<T>: the game's one-instance managers (GameManager, LevelManager, ...). The
// instance is set on creation. A second copy destroys its own object and does nothing
// else (or only its component, for managers that share an object with other things).
// The instance is held by a handle in the running engine's world, so one whose object
// went with an earlier scene reads as absent and the next scene's copy takes over, and
// each engine has its own.
#pragma once

#include "platform/loop/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/World.h"

namespace cr {

// The running engine's registered implementation of I (World::RegisterAs), or null.
template <class I>
I* Registered() {
  Engine* engine = Engine::Current();
  return engine ? engine->world().Registered<I>() : nullptr;
}

template <class T>
class Singleton {
 public:
  static T* instance() { return Registered<T>(); }

 protected:
  enum class Duplicate { DestroyObject, DestroyComponent };
  // Call first in OnCreate; false means this is a second copy, already on its way out.
  bool ClaimInstance(T* self, Duplicate duplicate = Duplicate::DestroyObject) {
    T* current = instance();
    if (current && current != self) {
      if (duplicate == Duplicate::DestroyObject)
        Object::Destroy(self->object());
      else
        Object::DestroyComponent(self);
      return false;
    }
    self->object()->world()->template RegisterAs<T>(self);
    return true;
  }
};

}  // namespace cr
