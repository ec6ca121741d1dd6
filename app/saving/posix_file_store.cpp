/*
 * Implements the file store over POSIX calls, converting each UTF-16 path to UTF-8 first. A
 * temporary file is opened exclusively beside the target and handed out as a PosixOutputFile that
 * owns its descriptor; Replace then renames it over the target.
 */
#include "saving/posix_file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "text/utf_conversion.h"

namespace orla {
namespace {

class PosixOutputFile : public OutputFile {
 public:
  explicit PosixOutputFile(int fd) : fd_(fd) {}
  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  bool Write(std::span<const char> bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      // A write interrupted by a signal is retried; zero bytes written counts as failure, so the
      // loop cannot spin without progress.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes = bytes.subspan(n);
    }
    return true;
  }

  bool Close() override {
    if (fd_ < 0) return false;
    const bool synced = ::fsync(fd_) == 0;
    // The descriptor is closed even when fsync failed; fd_ becomes -1, so a second Close returns
    // false and the destructor does not close it again.
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return synced && closed;
  }

 private:
  int fd_;
};

std::atomic<unsigned> g_tempCounter{0};

}  // namespace

bool PosixFileStore::Exists(const std::u16string& path) {
  struct stat info {};
  return ::stat(WideToUtf8String(path).c_str(), &info) == 0;
}

bool PosixFileStore::IsFolder(const std::u16string& path) {
  struct stat info {};
  return ::stat(WideToUtf8String(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::unique_ptr<OutputFile> PosixFileStore::CreateTempBeside(const std::u16string& target, std::u16string& tempPath) {
  const std::string targetName = WideToUtf8String(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // For target /data/run.xml, process 4242 and counter 7 the name is /data/run.xml.tmp4242-7;
    // O_EXCL makes an existing name fail with EEXIST, which moves on to the next counter.
    const std::string candidate =
        targetName + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter++);
    // 0666 lets the umask decide, as it would for the file written directly.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      tempPath = Utf8ToWideString(candidate);
      return std::make_unique<PosixOutputFile>(fd);
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

bool PosixFileStore::Replace(const std::u16string& from, const std::u16string& to) {
  return std::rename(WideToUtf8String(from).c_str(), WideToUtf8String(to).c_str()) == 0;
}

bool PosixFileStore::Remove(const std::u16string& path) { return ::unlink(WideToUtf8String(path).c_str()) == 0; }

}  // namespace orla
