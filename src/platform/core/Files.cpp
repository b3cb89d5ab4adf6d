/*
 * Files are handled through raw POSIX descriptors, held by Fd so that early returns close them
 * too. Both public readers share Read, which checks the file type, then gathers chunks until the
 * end or the limit. WriteWholeFile writes through WriteAll, syncs, closes and, on failure,
 * unlinks. Each step turns errno into text before a later call can change it.
 */
#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace cr {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a plain file";
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now, so the caller sees a failed close (a late write error on some disks).
  int Close() {
    const int r = ::close(fd_);
    // Given up even when close fails, so the destructor cannot close the same number again, by
    // then perhaps another file's.
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write may take only part: with 10 bytes and 4 taken, the next call asks for 6 from offset
    // 4.
    done += size_t(n);
  }
  return true;
}

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

std::string SizeText(size_t bytes) {
  // A larger unit is used only when it divides exactly: 2048 gives "2 KiB", 1536 stays "1536
  // bytes".
  if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (size_t(1) << 10) && bytes % (size_t(1) << 10) == 0)
    return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

namespace {
// With `wholeOnly`, a file longer than `maxBytes` is an error; otherwise its first
// `maxBytes` bytes are the text.
FileText Read(const std::filesystem::path& file, size_t maxBytes, bool wholeOnly) {
  FileText out;
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    out.missing = errno == ENOENT;
    out.error = ErrnoText(errno);
    return out;
  }
  struct stat st {};
  // Asks the open descriptor, not the path, so the type checked is that of the file read below.
  if (::fstat(fd.get(), &st) != 0) {
    out.error = ErrnoText(errno);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.error = "it is " + KindOf(st.st_mode) + ", not a regular file";
    return out;
  }
  const auto tooLarge = [&] {
    out.tooLarge = true;
    out.error = "it is larger than the " + SizeText(maxBytes) + " such a file may hold";
  };
  if (wholeOnly && uint64_t(st.st_size) > uint64_t(maxBytes)) {
    tooLarge();
    return out;
  }
  out.text.reserve(std::min(size_t(st.st_size), maxBytes));
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.error = ErrnoText(errno);
      out.text.clear();
      return out;
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (out.text.size() + size_t(n) > maxBytes) {
      if (!wholeOnly) {
        // With a limit of 20000 and full reads, the first adds 16384 bytes and the second only
        // 3616.
        out.text.append(buffer, maxBytes - out.text.size());
        return out;
      }
      tooLarge();
      out.text.clear();
      return out;
    }
    out.text.append(buffer, size_t(n));
  }
  return out;
}
}  // namespace

FileText ReadRegularFile(const std::filesystem::path& file, size_t maxBytes) {
  return Read(file, maxBytes, true);
}

FileText ReadRegularFileStart(const std::filesystem::path& file, size_t bytes) {
  return Read(file, bytes, false);
}

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  // Non-blocking open: a FIFO nobody reads is an error, not a hang.
  Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644));
  if (fd.get() < 0) {
    error = errno == ENXIO ? "nothing reads that FIFO" : ErrnoText(errno);
    return false;
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  // Only the open had to be non-blocking; left on, a full pipe would make WriteAll fail with
  // EAGAIN instead of waiting.
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  struct stat st {};
  // Kept for two later steps: fsync fails on a pipe, and the unlink must not remove a FIFO or a
  // device.
  const bool regular = ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
  bool ok = WriteAll(fd.get(), bytes);
  if (!ok) error = ErrnoText(errno);
  if (ok && regular && ::fsync(fd.get()) != 0) {
    error = ErrnoText(errno);
    ok = false;
  }
  // The close runs even after a failure, but its error counts only when nothing failed before, so
  // the first cause is kept.
  if (fd.Close() != 0 && ok) {
    error = ErrnoText(errno);
    ok = false;
  }
  if (!ok && regular) ::unlink(file.c_str());
  return ok;
}

}  // namespace cr
