#pragma once
// A real folder tree under the system's temporary folder, removed with the object. Relative
// paths use "/" and are native (UTF-8) names; Path() gives the text the logic works with.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/CodePage.h"

namespace quillarde::testing {

class TempTree {
 public:
  TempTree() {
    std::string templ = (std::filesystem::temp_directory_path() / "quillarde-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = templ;
  }
  ~TempTree() {
    std::error_code ignored;
    // Give back what a test took away, or the tree cannot be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) chmod(it->path().c_str(), 0755);
    std::filesystem::remove_all(root_, ignored);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // Creates the folder and its parents.
  void Folder(const std::string& relative) {
    std::filesystem::create_directories(root_ / relative);
  }
  // Creates an empty file and its parent folders.
  void File(const std::string& relative) {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path).put('x');
  }
  // A symbolic link at `relative` pointing at `target` (taken as written).
  void Link(const std::string& target, const std::string& relative) {
    std::filesystem::create_symlink(target, root_ / relative);
  }

  [[nodiscard]] const std::filesystem::path& Root() const { return root_; }
  // The Windows-1252 text of the native path of `relative` ("" for the root itself).
  [[nodiscard]] std::string Path(const std::string& relative = "") const {
    return std::string(relative.empty() ? root_.string() : (root_ / relative).string());
  }

 private:
  std::filesystem::path root_;
};

// A chain of `depth` folders "d" under `root`, with a file "end.txt" at the bottom, made
// relative to each parent: its full path may pass the system's path limit.
inline void DeepChain(const std::filesystem::path& root, int depth) {
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; i < depth && fd >= 0; ++i) {
    mkdirat(fd, "d", 0755);
    const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    fd = next;
  }
  if (fd < 0) throw std::runtime_error("deep chain not made");
  close(openat(fd, "end.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  close(fd);
}

// Removes what DeepChain made, from the bottom up (no path is ever spelt out whole).
inline void RemoveDeepChain(const std::filesystem::path& root, int depth) {
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int made = 0;
  for (; made < depth && fd >= 0; ++made) {
    const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (next < 0) break;
    close(fd);
    fd = next;
  }
  if (fd < 0) return;
  unlinkat(fd, "end.txt", 0);
  for (; made > 0; --made) {
    const int up = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    fd = up;
    if (fd < 0) return;
    unlinkat(fd, "d", AT_REMOVEDIR);
  }
  close(fd);
}

}  // namespace quillarde::testing
