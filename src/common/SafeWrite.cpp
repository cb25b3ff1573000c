#include "common/SafeWrite.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "common/Failure.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

constexpr std::size_t kLargestWrite = std::size_t{64} << 20;

}  // namespace

class SafeWriter::Impl {
 public:
  explicit Impl(const std::string& path) : path_(path) {
    std::string native;
    if (!NativeName(path, native)) FailCreate(path, ENOENT);
    // A link is followed, so the file it points to is replaced, not the link.
    struct stat link {};
    if (lstat(native.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      if (char* resolved = realpath(native.c_str(), nullptr)) {
        native = resolved;
        free(resolved);
      }
    }
    target_ = native;
    struct stat existing {};
    replacing_ = stat(target_.c_str(), &existing) == 0;
    if (replacing_ && S_ISDIR(existing.st_mode)) FailCreate(path, EISDIR);
    if (replacing_ && !S_ISREG(existing.st_mode)) FailCreate(path, NotARegularFile());

    const std::size_t slash = target_.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    // The temporary name must stay within the longest name a folder entry takes.
    temporary_ =
        folder + (name.size() + 8 <= NAME_MAX ? name : std::string("quillarde")) + ".XXXXXX";
    fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) FailCreate(path, errno);

    if (replacing_) {
      // The owner can only be given back by a privileged user; the permissions always are.
      [[maybe_unused]] const int owned = fchown(fd_, existing.st_uid, existing.st_gid);
      fchmod(fd_, existing.st_mode & 07777);
    } else {
      const mode_t mask = umask(0);
      umask(mask);
      fchmod(fd_, 0666 & ~mask);
    }
  }

  ~Impl() {
    if (fd_ >= 0) {
      ::close(fd_);
      unlink(temporary_.c_str());
    }
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void Append(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), std::min(bytes.size(), kLargestWrite));
      if (written < 0) {
        if (errno == EINTR) continue;
        FailCreate(path_, errno);
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  void Commit() {
    // On disk before the rename, or a crash could leave an empty file where the old one was.
    // A new file has nothing to lose, and is left to the system's own pace.
    if (replacing_ && fsync(fd_) != 0 && errno != EINVAL) FailCreate(path_, errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) {
      unlink(temporary_.c_str());
      FailCreate(path_, errno);
    }
    if (rename(temporary_.c_str(), target_.c_str()) != 0) {
      const int error = errno;
      unlink(temporary_.c_str());
      FailCreate(path_, error);
    }
  }

 private:
  std::string path_;
  std::string target_;
  std::string temporary_;
  bool replacing_ = false;
  int fd_ = -1;
};

SafeWriter::SafeWriter(const std::string& path) : impl_(std::make_unique<Impl>(path)) {}
SafeWriter::~SafeWriter() = default;
void SafeWriter::Append(std::string_view bytes) { impl_->Append(bytes); }
void SafeWriter::Commit() { impl_->Commit(); }

void ReplaceFileBytes(const std::string& path, std::string_view bytes) {
  SafeWriter file(path);
  file.Append(bytes);
  file.Commit();
}

std::string FullPath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
  if (!cwd) return path;
  std::string full = FromUtf8(cwd.get());
  if (full.empty() || full.back() != '/') full += '/';
  return full + path;
}

std::string SystemErrorText(int error) {
  // The program speaks French whatever the user's locale; UTF-8 so the accents come through.
  static const locale_t french = [] {
    for (const char* name : {"fr_FR.UTF-8", "fr_FR.utf8", "fr_CA.UTF-8", "fr_BE.UTF-8"})
      if (const locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr))) return l;
    return static_cast<locale_t>(nullptr);
  }();
  std::string text = french ? FromUtf8(strerror_l(error, french)) : FromUtf8(strerror(error));
  if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') text.front() -= 'a' - 'A';
  return text;
}

void FailCreate(const std::string& path, const std::string& reason) {
  throw Failure(FromUtf8("Impossible de créer le fichier \"") + FullPath(path) + "\". " + reason);
}

void FailCreate(const std::string& path, int error) { FailCreate(path, SystemErrorText(error)); }

bool NativeName(const std::string& path, std::string& native) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  native = ToUtf8(path);
  return true;
}

std::string NotARegularFile() { return FromUtf8("Ce n'est pas un fichier ordinaire"); }

}  // namespace quillarde
