#include "common/SafeWrite.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/Failure.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

constexpr std::size_t kBuffer = std::size_t{1} << 20;
constexpr std::size_t kLargestWrite = std::size_t{64} << 20;
// As many links as the system follows in one path before it calls it a loop.
constexpr int kLinkHops = 40;

// --- Named temporaries, for the signal handler --------------------------------------------
// Fixed slots of plain characters: the handler may only read memory and call unlink().

struct TemporarySlot {
  std::atomic<int> state{0};  // 0 free, 1 being filled, 2 holds a name to remove
  char name[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);
std::array<TemporarySlot, 32> temporaries;

// The slot now holding `name`, or -1 (too long, or every slot taken: only the signal cleanup
// is lost, the file is still removed by its writer).
int RememberTemporary(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  for (std::size_t i = 0; i < temporaries.size(); ++i) {
    int expected = 0;
    if (!temporaries[i].state.compare_exchange_strong(expected, 1)) continue;
    std::memcpy(temporaries[i].name, name.c_str(), name.size() + 1);
    temporaries[i].state.store(2);
    return static_cast<int>(i);
  }
  return -1;
}

void ForgetTemporary(int& slot) {
  if (slot >= 0) temporaries[static_cast<std::size_t>(slot)].state.store(0);
  slot = -1;
}

extern "C" void RemoveTemporariesAndEnd(int signal) {
  const int saved = errno;
  for (TemporarySlot& slot : temporaries)
    if (slot.state.load() == 2) unlink(slot.name);
  errno = saved;
  // The handler was reset on entry: the signal, raised again, ends the program as it would have.
  raise(signal);
}

// The signals that remove the named temporaries before they end the program.
constexpr int kCleanupSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Signals held back while a named temporary exists but is not yet remembered.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t cleanup;
    sigemptyset(&cleanup);
    for (const int signal : kCleanupSignals) sigaddset(&cleanup, signal);
    pthread_sigmask(SIG_BLOCK, &cleanup, &saved_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

// --- The process's file creation mask, read once -------------------------------------------

mode_t ReadCreationMask() {
  // Linux tells it without changing it; elsewhere it is set and put back, once.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("Umask:"))
      return static_cast<mode_t>(strtoul(line.c_str() + 6, nullptr, 8) & 0777);
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

mode_t CreationMask() {
  static const mode_t mask = ReadCreationMask();
  return mask;
}

// --- Names --------------------------------------------------------------------------------

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string LeafOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The name a write to `native` lands on: links followed one by one, so that a dangling one
// gives the name of the file to create, as a shell's redirection does.
std::string FileNamed(const std::string& path, std::string native) {
  for (int hop = 0;; ++hop) {
    struct stat status {};
    if (lstat(native.c_str(), &status) != 0) {
      if (errno == ENOENT) return native;
      FailCreate(path, errno);
    }
    if (!S_ISLNK(status.st_mode)) return native;
    if (hop == kLinkHops) FailCreate(path, ELOOP);
    std::string target(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1, '\0');
    const ssize_t got = readlink(native.c_str(), target.data(), target.size());
    if (got < 0) FailCreate(path, errno);
    target.resize(static_cast<std::size_t>(got));
    native = target.front() == '/' ? target : FolderOf(native) + target;
  }
}

// A name beside `name` ending in `suffix`, within the longest name a folder entry takes.
std::string NameBeside(const std::string& name, const std::string& suffix) {
  const std::string leaf = LeafOf(name);
  return FolderOf(name) + (leaf.size() + suffix.size() <= NAME_MAX ? leaf : "quillarde") + suffix;
}

// Six letters no other writer is likely to choose at the same moment.
std::string RandomSuffix() {
  static std::atomic<unsigned> counter{0};
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long long seed = static_cast<unsigned long long>(now.tv_nsec) ^
                            (static_cast<unsigned long long>(getpid()) << 32) ^
                            (static_cast<unsigned long long>(counter.fetch_add(1)) << 20);
  std::string suffix = ".";
  for (int i = 0; i < 6; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    suffix += kLetters[(seed >> 33) % (sizeof kLetters - 1)];
  }
  return suffix;
}

bool UnnamedTemporariesLinkable() {
  // An unnamed file is given its name through /proc; without it the named way is the only one.
  static const bool linkable = access("/proc/self/fd", X_OK) == 0;
  return linkable;
}

}  // namespace

// --- The writer ---------------------------------------------------------------------------

class SafeWriter::Impl {
 public:
  enum class Way { Unnamed, Named, InPlace, Stream };

  Impl(const std::string& path, SafeWriteOptions options)
      : path_(path), expectedSize_(options.expectedSize) {
    std::string native;
    if (!NativeName(path, native)) FailCreate(path, ENOENT);
    buffer_.reserve(kBuffer);

    struct stat existing {};
    replacing_ = stat(native.c_str(), &existing) == 0;
    // A link loop, a folder on the way that cannot be searched: the system's reason.
    if (!replacing_ && errno != ENOENT) FailCreate(path, errno);
    if (replacing_ && S_ISDIR(existing.st_mode)) FailCreate(path, EISDIR);
    if (replacing_ && !S_ISREG(existing.st_mode)) {
      if (!options.streams) FailCreate(path, NotARegularFile());
      target_ = native;
      OpenDirectly();
      return;
    }
    target_ = FileNamed(path, native);
    if (!replacing_) {
      if (!OpenTemporary(options)) FailCreate(path, errno);
      if (way_ == Way::Named) fchmod(fd_, 0666 & ~CreationMask());
      return;
    }
    // Replaced only where ">" could write it.
    if (faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) FailCreate(path, errno);
    if (existing.st_nlink > 1 || !OpenTemporary(options) || !TakeOwnerAndMode(existing)) {
      DropTemporary();
      OpenInPlace(existing);
    }
  }

  Impl(int descriptor, const std::string& name)
      : path_(name), way_(Way::Stream), fd_(descriptor), borrowed_(true) {
    buffer_.reserve(kBuffer);
  }

  ~Impl() {
    if (!done_) DropTemporary();
    if (fd_ >= 0 && !borrowed_) ::close(fd_);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void Append(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBuffer) {
      Flush();
      if (bytes.size() >= kBuffer) {
        WriteOut(bytes);
        return;
      }
    }
    buffer_.append(bytes);
  }

  void Commit() {
    Flush();
    if (way_ == Way::InPlace && !truncated_) Truncate(0);
    switch (way_) {
      case Way::Stream: break;
      case Way::InPlace:
        // Room taken but not used goes.
        if (ftruncate(fd_, static_cast<off_t>(written_)) != 0) FailCreate(path_, errno);
        Sync();
        break;
      case Way::Named:
        if (replacing_) Sync();
        Close();
        Rename(temporary_);
        break;
      case Way::Unnamed:
        if (replacing_) Sync();
        LinkIn();
        break;
    }
    if (!borrowed_) Close();
    done_ = true;
  }

  [[nodiscard]] bool Atomic() const { return way_ == Way::Unnamed || way_ == Way::Named; }

 private:
  // A temporary in the target's folder; false with errno set when the folder refuses one.
  bool OpenTemporary(SafeWriteOptions options) {
    std::string folder = FolderOf(target_);
    if (options.unnamedTemporary && UnnamedTemporariesLinkable()) {
      fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
      if (fd_ >= 0) {
        way_ = Way::Unnamed;
        return true;
      }
      // Not every file system has unnamed files; any other refusal is the folder's.
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Refused(errno);
    }
    SignalsHeld held;
    temporary_ = NameBeside(target_, ".XXXXXX");
    fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) return Refused(errno);
    slot_ = RememberTemporary(FullNative(temporary_));
    way_ = Way::Named;
    return true;
  }

  // Folders the user cannot write (or a read-only file system) refuse; the rest is a failure.
  bool Refused(int error) {
    if (error != EACCES && error != EPERM && error != EROFS) FailCreate(path_, error);
    errno = error;
    return false;
  }

  bool TakeOwnerAndMode(const struct stat& existing) {
    struct stat mine {};
    if (fstat(fd_, &mine) != 0) return false;
    if ((mine.st_uid != existing.st_uid || mine.st_gid != existing.st_gid) &&
        fchown(fd_, existing.st_uid, existing.st_gid) != 0)
      return false;
    // After the owner: a change of owner clears the set-user and set-group bits.
    if (fchmod(fd_, existing.st_mode & 07777) != 0) return false;
    return TakeAccessList();
  }

  // An access list is part of the file's permissions: it goes with them, or the file is written
  // in place.
  bool TakeAccessList() {
    static constexpr char kAccessList[] = "system.posix_acl_access";
    std::string list(256, '\0');
    for (;;) {
      const ssize_t got = getxattr(target_.c_str(), kAccessList, list.data(), list.size());
      if (got >= 0) {
        list.resize(static_cast<std::size_t>(got));
        break;
      }
      if (errno == ENODATA || errno == ENOTSUP) return true;  // none, or none possible here
      if (errno != ERANGE) return false;
      list.resize(list.size() * 4);
    }
    return fsetxattr(fd_, kAccessList, list.data(), list.size(), 0) == 0;
  }

  void DropTemporary() {
    if (way_ == Way::Named) {
      ::close(fd_);
      fd_ = -1;
      unlink(temporary_.c_str());
      ForgetTemporary(slot_);
    } else if (way_ == Way::Unnamed) {
      ::close(fd_);
      fd_ = -1;
    }
  }

  void OpenInPlace(const struct stat& existing) {
    way_ = Way::InPlace;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) FailCreate(path_, errno);
    struct stat opened {};
    if (fstat(fd_, &opened) != 0) FailCreate(path_, errno);
    if (!S_ISREG(opened.st_mode) || opened.st_ino != existing.st_ino) {
      // Swapped for something else since it was looked at.
      FailCreate(path_, NotARegularFile());
    }
  }

  void OpenDirectly() {
    way_ = Way::Stream;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) FailCreate(path_, errno);
  }

  // The old bytes go only when the first new ones are ready, so a writer dropped before that
  // leaves them, and only once the disk is seen to have room for the new ones: a full disk
  // leaves them whole.
  void Truncate(std::size_t pending) {
    truncated_ = true;
    const auto room = static_cast<off_t>(std::max<std::uint64_t>(expectedSize_, pending));
    // A file system without the call is written as before.
    if (room > 0 && !Reserve(room) && errno != EOPNOTSUPP && errno != ENOSYS)
      FailCreate(path_, errno);
    if (ftruncate(fd_, 0) != 0) FailCreate(path_, errno);
    // The cut gave the room back: taken again for the new bytes, as far as it goes.
    if (room > 0) (void)Reserve(room);
  }

  // Room for `size` bytes from the start, the file's size unchanged.
  bool Reserve(off_t size) {
    int reserved;
    while ((reserved = fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, size)) != 0 && errno == EINTR) {
    }
    return reserved == 0;
  }

  void Flush() {
    if (buffer_.empty()) return;
    WriteOut(buffer_);
    buffer_.clear();
  }

  void WriteOut(std::string_view bytes) {
    if (way_ == Way::InPlace && !truncated_) Truncate(bytes.size());
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), std::min(bytes.size(), kLargestWrite));
      if (written < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN) {
          // A descriptor handed over in non-blocking mode: wait until it takes more.
          pollfd ready{fd_, POLLOUT, 0};
          poll(&ready, 1, -1);
          continue;
        }
        FailCreate(path_, errno);
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
      written_ += static_cast<std::uint64_t>(written);
    }
  }

  // On disk before it takes the old file's place, or a crash could leave an empty file there.
  // A new file has nothing to lose, and is left to the system's own pace.
  void Sync() {
    if (fsync(fd_) != 0 && errno != EINVAL) FailCreate(path_, errno);
  }

  // Reports the error a close can bring (a delayed write that failed).
  void Close() {
    if (fd_ < 0) return;
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) {
      const int error = errno;
      DropTemporary();
      FailCreate(path_, error);
    }
  }

  void Rename(const std::string& from) {
    if (rename(from.c_str(), target_.c_str()) != 0) {
      const int error = errno;
      unlink(from.c_str());
      ForgetTemporary(slot_);
      FailCreate(path_, error);
    }
    ForgetTemporary(slot_);
  }

  // Gives the unnamed file its name: straight under the target's name when it is new, else
  // under a temporary name renamed over the old file (a link never replaces a name).
  void LinkIn() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    if (!replacing_ &&
        linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return;
    if (!replacing_ && errno != EEXIST) FailCreate(path_, errno);
    for (int attempt = 0;; ++attempt) {
      SignalsHeld held;
      std::string name = NameBeside(target_, RandomSuffix());
      if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        slot_ = RememberTemporary(FullNative(name));
        temporary_ = std::move(name);
        break;
      }
      if (errno != EEXIST || attempt == 100) FailCreate(path_, errno);
    }
    Rename(temporary_);
  }

  static std::string FullNative(const std::string& name) {
    if (name.starts_with('/')) return name;
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + name : name;
  }

  std::string path_;
  std::string target_;
  std::string temporary_;
  std::string buffer_;
  bool replacing_ = false;
  bool truncated_ = false;
  std::uint64_t expectedSize_ = 0;
  std::uint64_t written_ = 0;
  bool done_ = false;
  Way way_ = Way::Stream;
  int fd_ = -1;
  bool borrowed_ = false;
  int slot_ = -1;
};

SafeWriter::SafeWriter(const std::string& path, SafeWriteOptions options)
    : impl_(std::make_unique<Impl>(path, options)) {}
SafeWriter::SafeWriter(int descriptor, const std::string& name)
    : impl_(std::make_unique<Impl>(descriptor, name)) {}
SafeWriter::~SafeWriter() = default;
void SafeWriter::Append(std::string_view bytes) { impl_->Append(bytes); }
void SafeWriter::Commit() { impl_->Commit(); }
bool SafeWriter::Atomic() const { return impl_->Atomic(); }

void ReplaceFileBytes(const std::string& path, std::string_view bytes) {
  SafeWriter file(path);
  file.Append(bytes);
  file.Commit();
}

void PrepareSaving() {
  (void)CreationMask();
  signal(SIGXFSZ, SIG_IGN);
}

void RemoveTemporariesOnSignals() {
  for (const int signal : kCleanupSignals) {
    struct sigaction current {};
    // A signal the caller chose to ignore (nohup, a background job) stays ignored.
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction cleanup {};
    cleanup.sa_handler = RemoveTemporariesAndEnd;
    sigemptyset(&cleanup.sa_mask);
    cleanup.sa_flags = SA_RESETHAND;
    sigaction(signal, &cleanup, nullptr);
  }
}

std::string FullPath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
  if (!cwd) return path;
  std::string full = ValidUtf8(cwd.get());
  if (full.empty() || full.back() != '/') full += '/';
  // "../x" typed in /home/a names /home/x: the message says so, without "/home/a/../x".
  return std::filesystem::path(full + path).lexically_normal().string();
}

std::string SystemErrorText(int error) {
  // The program speaks French whatever the user's locale; UTF-8 so the accents come through.
  static const locale_t french = [] {
    for (const char* name : {"fr_FR.UTF-8", "fr_FR.utf8", "fr_CA.UTF-8", "fr_BE.UTF-8"})
      if (const locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr))) return l;
    return static_cast<locale_t>(nullptr);
  }();
  std::string text = ValidUtf8(french ? strerror_l(error, french) : strerror(error));
  if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') text.front() -= 'a' - 'A';
  return text;
}

void FailCreate(const std::string& path, const std::string& reason) {
  throw Failure(std::string("Impossible de créer le fichier \"") + FullPath(path) + "\". " + reason);
}

void FailCreate(const std::string& path, int error) { FailCreate(path, SystemErrorText(error)); }

bool NativeName(const std::string& path, std::string& native) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  native = path;
  return true;
}

std::string NotARegularFile() { return std::string("Ce n'est pas un fichier ordinaire"); }

}  // namespace quillarde
