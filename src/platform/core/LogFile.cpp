/*
 * The file is opened first and a sink added only on success, so a LogFile has an open stream for
 * its whole life.
 */
#include "platform/core/LogFile.h"

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace cr {

std::unique_ptr<LogFile> LogFile::Open(const std::string& path, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    if (error) *error = "cannot write the log file " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<LogFile>(new LogFile(path, file));
}

LogFile::LogFile(std::string path, std::FILE* file)
    : path_(std::move(path)), file_(file), sink_(Log::AddSink([this](const LogLine& line) {
        std::fprintf(file_, "%s%s\n", Log::Prefix(line.level), line.text.c_str());
        std::fflush(file_);
      })) {}

LogFile::~LogFile() {
  // The sink goes before the file, or a line logged in between would be written to a closed
  // stream.
  Log::RemoveSink(sink_);
  std::fclose(file_);
}

}  // namespace cr
