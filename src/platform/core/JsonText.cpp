#include "platform/core/JsonText.h"

#include <algorithm>

namespace cr {
namespace {

using nlohmann::json;

// Long enough for the library's position and the token it stopped at.
constexpr size_t MaxMessage = 200;

// The line of the first value nested deeper than `maxDepth`, or 0. Brackets inside
// strings do not count; the text need not be valid JSON (the parser says what else is
// wrong after this). Every file the game reads passes through here, so lines are only
// counted once a value is found too deep.
int LineTooDeep(std::string_view text, int maxDepth) {
  int depth = 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char c = *p++;
    if (c == '"') {
      while (p < end) {
        const char s = *p++;
        if (s == '"') break;
        if (s == '\\' && p < end) ++p;  // the escaped character, whatever it is
      }
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return 1 + int(std::count(text.data(), p, '\n'));
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return 0;
}

std::string Dump(const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); }

void Render(const json& v, std::string& out, size_t limit) {
  if (out.size() > limit) return;
  if (v.is_object() || v.is_array()) {
    const bool object = v.is_object();
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = v.begin(); it != v.end() && out.size() <= limit; ++it) {
      if (!first) out += ',';
      first = false;
      if (object) out += Dump(json(ShortText(it.key(), limit))) + ':';
      Render(*it, out, limit);
    }
    out += object ? '}' : ']';
  } else if (v.is_string()) {
    out += Dump(json(ShortText(v.get_ref<const std::string&>(), limit)));
  } else {
    out += Dump(v);
  }
}

}  // namespace

std::string ShortText(std::string_view text, size_t maxChars) {
  if (text.size() <= maxChars) return std::string(text);
  size_t cut = maxChars > 3 ? maxChars - 3 : 0;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

std::string ShortJson(const json& value, size_t maxChars) {
  std::string out;
  Render(value, out, maxChars);
  return ShortText(out, maxChars);
}

std::string JsonLibraryMessage(const std::exception& e) {
  std::string_view what = e.what();
  if (const size_t close = what.find("] ");
      what.starts_with("[json.exception.") && close != std::string_view::npos)
    what.remove_prefix(close + 2);
  return ShortText(what, MaxMessage);
}

json ParseJsonText(std::string_view text, int maxDepth) {
  if (const int line = LineTooDeep(text, maxDepth))
    throw JsonTextError("nested deeper than " + std::to_string(maxDepth) + " levels at line " +
                        std::to_string(line));
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    throw JsonTextError("not valid JSON: " + JsonLibraryMessage(e));
  } catch (const json::exception& e) {
    // A number beyond the range of a double ("1e400", 400 digits) is valid JSON that no
    // reader here can hold.
    throw JsonTextError("a number does not fit: " + JsonLibraryMessage(e));
  }
}

}  // namespace cr
