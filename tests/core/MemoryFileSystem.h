#pragma once
// A described tree in memory, for Windows-style paths and exact orders: folders are named as
// Windows names them ("c:\" for a drive root, "c:\data" below it). Listings return ".", ".."
// and the entries in the order they were described, filtered by the search pattern, and the
// file system counts the listings that are open (and the most open at once) and the folders its
// walks hold open. A walk may use it from several threads at once.

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/PathStyle.h"
#include "platform/DirectoryListing.h"

namespace quillarde::testing {

class MemoryFileSystem final : public FileSystem {
 public:
  // Each path is a file, or a folder when it ends with the separator; parents are implied.
  MemoryFileSystem(std::initializer_list<std::string> paths, PathStyle style = PathStyle::Windows())
      : style_(style) {
    for (const std::string& path : paths) Add(path);
  }

  std::unique_ptr<DirectoryListing> List(const std::string& folder,
                                         const std::string& pattern) override {
    std::lock_guard lock(mutex_);
    listed.emplace_back(folder, pattern);
    std::vector<DirectoryEntry> entries;
    const auto found = folders_.find(folder);
    if (found != folders_.end()) {
      for (const DirectoryEntry& entry : Dots())
        if (MatchesSearchPattern(pattern, entry.name)) entries.push_back(entry);
      for (const DirectoryEntry& entry : found->second)
        if (MatchesSearchPattern(pattern, entry.name)) entries.push_back(entry);
    }
    return std::make_unique<Listing>(*this, std::move(entries));
  }

  std::unique_ptr<OpenFolder> OpenWalk(const std::string& folder) override {
    return std::make_unique<PathFolder>(*this, folder);
  }

  bool FolderExists(const std::string& path) override { return folders_.count(path) != 0; }

  // Read only while no walk runs.
  int openListings = 0;
  int mostOpenListings = 0;
  int openFolders = 0;  // folders a walk holds open, the start folder included
  std::vector<std::pair<std::string, std::string>> listed;  // folder and pattern, in order

 private:
  class Listing final : public DirectoryListing {
   public:
    Listing(MemoryFileSystem& fs, std::vector<DirectoryEntry> entries)
        : fs_(fs), entries_(std::move(entries)) {
      fs_.mostOpenListings = std::max(fs_.mostOpenListings, ++fs_.openListings);  // under List's lock
    }
    ~Listing() override {
      std::lock_guard lock(fs_.mutex_);
      --fs_.openListings;
    }
    bool Next(DirectoryEntry& entry) override {
      if (next_ == entries_.size()) return false;
      entry = entries_[next_++];
      return true;
    }

   private:
    MemoryFileSystem& fs_;
    std::vector<DirectoryEntry> entries_;
    std::size_t next_ = 0;
  };

  // A folder by its path; a sub-folder's path joins its name as the scanner would.
  class PathFolder final : public OpenFolder {
   public:
    PathFolder(MemoryFileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {
      std::lock_guard lock(fs_.mutex_);
      ++fs_.openFolders;
    }
    ~PathFolder() override {
      std::lock_guard lock(fs_.mutex_);
      --fs_.openFolders;
    }
    std::unique_ptr<DirectoryListing> List() override { return fs_.List(path_, "*.*"); }
    std::unique_ptr<OpenFolder> Open(const DirectoryEntry& folder) override {
      std::string path = path_;
      if (path.empty() || path.back() != fs_.style_.separator) path += fs_.style_.separator;
      return std::make_unique<PathFolder>(fs_, path + folder.native);
    }

   private:
    MemoryFileSystem& fs_;
    std::string path_;
  };

  static const std::vector<DirectoryEntry>& Dots() {
    static const std::vector<DirectoryEntry> dots = {{".", true, false, "."},
                                                     {"..", true, false, ".."}};
    return dots;
  }

  // The folder that holds `path`, as Windows names it: a root keeps its separator.
  std::string Parent(const std::string& path) const {
    const std::size_t last = path.rfind(style_.separator);
    std::string parent = path.substr(0, last);
    if (parent.empty() || (style_.drivePrefixes && parent.size() == 2 && parent[1] == ':'))
      parent += style_.separator;
    return parent;
  }

public:
  // One more path, as in the constructor (before any walk).
  void Add(std::string path) {
    const bool folder = !path.empty() && path.back() == style_.separator;
    if (folder) path.pop_back();
    const std::string parent = Parent(path);
    EnsureFolder(parent);
    auto& siblings = folders_[parent];
    const std::string name = path.substr(path.rfind(style_.separator) + 1);
    for (const DirectoryEntry& entry : siblings)
      if (entry.name == name) return;
    siblings.push_back({name, folder, false, name});
    if (folder) folders_[path];
  }

private:
  void EnsureFolder(const std::string& folder) {
    if (folders_.count(folder) != 0) return;
    if (folder.back() == style_.separator)  // a root
      folders_[folder];
    else
      Add(folder + style_.separator);
  }

  PathStyle style_;
  std::map<std::string, std::vector<DirectoryEntry>> folders_;
  std::mutex mutex_;
};

}  // namespace quillarde::testing
