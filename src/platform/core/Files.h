// Whole-file reads and writes of files the game does not own (assets, saved state, input
// scripts, dumps, pictures): a read takes a regular file only, so a FIFO or a device in a
// file's place never blocks the game, and only up to a size limit; a write reports every
// failure, a full disk included.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace cr {

struct FileText {
  std::string text;
  // Why the file was not read, to follow "cannot read <path>: " ("No such file or
  // directory", "it is a FIFO, not a regular file"); empty when it was read.
  std::string error;
  bool missing = false;   // the file does not exist (error says so too)
  bool tooLarge = false;  // a regular file longer than the limit (error says so too)
  bool ok() const { return error.empty(); }
};

// The file's bytes, or why it was not read: missing, not a regular file, more than
// `maxBytes` long, or an error of the system.
FileText ReadRegularFile(const std::filesystem::path& file, size_t maxBytes);

// The first `bytes` bytes (fewer when the file is shorter) of a regular file.
FileText ReadRegularFileStart(const std::filesystem::path& file, size_t bytes);

// Writes `bytes` over the file (made when missing) and syncs a regular file, so a full
// disk shows here and not later. False with `error` (without the path) on any failure; a
// regular file left half written is removed, so no torn file passes for a whole one.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Writes all of `bytes` to `fd`, going on after partial writes and interruptions. False
// on an error, with errno as the failed write left it.
bool WriteAll(int fd, std::string_view bytes);

// The system's text for an errno value ("No space left on device").
std::string ErrnoText(int err);

// "12 MiB", "300 bytes": sizes in messages.
std::string SizeText(size_t bytes);

}  // namespace cr
