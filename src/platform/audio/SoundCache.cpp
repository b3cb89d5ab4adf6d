#include "platform/audio/SoundCache.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Log.h"

namespace cr {
namespace fs = std::filesystem;

namespace {

// An entry: the header, the key (the recipe's canonical text), then the samples as
// native floats. The checksum covers the key and the samples.
constexpr char kMagic[8] = {'C', 'R', 'S', 'O', 'U', 'N', 'D', '\n'};
struct Header {
  char magic[8];
  uint32_t version;
  uint32_t keyBytes;
  uint64_t samples;
  uint64_t checksum;
};
// Longer than any sound of the game by far; a header claiming more is damaged.
constexpr uint64_t kMaxSamples = uint64_t(600) * 48000;

fs::path& FolderSetting() {
  static fs::path folder;
  return folder;
}

uint64_t Fnv1a(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

std::string KeyOf(const nlohmann::json& source) {
  // dump() writes object keys sorted, so key order and spacing in the file do not matter.
  return "synth " + std::to_string(SoundCache::kSynthVersion) + "\n" + source.dump();
}

// Over the samples a word at a time: byte by byte it cost as much as reading the file.
uint64_t Checksum(const std::string& key, const float* samples, uint64_t count) {
  uint64_t h = Fnv1a(key.data(), key.size());
  for (uint64_t i = 0; i + 1 < count; i += 2) {
    uint64_t word;
    std::memcpy(&word, samples + i, sizeof word);
    h = (h ^ word) * 1099511628211ull;
  }
  if (count % 2) h = Fnv1a(samples + count - 1, sizeof(float), h);
  return h;
}

// The samples of a well-formed entry for `key`; otherwise nothing, with `problem` set
// (empty when there is simply no entry).
std::optional<std::vector<float>> Read(const fs::path& file, const std::string& key, std::string& problem) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  if (ec) return std::nullopt;
  if (size < sizeof(Header)) {
    problem = "shorter than its header";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) {
    problem = "cannot be read";
    return std::nullopt;
  }
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) {
    problem = "not a sound cache entry";
    return std::nullopt;
  }
  if (h.version != uint32_t(SoundCache::kSynthVersion) || h.keyBytes != key.size()) {
    problem = "made for another recipe or synthesiser version";
    return std::nullopt;
  }
  if (h.samples > kMaxSamples || size != sizeof(Header) + h.keyBytes + h.samples * sizeof(float)) {
    problem = "its size does not match its header";
    return std::nullopt;
  }
  std::string storedKey(h.keyBytes, '\0');
  std::vector<float> samples(h.samples);
  if (!in.read(storedKey.data(), std::streamsize(storedKey.size())) ||
      !in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)))) {
    problem = "cannot be read";
    return std::nullopt;
  }
  if (storedKey != key) {
    problem = "made for another recipe";
    return std::nullopt;
  }
  if (Checksum(key, samples.data(), h.samples) != h.checksum) {
    problem = "its checksum does not match";
    return std::nullopt;
  }
  return samples;
}

// Written aside and renamed into place, so a reader never sees half an entry. A cache
// that cannot be written costs the next boot a synthesis, nothing more.
void Write(const fs::path& file, const std::string& key, const std::vector<float>& samples) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path temp = file.string() + ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = uint32_t(SoundCache::kSynthVersion);
    h.keyBytes = uint32_t(key.size());
    h.samples = samples.size();
    h.checksum = Checksum(key, samples.data(), samples.size());
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(key.data(), std::streamsize(key.size()));
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
    if (!out.flush()) {
      out.close();
      fs::remove(temp, ec);
      return;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) fs::remove(temp, ec);
}

}  // namespace

void SoundCache::SetFolder(const fs::path& folder) { FolderSetting() = folder; }

const fs::path& SoundCache::Folder() { return FolderSetting(); }

fs::path SoundCache::EntryFile(const nlohmann::json& source) {
  const std::string key = KeyOf(source);
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.sound",
                static_cast<unsigned long long>(Fnv1a(key.data(), key.size())));
  return Folder() / name;
}

std::vector<float> SoundCache::Render(const SoundRecipe& recipe, const nlohmann::json& source) {
  if (Folder().empty()) return RenderRecipe(recipe);
  const std::string key = KeyOf(source);
  const fs::path file = EntryFile(source);
  std::string problem;
  if (auto samples = Read(file, key, problem)) return std::move(*samples);
  if (!problem.empty())
    Log::Warning("sound cache: " + file.string() + ": " + problem + "; synthesising \"" + recipe.name +
                 "\" again");
  std::vector<float> samples = RenderRecipe(recipe);
  Write(file, key, samples);
  return samples;
}

}  // namespace cr
