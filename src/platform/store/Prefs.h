// Prefs: the game's persistent integers (progress, settings), one JSON object in a file,
// usually <data dir>/prefs.json.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace cr {

// Every change is written at once: the whole file goes to "<file>.tmp", is synced, and is
// renamed over the file, so a crash leaves either the old file or the new one, never a torn
// one. A leftover "<file>.tmp" from an interrupted write is never read.
//
// A damaged file (not JSON, not an object, nested too deep, a number beyond any range,
// over 1 MiB) is reported once with Log::Error, renamed aside to
// "<file>.damaged-<UTC time>" (never deleted) and read as empty. A key whose value is not
// an int (a fraction, a string, a number out of the int range) is left out and reported
// with the file, and the other keys are kept: the file as it was is copied aside under the
// same name and written again without those keys. An out-of-range value is left out
// rather than clamped: the game never writes one, so no value in range is the player's,
// and a counter clamped to the int limit could not go up again. A path that exists but
// cannot be read as a file (a directory, a FIFO, no permission) is reported and left
// alone, and the values stay in memory for the run, so it is never overwritten.
//
// Before Open, and after Close, the values live in memory only. One thread, like the frame
// loop; one process writes a file at a time.
class Prefs {
 public:
  // Reads the file (a missing file is empty). Closes the file open before, if any.
  static void Open(const std::filesystem::path& file);
  // Saves what is not yet written, then forgets the file and its values.
  static void Close();
  static bool IsOpen();
  static const std::filesystem::path& File();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the values if a write failed before (changes are written at once, so there is
  // usually nothing to do). Called on quit. False if the values could not be written.
  static bool Save();

  // For tests: called after the temporary file is written and synced, before the rename.
  // Returning false stops the write there, as a crash at that point would.
  using BeforeRenameHook = std::function<bool(const std::filesystem::path& tempFile)>;
  static void SetBeforeRenameHook(BeforeRenameHook hook);
};

}  // namespace cr
