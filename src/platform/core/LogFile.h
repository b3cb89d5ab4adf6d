// LogFile: every log line, from its start on, written to a file (started afresh each
// time) and flushed line by line, so it is complete even after a crash.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace cr {

class LogFile {
 public:
  // nullptr, with the reason in `error`, when the file cannot be written.
  static std::unique_ptr<LogFile> Open(const std::string& path, std::string* error);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  LogFile(std::string path, std::FILE* file);
  std::string path_;
  std::FILE* file_;
  int sink_;
};

}  // namespace cr
