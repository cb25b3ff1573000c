#include "platform/DirectoryListing.h"

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/CaseMapping.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

// "*" any run, "?" one character, letters without regard to case; iterative, going back to
// the last "*" on a mismatch. Positions are bytes, always at the start of a character.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  const char* const pend = pattern.data() + pattern.size();
  const char* const nend = name.data() + name.size();
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    const Utf8Character c = DecodeUtf8(name.data() + n, nend);
    Utf8Character want;
    if (p < pattern.size()) want = DecodeUtf8(pattern.data() + p, pend);
    if (p < pattern.size() && want.value == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (want.value == '?' || want.value == c.value || UpperChar(want.value) == UpperChar(c.value))) {
      p += want.size;
      n += c.size;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      resume += DecodeUtf8(name.data() + resume, nend).size;
      n = resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool MatchesComposed(std::string_view pattern, std::string_view name) {
  if (WildcardMatch(pattern, name)) return true;
  // A final ".*" may also meet the end of the name: "x.*" lists x itself, as "*.*" lists names
  // without a dot.
  return pattern.ends_with(".*") && WildcardMatch(pattern.substr(0, pattern.size() - 2), name);
}

// The text of a native name, and whether it spells the name exactly: a byte that is not UTF-8
// shows as U+FFFD, a CR or LF as "?" (a name never makes two lines). Most names are plain
// ASCII; reusing the text's buffer keeps a long walk free of allocations.
bool NameText(std::string_view native, std::string& text) {
  bool plain = true;
  for (const char c : native)
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\r' || c == '\n') {
      plain = false;
      break;
    }
  if (plain) {
    text.assign(native);
    return true;
  }
  bool exact = IsValidUtf8(native);
  text = exact ? std::string(native) : ValidUtf8(native);
  for (char& c : text)
    if (c == '\r' || c == '\n') {
      c = '?';
      exact = false;
    }
  return exact;
}

class EmptyListing final : public DirectoryListing {
 public:
  bool Next(DirectoryEntry&) override { return false; }
};

// The kind of an entry from its directory record; a record that does not say is looked up.
void ReadKind(int folder, const char* name, unsigned char type, DirectoryEntry& entry) {
  entry.isFolder = false;
  entry.isLink = false;
  struct stat status {};
  if (type == DT_UNKNOWN) {
    if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return;
    type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISLNK(status.st_mode) ? DT_LNK : DT_REG;
  }
  if (type == DT_DIR) {
    entry.isFolder = true;
  } else if (type == DT_LNK) {
    entry.isLink = true;
    entry.isFolder = fstatat(folder, name, &status, 0) == 0 && S_ISDIR(status.st_mode);
  }
}

class NativeListing final : public DirectoryListing {
 public:
  NativeListing(DIR* dir, std::string_view pattern)
      : dir_(dir), pattern_(pattern), everything_(pattern == "*" || pattern == "*.*") {}
  ~NativeListing() override { closedir(dir_); }
  NativeListing(const NativeListing&) = delete;
  NativeListing& operator=(const NativeListing&) = delete;

  bool Next(DirectoryEntry& entry) override {
    while (const dirent* found = readdir(dir_)) {
      entry.native.assign(found->d_name);
      entry.exact = NameText(entry.native, entry.name);
      if (!everything_ && !MatchesSearchPattern(pattern_, entry.name)) continue;
      ReadKind(dirfd(dir_), found->d_name, found->d_type, entry);
      return true;
    }
    return false;
  }

 private:
  DIR* dir_;
  std::string pattern_;
  bool everything_;
};

// Every entry of a folder read straight from the folder's own descriptor, which it neither
// owns nor closes: one descriptor per folder instead of two, and no 32 KiB stream buffer per
// folder (both weighed on a walk of many small folders on many threads).
class DescriptorListing final : public DirectoryListing {
 public:
  explicit DescriptorListing(int fd) : fd_(fd) {}

  bool Next(DirectoryEntry& entry) override {
    for (;;) {
      if (at_ == size_ && !Fill()) return false;
      dirent64 found;  // records are not aligned for a direct read of their fields
      std::memcpy(&found, buffer_ + at_, std::min(sizeof found, size_ - at_));
      const char* const name = buffer_ + at_ + offsetof(dirent64, d_name);
      at_ += found.d_reclen;
      if (found.d_reclen == 0) return false;  // cannot happen: a record has a length
      entry.native.assign(name);
      entry.exact = NameText(entry.native, entry.name);
      ReadKind(fd_, name, found.d_type, entry);
      return true;
    }
  }

 private:
  bool Fill() {
    if (ended_) return false;
    const ssize_t read = getdents64(fd_, buffer_, sizeof buffer_);
    if (read <= 0) {  // the end, or an error that ends the listing as readdir's would
      ended_ = true;
      return false;
    }
    size_ = static_cast<std::size_t>(read);
    at_ = 0;
    return true;
  }

  int fd_;
  bool ended_ = false;
  std::size_t at_ = 0;
  std::size_t size_ = 0;
  char buffer_[4096];
};

// A path text as the file system names it; nothing when it cannot name anything (a NUL
// would silently cut the path short).
bool NativePath(const std::string& path, std::string& native) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  native = path;
  return true;
}

std::unique_ptr<DirectoryListing> MakeListing(DIR* dir, const std::string& pattern) {
  if (dir == nullptr) return std::make_unique<EmptyListing>();
  try {
    return std::make_unique<NativeListing>(dir, pattern);
  } catch (...) {
    closedir(dir);
    throw;
  }
}

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// A folder held by its descriptor. Its listing reads a descriptor of its own, so that opening
// sub-folders from other threads never meets a listing's position.
class NativeFolder final : public OpenFolder {
 public:
  explicit NativeFolder(int fd) : fd_(fd) {}
  ~NativeFolder() override { close(fd_); }
  NativeFolder(const NativeFolder&) = delete;
  NativeFolder& operator=(const NativeFolder&) = delete;

  std::unique_ptr<DirectoryListing> List() override {
    // The first listing reads the folder's own descriptor, still at the start; opening a
    // sub-folder from it meanwhile does not move it. Any other listing opens one of its own.
    if (!listed_) {
      listed_ = true;
      return std::make_unique<DescriptorListing>(fd_);
    }
    const int fd = openat(fd_, ".", kFolderFlags);
    if (fd < 0) return std::make_unique<EmptyListing>();
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) close(fd);
    return MakeListing(dir, "*.*");
  }

  std::unique_ptr<OpenFolder> Open(const DirectoryEntry& folder) override {
    return Adopt(openat(fd_, folder.native.c_str(), kFolderFlags | O_NOFOLLOW));
  }

  static std::unique_ptr<OpenFolder> Adopt(int fd) {
    if (fd < 0) return nullptr;
    try {
      return std::make_unique<NativeFolder>(fd);
    } catch (...) {
      close(fd);
      throw;
    }
  }

 private:
  int fd_;
  bool listed_ = false;
};

class Native final : public FileSystem {
 public:
  std::unique_ptr<DirectoryListing> List(const std::string& folder,
                                         const std::string& pattern) override {
    std::string native;
    if (pattern.empty() || !NativePath(folder, native)) return std::make_unique<EmptyListing>();
    return MakeListing(opendir(native.c_str()), pattern);
  }

  std::unique_ptr<OpenFolder> OpenWalk(const std::string& folder) override {
    std::string native;
    return NativeFolder::Adopt(NativePath(folder, native) ? open(native.c_str(), kFolderFlags) : -1);
  }

  bool FolderExists(const std::string& path) override {
    std::string native;
    struct stat status {};
    return NativePath(path, native) && stat(native.c_str(), &status) == 0 &&
           S_ISDIR(status.st_mode);
  }
};

}  // namespace

FileSystem& NativeFileSystem() {
  static Native fileSystem;
  return fileSystem;
}

bool MatchesSearchPattern(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return false;
  if (pattern == "*" || pattern == "*.*") return true;
  // A name spelled with combining accents is found by the letters a user types.
  if (HoldsCombiningAccent(name) || HoldsCombiningAccent(pattern))
    return MatchesComposed(ComposedUtf8(pattern), ComposedUtf8(name));
  return MatchesComposed(pattern, name);
}

}  // namespace quillarde
