/*
 * Owns the objects and takes their components through creation, enabling, start, update, disabling
 * and destruction. Flags on each component record the stages reached and are set before the
 * callback runs, so a nested call does not repeat a stage. Callbacks may create or free things, so
 * the code that activates, deactivates or starts gathers handles first and resolves each just
 * before use. Destruction is queued until FlushDestroyed, which leaves null entries in the lists
 * so that stored indices stay right, and Compact then closes the gaps.
 */
#include "platform/scene/World.h"

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {
namespace {
// Every object of the tree under `o`, parents first. `fn` only gathers or marks: it
// must not add, remove or move objects, so the children are walked in place (callers
// that call out to components gather first, then call).
template <class Fn>
void Walk(Object* o, Fn&& fn) {
  fn(o);
  for (Transform* c : o->transform().children()) Walk(c->object(), fn);
}
}  // namespace

// Callbacks still run here, and Retire may reach the scheduler, so a non-null engine must still
// have its scheduler at this point.
World::~World() { DestroyAllNow(); }

void World::Own(std::unique_ptr<Object> o) {
  o->ownedIndex_ = uint32_t(owned_.size());
  owned_.push_back(std::move(o));
}

// The counter sits outside the SlotIndex template, so all interfaces share it and get different
// numbers: 0, 1, 2 and so on.
size_t World::NewSlotIndex() {
  static size_t next = 0;
  return next++;
}

void World::Register(Object* o, int sceneId) {
  o->world_ = this;
  o->live_ = true;
  o->sceneId_ = sceneId;
  // The Transform is kept out of the order, so it gets no Update and costs the look-ups by type
  // nothing.
  for (auto& c : o->components_)
    if (c.get() != o->transform_) AddToOrder(c.get());
  ++componentsVersion_;
}

Object* World::NewObject(std::string name, Transform* parent) {
  auto o = std::make_unique<Object>(std::move(name));
  Object* raw = o.get();
  Own(std::move(o));
  // The parent's scene wins over the current one: a child made under an object kept across loads
  // gets -1 too.
  Register(raw, parent ? parent->object()->sceneId() : currentScene_);
  if (parent) raw->transform().SetParent(parent, false);
  return raw;
}

std::vector<Object*> World::Adopt(ObjectTree tree, Transform* parent, int sceneId) {
  for (auto& o : tree.objects) {
    // Register comes before Own, which empties the pointer. The objects themselves do not move, so
    // tree.roots stays valid.
    Register(o.get(), sceneId);
    Own(std::move(o));
  }
  if (parent)
    for (Object* r : tree.roots) r->transform().SetParent(parent, false);
  return tree.roots;
}

void World::CreateAndEnable(Object* o) {
  // Components added during these calls are attached (and created) by OnComponentAttached.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    // Indexed, with the size read on each turn, because a callback may grow components_. A
    // component it adds on an active object already has its flags set when the loop reaches it.
    Component* c = o->components_[i].get();
    if (c == o->transform_ || c->removing_) continue;
    // Tested again for each component, as an earlier one's callback may have deactivated the
    // object. Those left over are created on the next activation.
    if (!o->IsActiveInHierarchy() || o->dead_) return;
    if (!c->created_) {
      c->created_ = true;
      c->OnCreate();
    }
    if (c->enabled_ && !c->enabledCalled_ && o->IsActiveInHierarchy() && !o->dead_) {
      c->enabledCalled_ = true;
      // Queued before OnEnable and possibly more than once, if disabled and enabled again before
      // its start; RunStarts skips the repeats by started_.
      if (!c->started_) unstarted_.push_back(c->handle());
      c->OnEnable();
    }
  }
}

void World::Awaken(const std::vector<Object*>& roots) {
  // The first walk only counts, so the handles are allocated once.
  size_t count = 0;
  for (Object* r : roots) Walk(r, [&](Object*) { ++count; });
  std::vector<Handle> handles;
  handles.reserve(count);
  for (Object* r : roots) Walk(r, [&](Object* o) { handles.push_back(o->handle()); });
  for (Handle h : handles) {
    auto* o = static_cast<Object*>(HandleTable::Resolve(h));
    if (o && !o->dead_ && o->IsActiveInHierarchy()) CreateAndEnable(o);
  }
}

void World::OnComponentAttached(Component* c) {
  Object* o = c->object();
  AddToOrder(c);
  ++componentsVersion_;
  // On an inactive object creation waits for CreateAndEnable, which runs when the object becomes
  // active.
  if (!o->IsActiveInHierarchy() || o->dead_) return;
  c->created_ = true;
  c->OnCreate();
  // OnCreate may have disabled the component, or already enabled it through EnableComponent, so
  // the state is read afresh.
  if (c->enabled_ && !c->enabledCalled_ && o->IsActiveInHierarchy()) {
    c->enabledCalled_ = true;
    if (!c->started_) unstarted_.push_back(c->handle());
    c->OnEnable();
  }
}

void World::OnActiveChanged(Object* o, bool wasActive) {
  const bool now = o->IsActiveInHierarchy();
  // `wasActive` must be read before the change. Switching an object on under an inactive parent
  // changes nothing in the hierarchy, so no callback runs.
  if (now == wasActive) return;
  if (now)
    ActivateTree(o);
  else
    DeactivateTree(o);
}

void World::ActivateTree(Object* root) {
  std::vector<Handle> handles;
  Walk(root, [&](Object* o) { handles.push_back(o->handle()); });
  for (Handle h : handles) {
    auto* o = static_cast<Object*>(HandleTable::Resolve(h));
    if (o && !o->dead_ && o->IsActiveInHierarchy()) CreateAndEnable(o);
  }
}

void World::DeactivateTree(Object* root) {
  std::vector<Component*> comps;
  Walk(root, [&](Object* o) {
    for (auto& c : o->components_) comps.push_back(c.get());
  });
  std::vector<Handle> handles;
  for (Component* c : comps) handles.push_back(c->handle());
  for (Handle h : handles) {
    auto* c = static_cast<Component*>(HandleTable::Resolve(h));
    // An earlier OnDisable may have freed this one.
    if (!c) continue;
    // Routines die with their object's activity, even on a disabled component.
    if (engine_ && c->scheduled_) engine_->scheduler().StopAllOf(h);
    // enabled_ is left as it is, so reactivating the tree calls OnEnable again for the same
    // components.
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
}

void World::EnableComponent(Component* c) {
  Object* o = c->object();
  if (o->dead_ || !o->IsActiveInHierarchy()) return;
  if (!c->created_) {
    c->created_ = true;
    c->OnCreate();
  }
  if (!c->enabledCalled_ && c->enabled_) {
    c->enabledCalled_ = true;
    if (!c->started_) unstarted_.push_back(c->handle());
    c->OnEnable();
  }
}

void World::DisableComponent(Component* c) {
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
}

void World::RunStarts() {
  std::vector<Handle> now;
  // Swapped out first, so a component that a Start enables is queued for the next RunStarts and
  // the list being walked does not grow.
  now.swap(unstarted_);
  for (Handle h : now) {
    auto* c = static_cast<Component*>(HandleTable::Resolve(h));
    if (!c || c->started_ || c->removing_) continue;
    // An object on its way out (a second copy of a singleton) never starts.
    if (c->object()->IsDestroying()) continue;
    if (!c->IsActiveAndEnabled()) continue;  // queued again when enabled
    c->started_ = true;
    c->Start();
  }
}

void World::AddToOrder(Component* c) {
  // The stored index lets Retire clear the entry without a search.
  c->orderIndex_ = order_.size();
  order_.push_back(c);
  // Most components have no Update of their own; the frame need not visit them.
  const TypeInfo* type = c->Type();
  // A component whose type is not registered is treated as having an Update.
  if (type && !type->updates) return;
  c->updateIndex_ = updaters_.size();
  updaters_.push_back(c);
}

void World::RunUpdates() {
  // Components added by an Update land past `n` and wait for the next frame. Access is by index
  // because such an addition may reallocate the list.
  const size_t n = updaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updaters_[i];
    if (!c || !c->started_ || c->removing_ || !c->IsActiveAndEnabled()) continue;
    c->Update();
  }
}

void World::QueueDestroy(Object* o) {
  if (o->destroying_) return;
  // Marking the whole tree hides it from FindComponent and RunStarts at once. Only the root is
  // queued, since DestroyNow takes the rest with it.
  Walk(o, [](Object* x) { x->destroying_ = true; });
  destroyQueue_.push_back(o->handle());
}

void World::QueueDestroy(Component* c) {
  if (c->removing_) return;
  c->removing_ = true;
  componentDestroyQueue_.push_back(c->handle());
}

void World::Retire(Component* c) {
  if (engine_ && c->scheduled_) {
    engine_->scheduler().StopAllOf(c->handle());
    engine_->scheduler().CancelCalls(c->handle(), {});
  }
  // The entry is compared with `c` because not every component is in the lists: Transforms and
  // types without an Update are left out.
  if (c->orderIndex_ < order_.size() && order_[c->orderIndex_] == c) {
    order_[c->orderIndex_] = nullptr;
    ++holes_;
  }
  if (c->updateIndex_ < updaters_.size() && updaters_[c->updateIndex_] == c)
    updaters_[c->updateIndex_] = nullptr;
  ++componentsVersion_;
}

void World::DestroyComponentNow(Component* c) {
  Object* o = c->object();
  Handle h = c->handle();
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  // OnDisable may have led to this component's destruction, so `c` is not touched until its handle
  // resolves.
  if (!HandleTable::Resolve(h)) return;
  if (c->created_) c->OnDestroy();
  Retire(c);
  // This frees `c`, so it comes after Retire has cleared the other pointers to it.
  std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void World::DestroyNow(Object* root) {
  if (root->dead_) return;
  // The list's storage is kept from one call to the next.
  std::vector<Object*> objs = std::move(spareList_);
  // The list was moved out of the member, so a DestroyNow nested in a callback works on a list of
  // its own.
  objs.clear();
  Walk(root, [&](Object* o) { objs.push_back(o); });
  for (Object* o : objs) o->destroying_ = true;
  // Disable, then destroy, every component of the tree, parents first.
  for (Object* o : objs)
    for (auto& c : o->components_)
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
  // Runs after every OnDisable and before anything is freed, so an OnDestroy can still reach the
  // other objects of the tree.
  for (Object* o : objs)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->created_) c->OnDestroy();
    }
  for (Object* o : objs) {
    for (auto& c : o->components_) Retire(c.get());
    o->dead_ = true;
  }
  // Only the root is unlinked from a living parent; links inside the tree stay for Free to read.
  if (Transform* p = root->transform().parent()) std::erase(p->children_, &root->transform());
  root->transform().parent_ = nullptr;
  Free(objs);
  spareList_ = std::move(objs);
}

void World::Free(const std::vector<Object*>& objs) {
  // Children first, each while its parent is still there. One that a callback moved
  // under an object that lives on is taken out of that object's children first.
  for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
    Object* o = *it;
    if (Transform* p = o->transform().parent(); p && !p->object()->dead_)
      std::erase(p->children_, &o->transform());
    // Keeps the lowest freed index, where Compact starts: freeing 5 and then 3 leaves 3.
    firstHoleInOwned_ = std::min<size_t>(firstHoleInOwned_, o->ownedIndex_);
    owned_[o->ownedIndex_].reset();
  }
}

void World::FlushDestroyed() {
  // Callbacks may queue more destruction, so this repeats until both queues are empty. Each queue
  // is swapped out before its walk, so new entries do not disturb it.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Handle> comps;
    comps.swap(componentDestroyQueue_);
    for (Handle h : comps)
      if (auto* c = static_cast<Component*>(HandleTable::Resolve(h))) DestroyComponentNow(c);
    std::vector<Handle> objs;
    objs.swap(destroyQueue_);
    for (Handle h : objs)
      if (auto* o = static_cast<Object*>(HandleTable::Resolve(h))) DestroyNow(o);
  }
  Compact();
}

void World::Compact() {
  if (firstHoleInOwned_ != kNoHole) {
    // Only the objects that move down are touched.
    size_t to = firstHoleInOwned_;
    // Survivors keep their order, which Roots and FindByName depend on. With A, null, B, null, C
    // the start is 1: B moves to 1, C to 2, and the size becomes 3.
    for (size_t from = to; from < owned_.size(); ++from) {
      if (!owned_[from]) continue;
      if (to != from) {
        owned_[to] = std::move(owned_[from]);
        owned_[to]->ownedIndex_ = uint32_t(to);
      }
      ++to;
    }
    owned_.resize(to);
    firstHoleInOwned_ = kNoHole;
  }
  // Rebuilding touches every component, so it waits until more than half the entries are holes: 65
  // holes among 129 entries qualify, 65 among 130 do not.
  if (holes_ > 64 && holes_ * 2 > order_.size()) {
    std::erase(order_, nullptr);
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->orderIndex_ = i;
    std::erase(updaters_, nullptr);
    for (size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->updateIndex_ = i;
    holes_ = 0;
    ++componentsVersion_;
  }
}

// The root's scene id decides for its whole tree. Handles still queued for these objects no longer
// resolve, and FlushDestroyed skips them.
void World::UnloadScene(int sceneId) {
  // By handle: a root destroyed before its turn is freed by then.
  for (Handle h : RootHandles())
    if (auto* r = static_cast<Object*>(HandleTable::Resolve(h)); r && r->sceneId_ == sceneId) DestroyNow(r);
  Compact();
}

void World::DestroyAllNow() {
  for (Handle h : RootHandles())
    if (auto* r = static_cast<Object*>(HandleTable::Resolve(h))) DestroyNow(r);
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  Compact();
}

void World::QuitAll() {
  const size_t n = order_.size();
  // Disabled and inactive components are told too, provided they were created.
  for (size_t i = 0; i < n; ++i)
    if (Component* c = order_[i]; c && c->created_) c->OnQuit();
}

void World::KeepAcrossSceneLoads(Object* o) {
  // Detached first, because UnloadScene would otherwise destroy it along with its root.
  o->transform().SetParent(nullptr, true);
  Walk(o, [](Object* x) { x->sceneId_ = -1; });
}

std::vector<Object*> World::Roots() const {
  std::vector<Object*> out;
  for (auto& o : owned_)
    if (o && !o->transform().parent()) out.push_back(o.get());
  return out;
}

std::vector<Handle> World::RootHandles() const {
  std::vector<Handle> out;
  for (Object* r : Roots()) out.push_back(r->handle());
  return out;
}

std::vector<Object*> World::AllObjects() const {
  // Tree order: roots in creation order, then each one's children.
  std::vector<Object*> out;
  for (Object* r : Roots()) Walk(r, [&](Object* o) { out.push_back(o); });
  return out;
}

size_t World::ObjectCount() const {
  size_t n = 0;
  for (auto& o : owned_) n += bool(o);
  return n;
}

Object* World::FindByPath(const std::string& path) const {
  const size_t slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  for (auto& o : owned_) {
    // Several roots may share a name, so a failed search below one goes on to the next.
    // "Board/Stack 1" looks for "Stack 1" under each root named "Board".
    if (!o || o->transform().parent() || o->name() != rootName) continue;
    if (slash == std::string::npos) return o.get();
    if (Object* found = o->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// Gives the oldest match at any depth, active or not.
Object* World::FindByName(const std::string& name) const {
  for (auto& o : owned_)
    if (o && o->name() == name) return o.get();
  return nullptr;
}

}  // namespace cr
