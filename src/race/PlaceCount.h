// CountPlace: the race labels' count to a new place, shared by both race controllers: an
// integer tween of the place that keeps it within 1 and the number of places at every
// step, and shows it.
#pragma once

#include "platform/core/Ref.h"
#include "platform/tween/Tweens.h"

namespace cr {

template <class Owner, class Show>
void CountPlace(Owner& owner, int Owner::*place, int Owner::*places, int target, float seconds, Show show) {
  Ref<Owner> self = &owner;
  Tweens::To(
      owner, [place](Owner& o) { return o.*place; }, [place](Owner& o, int v) { o.*place = v; }, target,
      seconds)
      .SetEase(Ease::Linear)
      .OnUpdate([self, place, places, show] {
        if (!self) return;
        Owner& o = *self;
        if (o.*place <= 0) o.*place = 1;
        if (o.*place > o.*places) o.*place = o.*places;
        show(o);
      });
}

}  // namespace cr
