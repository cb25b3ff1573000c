#include "documents/DocumentFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "common/Failure.h"
#include "documents/FileFormats.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

[[noreturn]] void FailOpen(const std::string& path, const std::string& reason) {
  throw Failure(FromUtf8("Impossible d'ouvrir le fichier \"") + FullPath(path) + "\". " + reason);
}
[[noreturn]] void FailOpen(const std::string& path, int error) {
  FailOpen(path, SystemErrorText(error));
}

[[noreturn]] void FailCreate(const std::string& path, const std::string& reason) {
  throw Failure(FromUtf8("Impossible de créer le fichier \"") + FullPath(path) + "\". " + reason);
}
[[noreturn]] void FailCreate(const std::string& path, int error) {
  FailCreate(path, SystemErrorText(error));
}

// A device or a pipe is no text: read, it may never end; replaced, it would be lost.
std::string NotARegularFile() { return FromUtf8("Ce n'est pas un fichier ordinaire"); }

// The native name of a path text; false when it names nothing (empty, or cut short by a NUL).
bool NativeName(const std::string& path, std::string& native) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  native = ToUtf8(path);
  return true;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }
  // Closes now, reporting the error a close can bring (a delayed write that failed).
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// A file written beside its target and renamed over it once complete; dropped unless committed.
class AtomicFile {
 public:
  explicit AtomicFile(const std::string& path) : path_(path) {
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
    const int fd = mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd < 0) FailCreate(path, errno);
    fd_ = std::make_unique<Descriptor>(fd);

    if (replacing_) {
      // The owner can only be given back by a privileged user; the permissions always are.
      [[maybe_unused]] const int owned = fchown(fd, existing.st_uid, existing.st_gid);
      fchmod(fd, existing.st_mode & 07777);
    } else {
      const mode_t mask = umask(0);
      umask(mask);
      fchmod(fd, 0666 & ~mask);
    }
  }

  ~AtomicFile() {
    if (fd_) {
      fd_.reset();
      unlink(temporary_.c_str());
    }
  }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written =
          ::write(fd_->get(), bytes.data(), std::min(bytes.size(), kChunk * 64));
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
    if (replacing_ && fsync(fd_->get()) != 0 && errno != EINVAL) FailCreate(path_, errno);
    if (fd_->Close() != 0) FailCreate(path_, errno);
    if (rename(temporary_.c_str(), target_.c_str()) != 0) FailCreate(path_, errno);
    fd_.reset();
  }

 private:
  std::string path_;
  std::string target_;
  std::string temporary_;
  bool replacing_ = false;
  std::unique_ptr<Descriptor> fd_;
};

// A large text in memory is touched once per 2 MB page instead of once per 4 kB one.
void AskForLargePages(char* data, std::size_t size) {
  constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
  if (size < 4 * kLarge) return;
  const std::uintptr_t start =
      (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLarge - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace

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

std::string ReadFileBytes(const std::string& path) {
  std::string native;
  if (!NativeName(path, native)) FailOpen(path, ENOENT);
  // Not blocking, so that a named pipe without a writer does not hang the window.
  Descriptor fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) FailOpen(path, errno);
  struct stat status {};
  if (fstat(fd.get(), &status) != 0) FailOpen(path, errno);
  if (S_ISDIR(status.st_mode)) FailOpen(path, EISDIR);
  if (!S_ISREG(status.st_mode)) FailOpen(path, NotARegularFile());

  // The size is a hint only: a file may grow while it is read, and some report none.
  const std::size_t expected = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1;
  std::string bytes;
  bytes.reserve(expected);
  AskForLargePages(bytes.data(), expected);
  bytes.resize(expected);
  std::size_t size = 0;
  for (;;) {
    if (size == bytes.size()) bytes.resize(bytes.size() * 2 + kChunk);
    const ssize_t got = ::read(fd.get(), bytes.data() + size, bytes.size() - size);
    if (got < 0) {
      if (errno == EINTR) continue;
      FailOpen(path, errno);
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  bytes.resize(size);
  return bytes;
}

void ReplaceFileBytes(const std::string& path, std::string_view bytes) {
  AtomicFile file(path);
  file.Write(bytes);
  file.Commit();
}

std::string ReadPlainFile(const std::string& path) { return PlainTextOf(ReadFileBytes(path)); }

std::string ReadBatchFile(const std::string& path) { return BatchTextOf(ReadFileBytes(path)); }

void WritePlainFile(const std::string& path, std::string_view text) {
  ReplaceFileBytes(path, text);
}

void WriteBatchFile(const std::string& path, std::string_view text) {
  AtomicFile file(path);
  std::string chunk;
  chunk.reserve(kChunk);
  for (std::size_t at = 0; at < text.size(); at += kChunk) {
    chunk.clear();
    AppendOemBytes(chunk, text.substr(at, kChunk));
    file.Write(chunk);
  }
  if (!text.empty() && !text.ends_with("\r\n")) file.Write("\r\n");
  file.Commit();
}

void WriteWorkspaceFile(const std::string& path, std::string_view text) {
  AtomicFile file(path);
  file.Write(kWorkspaceHeader);
  file.Write(text);
  file.Commit();
}

std::string ReadScriptFile(const std::string& path) {
  return DocumentTextOf(ReadFileBytes(path), ScriptFormatOf(path));
}

void WriteDocument(const std::string& path, std::string_view text, DocumentFormat format) {
  switch (format) {
    case DocumentFormat::Plain: WritePlainFile(path, text); return;
    case DocumentFormat::Batch: WriteBatchFile(path, text); return;
    case DocumentFormat::Workspace: WriteWorkspaceFile(path, text); return;
  }
}

}  // namespace quillarde
