// LeaderManager: kept so that scenes authored with it still load; the board is
// LeaderboardManager's, and this component does nothing.
#pragma once

#include "platform/scene/Component.h"

namespace cr {

class LeaderManager : public Component {};

}  // namespace cr
