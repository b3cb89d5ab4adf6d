// Scheduler: the routines started on components, their waits, and calls by name after
// a delay. Timed waits, condition waits and delayed calls share one queue ordered by
// the moment they began, so those that come due in the same frame run in that order.
// An owner is a handle (a component's, in the game): the scheduler knows nothing of
// objects, which live above the loop (platform/scene).
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Pool.h"
#include "platform/loop/Routine.h"
#include "platform/loop/Time.h"

namespace cr {

class Scheduler {
 public:
  explicit Scheduler(const TimeState& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Starts `routine` for `owner` and runs it up to its first wait.
  RoutineHandle Start(Handle owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(Handle owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t RunningCount() const { return records_.size() - 1 - freeRecords_.size(); }

  // After `delay` scaled seconds, while the owner lives, `invoke` calls `method` on it
  // (a method registered on the owner's type, for a component).
  using CallByName = void (*)(Trackable& owner, const std::string& method);
  void CallLater(Handle owner, std::string method, double delay, CallByName invoke);
  void CancelCalls(Handle owner, const std::string& method);  // empty method: all
  bool IsCallPending(Handle owner, const std::string& method) const;

  // Used by the waits of the routine that is running now.
  void WaitTime(std::coroutine_handle<> h, double seconds);
  void WaitCondition(std::coroutine_handle<> h, std::function<bool()> condition);
  void WaitEndOfFrame(std::coroutine_handle<> h);
  uint64_t CurrentRecord() const { return running_.empty() ? 0 : running_.back(); }

  void RunDue();         // frame phase 5
  void RunEndOfFrame();  // frame phase 8

 private:
  // A started routine, in a slot of `records_`. Its id is the slot's index with the
  // slot's generation above it, so an id outlives its routine and then finds nothing. A
  // free slot has no root.
  struct Record {
    Handle owner;
    std::coroutine_handle<> root;
    uint32_t generation = 0;
    bool stopped = false;
  };
  // An owner's routines or calls, oldest first. Most owners have one, held without an
  // allocation of its own.
  class IdList {
   public:
    bool empty() const { return first_ == 0; }
    void push_back(uint64_t id);
    void erase(uint64_t id);
    template <class Fn>
    void ForEach(Fn&& fn) const {
      if (first_) fn(first_);
      for (uint64_t id : rest_) fn(id);
    }
    template <class Fn>
    bool any_of(Fn&& fn) const {
      if (first_ && fn(first_)) return true;
      for (uint64_t id : rest_)
        if (fn(id)) return true;
      return false;
    }
    std::vector<uint64_t> ToVector() const;

   private:
    uint64_t first_ = 0;
    std::vector<uint64_t> rest_;
  };
  struct PendingCall {
    Handle owner;
    std::string method;
    CallByName invoke = nullptr;
  };
  // A wait or a delayed call in the queue. Stopping a routine or cancelling a call does
  // not look for its entry: an entry whose routine or call is gone is skipped when it
  // comes up and swept out once such entries are many (see RunDue).
  struct Entry {
    enum Kind { Resume, Condition, Call } kind = Resume;
    uint64_t seq = 0;
    uint64_t beginFrame = 0;
    double due = 0;
    uint64_t id = 0;  // the record (Resume, Condition) or the call
    std::coroutine_handle<> handle;
    std::function<bool()> condition;
    bool done = false;
  };
  Record* FindRecord(uint64_t id);
  const Record* FindRecord(uint64_t id) const;
  uint64_t NewRecord(Handle owner, std::coroutine_handle<> root);
  void Resume(uint64_t record, std::coroutine_handle<> h);
  void Finish(uint64_t record);
  void Destroy(uint64_t record);
  bool Live(const Entry& e) const;
  Entry NewEntry(Entry::Kind kind, double due);
  void Enqueue(Entry e);
  void NoteWaiting(const Entry& e);
  void InvokeCall(uint64_t call);
  void ForgetCall(uint64_t call);
  void Sweep();

  const TimeState& time_;
  std::vector<Record> records_ = std::vector<Record>(1);  // slot 0 is never used
  std::vector<uint32_t> freeRecords_;
  template <class Key, class Value>
  using Map = std::unordered_map<Key, Value, std::hash<Key>, std::equal_to<Key>,
                                 pool::Allocator<std::pair<const Key, Value>>>;
  Map<uint64_t, PendingCall> calls_;
  // Each owner's routines and pending calls, so tearing down a component touches only
  // its own.
  Map<Handle, IdList> routinesOf_;
  Map<Handle, IdList> callsOf_;
  std::vector<Entry> queue_;
  std::vector<Entry> endOfFrame_;
  std::vector<uint64_t> running_;
  size_t stale_ = 0;  // entries left behind by stopped routines and cancelled calls
  // No entry of the queue comes due before `earliestDue_` unless a condition waits, so a
  // frame before it with no condition waiting has nothing to look at (long waits).
  double earliestDue_ = 0;
  size_t conditionsWaiting_ = 0;
  uint64_t nextCall_ = 0;
  uint64_t nextSeq_ = 0;
};

}  // namespace cr
