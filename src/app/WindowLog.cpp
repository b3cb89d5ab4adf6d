/*
 * Opens the log file for a window run and, only if that works, limits the terminal to warnings and
 * errors until the object is destroyed.
 */
#include "WindowLog.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/LogFile.h"
#include "platform/store/DataDir.h"

namespace cr::app {

WindowLog::WindowLog(bool window) {
  if (!window) return;
  try {
    std::string error;
    file_ = LogFile::Open(DataDir::File(kFileName).string(), &error);
    if (!file_) Log::Warning(error + "; the log stays in the terminal");
  } catch (const std::exception& e) {  // no data directory
    Log::Warning(std::string(e.what()) + "; the log stays in the terminal");
  }
  if (file_) Log::SetEchoLevel(LogLevel::Warning);
}

WindowLog::~WindowLog() {
  // Runs before `file_` is released, so the terminal gets Info lines again first.
  if (file_) Log::SetEchoLevel(LogLevel::Info);
}

}  // namespace cr::app
