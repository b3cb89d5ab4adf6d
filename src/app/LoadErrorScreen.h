// LoadErrorScreen: in a window, a scene that cannot be loaded is said on the screen, not
// only in the terminal: a panel over everything with the error, kept across loads.
#pragma once

#include <string>

namespace cr::app {

// Shows the error (replacing one shown before). Built from code, so it shows whatever
// state the asset folder is in.
void ShowLoadError(const std::string& error);

}  // namespace cr::app
