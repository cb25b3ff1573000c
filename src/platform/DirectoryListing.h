#pragma once
// The directory listing and folder existence of this platform, behind a small seam so the
// scanner can be tested on a described tree. Paths and names are Windows-1252 texts; the
// native implementation converts them to and from the file system's encoding.

#include <memory>
#include <string>
#include <string_view>

namespace quillarde {

struct DirectoryEntry {
  std::string name;  // without its folder
  bool isFolder = false;
  // A symbolic link; one to a folder is a folder here, but a walk must not enter it (a link
  // back to an ancestor would never end).
  bool isLink = false;
};

// One open listing of one folder for one search pattern. Closing is destruction.
class DirectoryListing {
 public:
  virtual ~DirectoryListing() = default;
  // The next entry, in the file system's order; false at the end.
  virtual bool Next(DirectoryEntry& entry) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Entries of `folder` whose names match `pattern` (hidden entries included, "." and ".."
  // when the pattern matches them). A folder that cannot be read gives an empty listing. The
  // listing keeps no reference to either argument.
  [[nodiscard]] virtual std::unique_ptr<DirectoryListing> List(const std::string& folder,
                                                               const std::string& pattern) = 0;
  // True when `path` names an existing folder (a relative path is taken from the current one).
  [[nodiscard]] virtual bool FolderExists(const std::string& path) = 0;
};

// The real file system of this machine.
[[nodiscard]] FileSystem& NativeFileSystem();

// The Windows name-pattern rules: "*" any run, "?" one character, letters without regard to
// case, "*.*" every name, "[" and "]" ordinary. As on Windows, a final ".*" may also match nothing
// at the end of the name ("a.*" matches "a"); an empty pattern matches nothing.
[[nodiscard]] bool MatchesSearchPattern(std::string_view pattern, std::string_view name);

}  // namespace quillarde
