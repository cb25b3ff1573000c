#pragma once
// A real folder tree under the system's temporary folder, removed with the object. Relative
// paths use "/" and are native (UTF-8) names; Path() gives the text the logic works with.

#include <stdlib.h>
#include <sys/stat.h>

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
    return FromUtf8(relative.empty() ? root_.string() : (root_ / relative).string());
  }

 private:
  std::filesystem::path root_;
};

}  // namespace quillarde::testing
