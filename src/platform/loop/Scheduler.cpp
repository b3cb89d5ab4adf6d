#include "platform/loop/Scheduler.h"

#include <algorithm>
#include <limits>

#include "platform/core/Slots.h"

namespace cr {
namespace {
// A wait that ends "at" its time must not be a frame late through rounding of the
// summed frame times, nor through a delay given as a float (0.1f).
constexpr double kTimeEpsilon = 1e-6;

template <class Map>
void EraseId(Map& byOwner, Handle owner, uint64_t id) {
  auto it = byOwner.find(owner);
  if (it == byOwner.end()) return;
  it->second.erase(id);
  if (it->second.empty()) byOwner.erase(it);
}

uint64_t RecordId(uint32_t index, uint32_t generation) { return (uint64_t(generation) << 32) | index; }
}  // namespace

void Scheduler::IdList::push_back(uint64_t id) {
  if (!first_)
    first_ = id;
  else
    rest_.push_back(id);
}

void Scheduler::IdList::erase(uint64_t id) {
  if (first_ != id) {
    std::erase(rest_, id);
    return;
  }
  if (rest_.empty()) {
    first_ = 0;
    return;
  }
  first_ = rest_.front();
  rest_.erase(rest_.begin());
}

std::vector<uint64_t> Scheduler::IdList::ToVector() const {
  std::vector<uint64_t> out;
  if (!first_) return out;
  out.reserve(1 + rest_.size());
  out.push_back(first_);
  out.insert(out.end(), rest_.begin(), rest_.end());
  return out;
}

Scheduler::~Scheduler() {
  for (Record& r : records_)
    if (r.root) r.root.destroy();
}

Scheduler::Record* Scheduler::FindRecord(uint64_t id) {
  const uint32_t index = uint32_t(id);
  if (index == 0 || index >= records_.size()) return nullptr;
  Record& r = records_[index];
  return r.root && r.generation == uint32_t(id >> 32) ? &r : nullptr;
}

const Scheduler::Record* Scheduler::FindRecord(uint64_t id) const {
  return const_cast<Scheduler*>(this)->FindRecord(id);
}

uint64_t Scheduler::NewRecord(Handle owner, std::coroutine_handle<> root) {
  const uint32_t index = TakeSlot(records_, freeRecords_);
  Record& r = records_[index];
  ++r.generation;
  r.owner = owner;
  r.root = root;
  r.stopped = false;
  return RecordId(index, r.generation);
}

RoutineHandle Scheduler::Start(Handle owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto h = routine.Release();
  const uint64_t id = NewRecord(owner, h);
  h.promise().record = id;
  routinesOf_[owner].push_back(id);
  Resume(id, h);
  if (FindRecord(id)) return {id};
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
  Record* r = FindRecord(record);
  if (!r) return;
  if (std::find(running_.begin(), running_.end(), record) != running_.end()) return;
  if (r->stopped || r->root.done()) Destroy(record);
}

void Scheduler::Destroy(uint64_t record) {
  Record* r = FindRecord(record);
  if (!r) return;
  auto root = r->root;
  const Handle owner = r->owner;
  r->root = {};
  freeRecords_.push_back(uint32_t(record));
  if (owner) EraseId(routinesOf_, owner, record);  // none: its owner's list went first
  ++stale_;
  // Destroying the root frame destroys the child routines it awaits.
  if (root) root.destroy();
}

void Scheduler::Stop(RoutineHandle handle) {
  Record* r = FindRecord(handle.id);
  if (!r) return;
  r->stopped = true;
  Finish(handle.id);
}

void Scheduler::StopAllOf(Handle owner) {
  auto it = routinesOf_.find(owner);
  if (it == routinesOf_.end()) return;
  // Taken out whole, not copied: every one of them is stopped, and stopping would edit
  // the list while it is walked.
  const IdList ids = std::move(it->second);
  routinesOf_.erase(it);
  ids.ForEach([this](uint64_t id) {
    if (Record* r = FindRecord(id)) r->owner = {};
    Stop({id});
  });
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  const Record* r = FindRecord(handle.id);
  return r && !r->stopped;
}

Scheduler::Entry Scheduler::NewEntry(Entry::Kind kind, double due) {
  Entry e;
  e.kind = kind;
  e.seq = ++nextSeq_;
  e.beginFrame = time_.frameCount;
  e.due = due;
  return e;
}

void Scheduler::NoteWaiting(const Entry& e) {
  if (e.kind == Entry::Condition)
    ++conditionsWaiting_;
  else
    earliestDue_ = std::min(earliestDue_, e.due);
}

void Scheduler::Enqueue(Entry e) {
  NoteWaiting(e);
  queue_.push_back(std::move(e));
}

void Scheduler::WaitTime(std::coroutine_handle<> h, double seconds) {
  Entry e = NewEntry(Entry::Resume, time_.time + seconds);
  e.id = CurrentRecord();
  e.handle = h;
  Enqueue(std::move(e));
}

void Scheduler::WaitCondition(std::coroutine_handle<> h, std::function<bool()> condition) {
  Entry e = NewEntry(Entry::Condition, 0);
  e.id = CurrentRecord();
  e.handle = h;
  e.condition = std::move(condition);
  Enqueue(std::move(e));
}

void Scheduler::WaitEndOfFrame(std::coroutine_handle<> h) {
  Entry e = NewEntry(Entry::Resume, 0);
  e.id = CurrentRecord();
  e.handle = h;
  endOfFrame_.push_back(std::move(e));
}

void Scheduler::CallLater(Handle owner, std::string method, double delay, CallByName invoke) {
  Entry e = NewEntry(Entry::Call, time_.time + delay);
  e.id = ++nextCall_;
  calls_[e.id] = PendingCall{owner, std::move(method), invoke};
  callsOf_[owner].push_back(e.id);
  Enqueue(std::move(e));
}

void Scheduler::ForgetCall(uint64_t call) {
  auto it = calls_.find(call);
  if (it == calls_.end()) return;
  EraseId(callsOf_, it->second.owner, call);
  calls_.erase(it);
  ++stale_;
}

void Scheduler::CancelCalls(Handle owner, const std::string& method) {
  auto it = callsOf_.find(owner);
  if (it == callsOf_.end()) return;
  const std::vector<uint64_t> ids = it->second.ToVector();  // forgetting edits the list
  for (uint64_t id : ids)
    if (method.empty() || calls_.at(id).method == method) ForgetCall(id);
}

bool Scheduler::IsCallPending(Handle owner, const std::string& method) const {
  auto it = callsOf_.find(owner);
  if (it == callsOf_.end()) return false;
  return it->second.any_of([&](uint64_t id) { return method.empty() || calls_.at(id).method == method; });
}

bool Scheduler::Live(const Entry& e) const {
  if (e.kind == Entry::Call) return calls_.count(e.id) != 0;
  const Record* r = FindRecord(e.id);
  return r && !r->stopped;
}

void Scheduler::InvokeCall(uint64_t call) {
  auto it = calls_.find(call);
  if (it == calls_.end()) return;
  const PendingCall pending = std::move(it->second);
  ForgetCall(call);  // no longer pending while it runs
  Trackable* owner = HandleTable::Resolve(pending.owner);
  if (!owner) return;  // its object is gone
  pending.invoke(*owner, pending.method);
}

void Scheduler::RunDue() {
  // Entries queued while this runs began in this frame, so they are never due now.
  const size_t n = queue_.size();
  const uint64_t frame = time_.frameCount;
  const double now = time_.time + kTimeEpsilon;
  if (conditionsWaiting_ == 0 && now < earliestDue_) {
    if (stale_ * 2 >= n) Sweep();
    return;
  }
  // Worked out again from what is left waiting (and what is queued meanwhile).
  earliestDue_ = std::numeric_limits<double>::infinity();
  conditionsWaiting_ = 0;
  bool anyDone = false;
  for (size_t i = 0; i < n; ++i) {
    // Most entries wait for a later time: that is told without a call.
    const Entry& e = queue_[i];
    if (e.done) continue;
    if (e.beginFrame >= frame || (e.kind != Entry::Condition && now < e.due)) {
      NoteWaiting(e);
      continue;
    }
    const bool live = Live(e);
    if (live && e.kind == Entry::Condition) {
      // Held outside the queue while it runs: it may queue more and so move the queue.
      std::function<bool()> condition = std::move(queue_[i].condition);
      const bool met = condition();
      if (!met) {
        queue_[i].condition = std::move(condition);
        NoteWaiting(queue_[i]);
        continue;
      }
    }
    // Due, or its routine or call is gone: done either way.
    queue_[i].done = anyDone = true;
    if (!live) continue;
    const uint64_t id = queue_[i].id;
    if (queue_[i].kind == Entry::Call)
      InvokeCall(id);
    else
      Resume(id, queue_[i].handle);
  }
  if (anyDone || stale_ * 2 >= queue_.size()) Sweep();
}

// Drops what ran, and every so often what was stopped or cancelled: often enough that
// the queue stays within twice its live entries, seldom enough that each stop costs
// about one look-up.
void Scheduler::Sweep() {
  if (stale_ * 2 < queue_.size()) {
    std::erase_if(queue_, [](const Entry& e) { return e.done; });
    return;
  }
  std::erase_if(queue_, [this](const Entry& e) { return e.done || !Live(e); });
  stale_ = 0;
}

void Scheduler::RunEndOfFrame() {
  std::vector<Entry> now;
  now.swap(endOfFrame_);
  for (auto& e : now)
    if (!e.done && Live(e)) Resume(e.id, e.handle);
}

}  // namespace cr
