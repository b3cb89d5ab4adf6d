// JSON text from files the game does not own: parsed with a bound on nesting (a value
// nested thousands deep would overflow the stack of every reader that walks it), and
// quoted in error messages by a short rendering that never walks a whole large value.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cr {

// Deeper than any file the game ships (about 15), far below what a reader's stack bears.
inline constexpr int MaxJsonDepth = 100;

// What is wrong with a JSON text, without the library's "[json.exception...]" tag and
// without the file's name (the caller knows it): "not valid JSON: ...", "nested deeper
// than 100 levels at line 3", "a number does not fit: ...".
class JsonTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

nlohmann::json ParseJsonText(std::string_view text, int maxDepth = MaxJsonDepth);

// At most `maxChars` characters of the value as compact JSON, ending in "..." when cut. Only as
// much of the value is visited as is shown.
std::string ShortJson(const nlohmann::json& value, size_t maxChars = 60);

// `text` cut to at most `maxChars` characters (ending in "..."), on a UTF-8 boundary.
std::string ShortText(std::string_view text, size_t maxChars);

// A library exception's message without its "[json.exception.type.N] " tag, shortened.
std::string JsonLibraryMessage(const std::exception& e);

}  // namespace cr
