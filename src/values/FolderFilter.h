#pragma once
// Folder filters of the list builder: pieces separated by ";", each wrapped into a mask and
// compared with the folder part of an entry's path.

#include <string>
#include <string_view>
#include <vector>

#include "common/PathStyle.h"

namespace quillarde {

// Cuts a folder-filter text into pieces; a ";" at the end gives no piece. Never fails.
[[nodiscard]] std::vector<std::string> SplitFolderFilter(std::string_view text);

// Folder entry reported as `folderPath` (no final separator). Throws EMaskException.
[[nodiscard]] bool FolderEntrySelected(const std::vector<std::string>& pieces,
                                       std::string_view folderPath, PathStyle style);
// File entry with full path `filePath`. Throws EMaskException.
[[nodiscard]] bool FileEntrySelected(const std::vector<std::string>& pieces,
                                     std::string_view filePath, PathStyle style);

}  // namespace quillarde
