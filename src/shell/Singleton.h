// Singleton<T>: the game's one-instance managers (GameManager, LevelManager, ...). The
// instance is set on creation. A second copy destroys its own object and does nothing
// else (or only its component, for managers that share an object with other things).
// The instance is held by a handle, so one whose object went with an earlier scene
// reads as absent and the next scene's copy takes over.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Object.h"

namespace cr {

template <class T>
class Singleton {
 public:
  static T* instance() { return Instance().Get(); }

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
    Instance() = self;
    return true;
  }

 private:
  static Ref<T>& Instance() {
    static Ref<T> ref;
    return ref;
  }
};

}  // namespace cr
