#pragma once
// The directory listing and folder existence of this platform, behind a small seam so the
// scanner can be tested on a described tree. Paths and names are UTF-8 texts, as the file
// system spells them; a walk goes from folder to folder by the names as the file system spells
// them, so a name that is not UTF-8 still leads to its own folder.

#include <memory>
#include <string>
#include <string_view>

namespace quillarde {

struct DirectoryEntry {
  // Without its folder, as a text: U+FFFD for each byte that is not UTF-8, "?" for CR and LF
  // (a name never makes two lines).
  std::string name;
  bool isFolder = false;
  // A symbolic link; one to a folder is a folder here, but a walk must not enter it (a link
  // back to an ancestor would never end).
  bool isLink = false;
  // The name as the file system spells it, for going into the folder.
  std::string native;
  // Whether `name` spells the native name (else it holds a stand-in for something else).
  bool exact = true;
};

// One open listing of one folder for one search pattern. Closing is destruction.
class DirectoryListing {
 public:
  virtual ~DirectoryListing() = default;
  // The next entry, in the file system's order; false at the end.
  virtual bool Next(DirectoryEntry& entry) = 0;
};

// A folder opened for a walk: listed once, and its sub-folders opened from it by the names the
// file system gives them, so that a walk never spells out a whole path and a name that the text
// cannot hold still leads to its own folder. A walk on several threads opens sub-folders of one
// folder from several threads at once.
class OpenFolder {
 public:
  virtual ~OpenFolder() = default;
  // Every entry, in the file system's order, "." and ".." as the system gives them. A listing
  // ends before its folder does.
  [[nodiscard]] virtual std::unique_ptr<DirectoryListing> List() = 0;
  // A sub-folder that the listing returned; null when it cannot be opened (the walk then lists
  // nothing in it). A link is not followed.
  [[nodiscard]] virtual std::unique_ptr<OpenFolder> Open(const DirectoryEntry& folder) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Entries of `folder` whose names match `pattern` (hidden entries included, "." and ".."
  // when the pattern matches them). A folder that cannot be read gives an empty listing. The
  // listing keeps no reference to either argument.
  [[nodiscard]] virtual std::unique_ptr<DirectoryListing> List(const std::string& folder,
                                                               const std::string& pattern) = 0;
  // The start folder of a walk; null when it cannot be opened.
  [[nodiscard]] virtual std::unique_ptr<OpenFolder> OpenWalk(const std::string& folder) = 0;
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
