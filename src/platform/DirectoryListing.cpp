#include "platform/DirectoryListing.h"

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/CaseMapping.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

bool SameLetter(char a, char b) {
  return a == b ||
         UpperChar(static_cast<unsigned char>(a)) == UpperChar(static_cast<unsigned char>(b));
}

// "*" any run, "?" one character; iterative, going back to the last "*" on a mismatch.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || SameLetter(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The text of a native name, and whether it spells the name exactly. Most names are plain
// ASCII, where both agree; reusing the text's buffer keeps a long walk free of allocations.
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
  text = FromUtf8(native);
  bool exact = true;
  for (char& c : text)
    if (c == '\r' || c == '\n') {
      c = '?';
      exact = false;
    }
  if (!exact) return false;
  // Accents folded into their letters spell the same name; only a "?" stand-in does not.
  return ToUtf8(text) == native ||
         std::count(text.begin(), text.end(), '?') == std::count(native.begin(), native.end(), '?');
}

class EmptyListing final : public DirectoryListing {
 public:
  bool Next(DirectoryEntry&) override { return false; }
};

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
      ReadKind(*found, entry);
      return true;
    }
    return false;
  }

 private:
  void ReadKind(const dirent& found, DirectoryEntry& entry) {
    entry.isFolder = false;
    entry.isLink = false;
    unsigned char type = found.d_type;
    struct stat status {};
    if (type == DT_UNKNOWN) {
      if (fstatat(dirfd(dir_), found.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) return;
      type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISLNK(status.st_mode) ? DT_LNK : DT_REG;
    }
    if (type == DT_DIR) {
      entry.isFolder = true;
    } else if (type == DT_LNK) {
      entry.isLink = true;
      entry.isFolder =
          fstatat(dirfd(dir_), found.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    }
  }

  DIR* dir_;
  std::string pattern_;
  bool everything_;
};

// A Windows-1252 path as the file system names it; nothing when it cannot name anything (a NUL
// would silently cut the path short).
bool NativePath(const std::string& path, std::string& native) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  native = ToUtf8(path);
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

struct FolderId {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FolderId&, const FolderId&) = default;
};

bool Identify(int fd, FolderId& id) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return false;
  id = {status.st_dev, status.st_ino};
  return true;
}

// A walk holds the start folder and the current folder open, nothing per level: it goes down
// relative to the current folder by the native name, and back up through "..", checked against
// the folder it left (a folder moved during the walk is found again from the start by its
// names, or lists nothing). Paths never grow past the system's limit this way.
class NativeWalk final : public FolderWalk {
 public:
  explicit NativeWalk(int start) : start_(start), current_(start) {}
  ~NativeWalk() override {
    Release(current_);
    if (start_ >= 0) close(start_);
  }
  NativeWalk(const NativeWalk&) = delete;
  NativeWalk& operator=(const NativeWalk&) = delete;

  std::unique_ptr<DirectoryListing> List(const std::string& pattern) override {
    if (pattern.empty() || !Readable()) return std::make_unique<EmptyListing>();
    // A fresh descriptor: a listing has its own position and never moves the walk's.
    const int fd = openat(current_, ".", kFolderFlags);
    if (fd < 0) return std::make_unique<EmptyListing>();
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) close(fd);
    return MakeListing(dir, pattern);
  }

  void Enter(const DirectoryEntry& folder) override {
    const bool from = Readable();
    levels_.push_back({folder.native, {}, false});
    if (!from) return;
    Level& level = levels_.back();
    const int child = openat(current_, folder.native.c_str(), kFolderFlags | O_NOFOLLOW);
    if (child < 0) return;
    if (!Identify(child, level.id)) {
      close(child);
      return;
    }
    level.reached = true;
    Release(current_);
    current_ = child;
  }

  void Leave() override {
    if (levels_.empty()) return;
    const bool wasReached = levels_.back().reached;
    levels_.pop_back();
    if (!wasReached) return;  // the current descriptor is still the parent's
    if (levels_.empty()) {
      Release(current_);
      current_ = start_;
      return;
    }
    int up = openat(current_, "..", kFolderFlags);
    FolderId id;
    if (up >= 0 && (!Identify(up, id) || !(id == levels_.back().id))) {
      close(up);
      up = -1;
    }
    Release(current_);
    current_ = up >= 0 ? up : Reopen();
  }

 private:
  struct Level {
    std::string native;
    FolderId id;
    bool reached;
  };

  [[nodiscard]] bool Readable() const {
    return current_ >= 0 && (levels_.empty() || levels_.back().reached);
  }

  void Release(int fd) const {
    if (fd >= 0 && fd != start_) close(fd);
  }

  // From the start folder down the names of the levels, each checked to be the folder it
  // was; levels that cannot be found again list nothing. The deepest folder reached.
  int Reopen() {
    int fd = start_;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
      const int next = fd < 0 ? -1 : openat(fd, levels_[i].native.c_str(), kFolderFlags | O_NOFOLLOW);
      FolderId id;
      if (next < 0 || !Identify(next, id) || !(id == levels_[i].id)) {
        if (next >= 0) close(next);
        for (std::size_t k = i; k < levels_.size(); ++k) levels_[k].reached = false;
        break;
      }
      Release(fd);
      fd = next;
    }
    return fd;
  }

  int start_;
  int current_;
  std::vector<Level> levels_;
};

class Native final : public FileSystem {
 public:
  std::unique_ptr<DirectoryListing> List(const std::string& folder,
                                         const std::string& pattern) override {
    std::string native;
    if (pattern.empty() || !NativePath(folder, native)) return std::make_unique<EmptyListing>();
    return MakeListing(opendir(native.c_str()), pattern);
  }

  std::unique_ptr<FolderWalk> Walk(const std::string& folder) override {
    std::string native;
    const int start = NativePath(folder, native) ? open(native.c_str(), kFolderFlags) : -1;
    try {
      return std::make_unique<NativeWalk>(start);
    } catch (...) {
      if (start >= 0) close(start);
      throw;
    }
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
  if (WildcardMatch(pattern, name)) return true;
  // A final ".*" may also meet the end of the name: "x.*" lists x itself, as "*.*" lists names
  // without a dot.
  return pattern.ends_with(".*") && WildcardMatch(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace quillarde
