// AudioError: what every audio loader throws. The message names the file (or the name
// given for errors) and what is wrong with it, so a bad asset is found at once.
#pragma once

#include <stdexcept>
#include <string>

namespace cr {

class AudioError : public std::runtime_error {
 public:
  AudioError(const std::string& file, const std::string& problem)
      : std::runtime_error(file + ": " + problem), file_(file), problem_(problem) {}
  const std::string& File() const { return file_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::string file_;
  std::string problem_;
};

}  // namespace cr
