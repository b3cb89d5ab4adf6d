/*
 * Decodes a WAV file held in memory into interleaved float samples. DecodeWav walks the chunks
 * that follow the 12-byte RIFF header, lets ReadFormat validate the fmt chunk, and stops at the
 * data chunk. It then runs DecodeSample over the data, which does no checks of its own and depends
 * on ReadFormat having limited the encodings and on the bounds worked out beforehand. Bad input
 * ends in an AudioError that carries the given name.
 */
#include "platform/audio/WavReader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/audio/AudioError.h"

namespace cr {
namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;

// WAV is little-endian whatever the machine is, so bytes are assembled by hand.
uint32_t U16(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
// Reads four bytes unchecked; callers make sure they are there.
uint32_t U32(const unsigned char* p) { return U16(p) | U16(p + 2) << 16; }

struct Format {
  uint16_t code = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// Serves only the error message: the encodings named here are ones ReadFormat refuses.
std::string FormatName(uint16_t code) {
  switch (code) {
    case 2: return "MS ADPCM";
    case 6: return "A-law";
    case 7: return "mu-law";
    case 0x11: return "IMA ADPCM";
    case 0x55: return "MP3";
    default: return "format code " + std::to_string(code);
  }
}

Format ReadFormat(std::span<const unsigned char> chunk, const std::string& name) {
  if (chunk.size() < 16)
    throw AudioError(name, "fmt chunk is " + std::to_string(chunk.size()) + " bytes, needs at least 16");
  Format f;
  f.code = uint16_t(U16(&chunk[0]));
  f.channels = int(U16(&chunk[2]));
  // A stored rate of 2^31 or more turns negative as an int, and the lower bound below refuses it.
  f.sampleRate = int(U32(&chunk[4]));
  f.blockAlign = int(U16(&chunk[12]));
  f.bits = int(U16(&chunk[14]));
  if (f.code == FormatExtensible) {
    // The real format is the first two bytes of the sub-format GUID.
    if (chunk.size() < 40)
      throw AudioError(name, "extensible fmt chunk is " + std::to_string(chunk.size()) + " bytes, needs 40");
    // Replaced before the checks below, so an extensible file has to meet the same limits as a
    // plain one.
    f.code = uint16_t(U16(&chunk[24]));
  }
  if (f.code != FormatPcm && f.code != FormatFloat)
    throw AudioError(name, "unsupported encoding " + FormatName(f.code) + " (only PCM and float WAV)");
  if (f.channels != 1 && f.channels != 2)
    throw AudioError(name, std::to_string(f.channels) + " channels; only mono and stereo are supported");
  if (f.sampleRate < 1000 || f.sampleRate > 768000)
    throw AudioError(name, "sample rate " + std::to_string(f.sampleRate) + " Hz is out of range");
  const bool intOk = f.code == FormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool floatOk = f.code == FormatFloat && (f.bits == 32 || f.bits == 64);
  if (!intOk && !floatOk)
    throw AudioError(name, std::to_string(f.bits) + "-bit " + (f.code == FormatPcm ? "PCM" : "float") +
                               " samples are not supported");
  // DecodeWav counts frames by blockAlign but steps by bits / 8, so the two must agree: 2 channels
  // of 16 bits need 4. It also rules out a zero divisor there.
  if (f.blockAlign != f.channels * f.bits / 8)
    throw AudioError(name, "block align " + std::to_string(f.blockAlign) + " does not match " +
                               std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
  return f;
}

// Integer samples are scaled so that the most negative value becomes -1: for 16 bits, -32768 gives
// -1 and 32767 just under 1. Float samples keep their stored value.
float DecodeSample(const unsigned char* p, const Format& f) {
  if (f.code == FormatFloat) {
    if (f.bits == 32) {
      const uint32_t u = U32(p);
      float v;
      std::memcpy(&v, &u, 4);
      return v;
    }
    const uint64_t u = uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32;
    double v;
    std::memcpy(&v, &u, 8);
    return float(v);
  }
  switch (f.bits) {
    case 8: return (float(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
    case 16: return float(int16_t(U16(p))) / 32768.0f;
    case 24: {
      // Sign-extend by placing the 24 bits at the top of a 32-bit integer.
      const int32_t v = int32_t((uint32_t(p[0]) << 8) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 24));
      return float(double(v) / 2147483648.0);
    }
    // Only 32-bit PCM gets here, as ReadFormat refuses other widths.
    default: return float(double(int32_t(U32(p))) / 2147483648.0);
  }
}

}  // namespace

WavData DecodeWav(std::span<const unsigned char> bytes, const std::string& name) {
  if (bytes.size() < 12) throw AudioError(name, "file is too short to be a WAV file");
  if (std::memcmp(bytes.data(), "RIFF", 4) != 0) throw AudioError(name, "not a WAV file (no RIFF header)");
  if (std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) throw AudioError(name, "RIFF file is not WAVE");

  std::optional<Format> format;
  // A view into `bytes`, not a copy.
  std::span<const unsigned char> data;
  bool haveData = false;
  size_t at = 12;
  // Fewer than 8 bytes left cannot hold a chunk header, so they end the walk without an error.
  while (at + 8 <= bytes.size()) {
    const std::string id(reinterpret_cast<const char*>(&bytes[at]), 4);
    const size_t size = U32(&bytes[at + 4]);
    const size_t body = at + 8;
    // Cannot wrap, since the loop condition guarantees body <= bytes.size(). Sizes are compared
    // with this before a subspan is taken.
    const size_t remaining = bytes.size() - body;
    if (id == "data") {
      if (!format) throw AudioError(name, "data chunk comes before the fmt chunk");
      if (size > remaining)
        throw AudioError(name, "truncated: data chunk says " + std::to_string(size) + " bytes, file has " +
                                   std::to_string(remaining));
      data = bytes.subspan(body, size);
      haveData = true;
      // Chunks after the data are never looked at.
      break;
    }
    if (size > remaining)
      throw AudioError(name, "truncated: " + id + " chunk says " + std::to_string(size) + " bytes, file has " +
                                 std::to_string(remaining));
    if (id == "fmt ") format = ReadFormat(bytes.subspan(body, size), name);
    // A 5-byte chunk whose body starts at 20 ends at 25, and the next header is read at 26.
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  if (!format) throw AudioError(name, "no fmt chunk");
  if (!haveData) throw AudioError(name, "no data chunk");

  WavData out;
  out.channels = format->channels;
  out.sampleRate = format->sampleRate;
  // A trailing partial frame is dropped, as players do.
  const size_t frames = data.size() / size_t(format->blockAlign);
  const size_t bytesPerSample = size_t(format->bits / 8);
  // With a blockAlign of 4, 10 data bytes make 2 frames. Because blockAlign equals channels *
  // bytesPerSample, the loop stays inside `data`. An empty data chunk yields no samples and no
  // error.
  out.samples.resize(frames * size_t(format->channels));
  for (size_t i = 0; i < out.samples.size(); ++i) {
    const float v = DecodeSample(&data[i * bytesPerSample], *format);
    // One NaN would silence every sound mixed with it, so it is refused here.
    if (!std::isfinite(v))
      throw AudioError(name, "float sample at frame " + std::to_string(i / size_t(format->channels)) +
                                 " is not a finite number");
    out.samples[i] = v;
  }
  return out;
}

}  // namespace cr
