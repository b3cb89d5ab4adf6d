// World: owns every live object and drives the component lifecycle. Objects are owned
// flat; the hierarchy lives in Transform. Components are kept in creation order, the
// order of Update.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/ObjectTree.h"

namespace cr {

class Engine;

class World {
 public:
  explicit World(Engine* engine) : engine_(engine) {}
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new live object in the current scene, under `parent`; its components are created
  // as they are added.
  Object* NewObject(std::string name, Transform* parent = nullptr);

  // Takes ownership of a dormant tree and places its roots under `parent` (local values
  // kept). Awaken() then runs the lifecycle; a scene load adopts the whole scene first
  // and awakens it afterwards, so every OnCreate runs before any Start.
  std::vector<Object*> Adopt(ObjectTree tree, Transform* parent, int sceneId);
  // OnCreate then OnEnable of each component of each object active in the hierarchy,
  // in tree order.
  void Awaken(const std::vector<Object*>& roots);

  void RunStarts();       // frame phase 3
  void RunUpdates();      // frame phase 4
  void FlushDestroyed();  // frame phase 9
  void QueueDestroy(Object* o);
  void QueueDestroy(Component* c);

  // Destroys at once every object of scene `sceneId`, except those kept across loads.
  void UnloadScene(int sceneId);
  void DestroyAllNow();
  void QuitAll();  // OnQuit of every created component, in creation order

  void KeepAcrossSceneLoads(Object* o);
  int currentSceneId() const { return currentScene_; }
  void SetCurrentSceneId(int id) { currentScene_ = id; }

  std::vector<Object*> Roots() const;
  std::vector<Object*> AllObjects() const;
  // A live object by its path from a root ("Board/Stack 1").
  Object* FindByPath(const std::string& path) const;
  Object* FindByName(const std::string& name) const;
  // The first / every component of type T (or derived from it), in creation order;
  // only those whose object is active unless `includeInactive`.
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (Component* c : OfType<T>())
      if (c && !c->object()->IsDestroying() && (includeInactive || c->object()->IsActiveInHierarchy()))
        return Cast<T>(c);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : OfType<T>())
      if (c && !c->object()->IsDestroying() && (includeInactive || c->object()->IsActiveInHierarchy()))
        out.push_back(Cast<T>(c));
    return out;
  }
  size_t ObjectCount() const;
  Engine* engine() const { return engine_; }

  // Calls that go up the module order go through an interface that the lower module
  // declares and a component of the higher module implements and registers here (the
  // screens' clock label for the level clock, the tutorial for the screens); the game's
  // singletons register their `instance` the same way. The lower module asks for the
  // interface: a destroyed component reads as absent, a later registration takes over.
  template <class I, class T>
  void RegisterAs(T* implementation) {
    static_assert(std::is_base_of_v<I, T> && std::is_base_of_v<Component, T>);
    const size_t index = SlotIndex<I>();
    if (slots_.size() <= index) slots_.resize(index + 1);
    slots_[index] = {implementation->handle(), static_cast<I*>(implementation)};
  }
  template <class I>
  I* Registered() const {
    const size_t index = SlotIndex<I>();
    if (index >= slots_.size() || !HandleTable::Resolve(slots_[index].owner)) return nullptr;
    return static_cast<I*>(slots_[index].implementation);
  }

  // Lifecycle hooks used by Object, Component and Transform.
  void OnComponentAttached(Component* c);
  void OnActiveChanged(Object* o, bool wasActiveInHierarchy);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);

 private:
  // Components by the type asked for, kept until a component comes or goes: look-ups by
  // type run every frame, and a cast for every component of the world is costly.
  template <class T>
  const std::vector<Component*>& OfType() const {
    TypeCache& cache = typeCache_[&kTypeKey<T>];
    if (cache.version != componentsVersion_) {
      cache.version = componentsVersion_;
      cache.components.clear();
      for (Component* c : order_)
        if (c && ComponentCast<T>(c)) cache.components.push_back(c);
    }
    return cache.components;
  }
  template <class T>
  static T* Cast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);
  }
  struct TypeCache {
    uint64_t version = ~uint64_t(0);
    std::vector<Component*> components;
  };
  // Keyed by an address that is unique to each type: hashing a type_index hashes and
  // compares the type's name.
  template <class T>
  static constexpr char kTypeKey = 0;
  mutable std::unordered_map<const void*, TypeCache> typeCache_;
  uint64_t componentsVersion_ = 0;

  // One slot for each interface ever registered, numbered once per process.
  struct Slot {
    Handle owner;
    void* implementation = nullptr;
  };
  static size_t NewSlotIndex();
  template <class I>
  static size_t SlotIndex() {
    static const size_t index = NewSlotIndex();
    return index;
  }
  std::vector<Slot> slots_;

  void Register(Object* o, int sceneId);
  void AddToOrder(Component* c);
  void CreateAndEnable(Object* o);
  void ActivateTree(Object* o);
  void DeactivateTree(Object* o);
  void DestroyNow(Object* o);
  void Free(const std::vector<Object*>& objs);
  void Own(std::unique_ptr<Object> o);
  std::vector<Handle> RootHandles() const;
  void DestroyComponentNow(Component* c);
  void Retire(Component* c);
  void Compact();

  Engine* engine_;
  std::vector<std::unique_ptr<Object>> owned_;  // null where one was freed, until Compact
  static constexpr size_t kNoHole = std::numeric_limits<size_t>::max();
  size_t firstHoleInOwned_ = kNoHole;
  std::vector<Object*> spareList_;  // DestroyNow's, kept for its storage
  std::vector<Component*> order_;     // every component, in creation order
  std::vector<Component*> updaters_;  // those of them with an Update, in that order
  std::vector<Handle> unstarted_;
  std::vector<Handle> destroyQueue_;
  std::vector<Handle> componentDestroyQueue_;
  int currentScene_ = 0;
  size_t holes_ = 0;
};

}  // namespace cr
