/*
 * Turns the id in a ref into a tween afresh at each call, through the current engine's manager.
 * With no engine, or once the tween is gone, the lookup gives nullptr and the ref's call has no
 * effect. Sequence calls return the ref even then, so a chain can run on.
 */
#include "platform/tween/TweenRef.h"

#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"

namespace cr {
namespace detail {

Tween* FindTween(TweenId id) {
  if (!id) return nullptr;
  TweenManager* m = TweenManager::Current();
  return m ? m->Find(id) : nullptr;
}

void CompleteTween(TweenId id) {
  TweenManager* m = TweenManager::Current();
  // Goes through the manager, whose Busy keeps the tween's memory until its callbacks have
  // returned.
  if (Tween* t = m ? m->Find(id) : nullptr) m->Complete(*t);
}

}  // namespace detail

// Gives nullptr both for a gone tween and for an id that belongs to a plain tween.
Sequence* SequenceRef::GetSequence() const { return dynamic_cast<Sequence*>(Get()); }

SequenceRef SequenceRef::Append(TweenRef tween) const {
  if (Sequence* s = GetSequence()) s->Append(detail::FindTween(tween.id()));
  return *this;
}

SequenceRef SequenceRef::Join(TweenRef tween) const {
  if (Sequence* s = GetSequence()) s->Join(detail::FindTween(tween.id()));
  return *this;
}

SequenceRef SequenceRef::Insert(float atSeconds, TweenRef tween) const {
  if (Sequence* s = GetSequence()) s->Insert(atSeconds, detail::FindTween(tween.id()));
  return *this;
}

SequenceRef SequenceRef::AppendInterval(float seconds) const {
  if (Sequence* s = GetSequence()) s->AppendInterval(seconds);
  return *this;
}

SequenceRef SequenceRef::AppendCallback(std::function<void()> fn) const {
  if (Sequence* s = GetSequence()) s->AppendCallback(std::move(fn));
  return *this;
}

SequenceRef SequenceRef::InsertCallback(float atSeconds, std::function<void()> fn) const {
  if (Sequence* s = GetSequence()) s->InsertCallback(atSeconds, std::move(fn));
  return *this;
}

}  // namespace cr
