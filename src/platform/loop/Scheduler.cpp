#include "platform/loop/Scheduler.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {
namespace {
// A wait that ends "at" its time must not be a frame late through rounding of the
// summed frame times, nor through a delay given as a float (0.1f).
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
  for (auto& [id, r] : records_)
    if (r.root) r.root.destroy();
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto h = routine.Release();
  const uint64_t id = ++nextRecord_;
  h.promise().record = id;
  records_[id] = Record{owner ? owner->handle() : Handle{}, h};
  Resume(id, h);
  if (records_.count(id)) return {id};
  return {};
}

void Scheduler::Resume(uint64_t record, std::coroutine_handle<> h) {
  running_.push_back(record);
  h.resume();
  running_.pop_back();
  Finish(record);
}

// Frees a record whose root ended, or that was stopped while it was running.
void Scheduler::Finish(uint64_t record) {
  auto it = records_.find(record);
  if (it == records_.end()) return;
  if (std::find(running_.begin(), running_.end(), record) != running_.end()) return;
  if (it->second.stopped || it->second.root.done()) Destroy(record);
}

void Scheduler::Destroy(uint64_t record) {
  auto it = records_.find(record);
  if (it == records_.end()) return;
  auto root = it->second.root;
  records_.erase(it);
  for (auto& e : queue_)
    if (e.record == record) e.done = true;
  for (auto& e : endOfFrame_)
    if (e.record == record) e.done = true;
  // Destroying the root frame destroys the child routines it awaits.
  if (root) root.destroy();
}

void Scheduler::Stop(RoutineHandle handle) {
  auto it = records_.find(handle.id);
  if (it == records_.end()) return;
  it->second.stopped = true;
  for (auto& e : queue_)
    if (e.record == handle.id) e.done = true;
  for (auto& e : endOfFrame_)
    if (e.record == handle.id) e.done = true;
  Finish(handle.id);
}

void Scheduler::StopAllOf(Handle owner) {
  std::vector<uint64_t> ids;
  for (auto& [id, r] : records_)
    if (r.owner == owner) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  for (uint64_t id : ids) Stop({id});
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  auto it = records_.find(handle.id);
  return it != records_.end() && !it->second.stopped;
}

Scheduler::Entry Scheduler::NewEntry(Entry::Kind kind, double due) {
  Entry e;
  e.kind = kind;
  e.seq = ++nextSeq_;
  e.beginFrame = time_.frameCount;
  e.due = due;
  return e;
}

void Scheduler::WaitTime(std::coroutine_handle<> h, double seconds) {
  Entry e = NewEntry(Entry::Resume, time_.time + seconds);
  e.record = CurrentRecord();
  e.handle = h;
  queue_.push_back(std::move(e));
}

void Scheduler::WaitCondition(std::coroutine_handle<> h, std::function<bool()> condition) {
  Entry e = NewEntry(Entry::Condition, 0);
  e.record = CurrentRecord();
  e.handle = h;
  e.condition = std::move(condition);
  queue_.push_back(std::move(e));
}

void Scheduler::WaitEndOfFrame(std::coroutine_handle<> h) {
  Entry e = NewEntry(Entry::Resume, 0);
  e.record = CurrentRecord();
  e.handle = h;
  endOfFrame_.push_back(std::move(e));
}

void Scheduler::CallLater(Component* owner, std::string method, double delay) {
  Entry e = NewEntry(Entry::Call, time_.time + delay);
  e.owner = owner->handle();
  e.method = std::move(method);
  queue_.push_back(std::move(e));
}

void Scheduler::CancelCalls(Handle owner, const std::string& method) {
  for (auto& e : queue_)
    if (e.kind == Entry::Call && e.owner == owner && (method.empty() || e.method == method)) e.done = true;
}

bool Scheduler::IsCallPending(Handle owner, const std::string& method) const {
  return std::any_of(queue_.begin(), queue_.end(), [&](const Entry& e) {
    return !e.done && e.kind == Entry::Call && e.owner == owner && (method.empty() || e.method == method);
  });
}

bool Scheduler::Due(const Entry& e) const {
  if (e.beginFrame >= time_.frameCount) return false;  // never in the frame it began
  if (e.kind == Entry::Condition) return e.condition();
  return time_.time + kTimeEpsilon >= e.due;
}

void Scheduler::InvokeCall(const Entry& e) {
  auto* c = static_cast<Component*>(HandleTable::Resolve(e.owner));
  if (!c) return;  // its object is gone
  const TypeInfo* type = c->Type();
  const MethodInfo* m = type ? type->FindMethod(e.method) : nullptr;
  if (!m) {
    Log::Error("CallLater: " + (type ? type->name : std::string("unregistered type")) + " has no method \"" +
               e.method + "\"");
    return;
  }
  m->Invoke(c, {});
}

void Scheduler::RunDue() {
  // Entries queued while this runs began in this frame, so they are never due now.
  const size_t n = queue_.size();
  for (size_t i = 0; i < n; ++i) {
    if (queue_[i].done || !Due(queue_[i])) continue;
    queue_[i].done = true;
    if (queue_[i].kind == Entry::Call) {
      Entry e = queue_[i];
      InvokeCall(e);
    } else {
      const uint64_t record = queue_[i].record;
      auto h = queue_[i].handle;
      if (records_.count(record)) Resume(record, h);
    }
  }
  std::erase_if(queue_, [](const Entry& e) { return e.done; });
}

void Scheduler::RunEndOfFrame() {
  std::vector<Entry> now;
  now.swap(endOfFrame_);
  for (auto& e : now) {
    if (e.done) continue;
    if (records_.count(e.record)) Resume(e.record, e.handle);
  }
}

}  // namespace cr
