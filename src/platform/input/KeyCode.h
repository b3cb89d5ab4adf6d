// The keys the game and its scripts can ask about, and their names (as scripts and
// scene files write them: "Escape", "UpArrow", "A", "Alpha1").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cr {

enum class KeyCode {
  None,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Count
};

std::string_view KeyName(KeyCode key);
std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace cr
