// SoundCache: sounds synthesised from recipes, kept on disk so that a boot reads them
// back instead of synthesising every recipe again (most of the time a boot took). An
// entry is keyed by the recipe's content and holds the exact samples. A cache file is
// untrusted input: one that is damaged, cut short or made for another recipe or another
// version of the synthesiser is synthesised again and written anew.
#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/audio/SoundRecipe.h"

namespace cr {

class SoundCache {
 public:
  // Bump when the synthesiser renders any recipe differently: older entries then miss.
  static constexpr int kSynthVersion = 1;

  // Where entries are kept; empty (the default, and in tests) keeps none.
  static void SetFolder(const std::filesystem::path& folder);
  static const std::filesystem::path& Folder();

  // The samples of `recipe` (parsed from `source`), from the cache when it holds them,
  // else synthesised and stored.
  static std::vector<float> Render(const SoundRecipe& recipe, const nlohmann::json& source);

  // The entry file for a recipe's source, under Folder().
  static std::filesystem::path EntryFile(const nlohmann::json& source);
};

}  // namespace cr
