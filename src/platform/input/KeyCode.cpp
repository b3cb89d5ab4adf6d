/*
 * Translates keys to names and back through one table indexed by enum value, and registers the
 * same pairs as the enum's type information, so all three agree on spelling.
 */
#include "platform/input/KeyCode.h"

#include <array>

#include "platform/scene/TypeRegistry.h"

namespace cr {
namespace {

// Must stay in enum order, since position is value: "Escape" sits at 5, as KeyCode::Escape does.
constexpr std::array<std::string_view, size_t(KeyCode::Count)> kNames = {
    "None",      "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Escape", "Space",  "Return",
    "Backspace", "Tab",     "Alpha0",    "Alpha1",    "Alpha2",     "Alpha3", "Alpha4", "Alpha5",
    "Alpha6",    "Alpha7",  "Alpha8",    "Alpha9",    "A",          "B",      "C",      "D",
    "E",         "F",       "G",         "H",         "I",          "J",      "K",      "L",
    "M",         "N",       "O",         "P",         "Q",          "R",      "S",      "T",
    "U",         "V",       "W",         "X",         "Y",          "Z"};

}  // namespace

std::string_view KeyName(KeyCode key) {
  // A negative value wraps to a huge size_t, so the single upper-bound check also catches it.
  const size_t i = size_t(key);
  return i < kNames.size() ? kNames[i] : "None";
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return KeyCode(i);
  return std::nullopt;
}

CR_REGISTER_TYPES(KeyCode) {
  EnumInfo& info = TypeRegistry::Get().AddEnum("KeyCode", typeid(KeyCode));
  for (size_t i = 0; i < kNames.size(); ++i) info.values.emplace_back(std::string(kNames[i]), int(i));
}

}  // namespace cr
