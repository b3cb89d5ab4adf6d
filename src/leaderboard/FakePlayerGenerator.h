// FakePlayerGenerator: kept so that scenes authored with it still load; the names come
// from RandomNameGenerator, and this component does nothing.
#pragma once

#include "platform/scene/Component.h"

namespace cr {

class FakePlayerGenerator : public Component {};

}  // namespace cr
