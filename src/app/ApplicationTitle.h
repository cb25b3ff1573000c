#pragma once
// The application's title, derived from the executable's file name as the platform's
// application object derives it when the program sets none.

#include <string>
#include <string_view>

#include "common/PathStyle.h"

namespace quillarde {

// The file name without its folder, cut at its first ".", every character after the first in
// lower case (Windows-1252 letter case for its letters): Quillarde.exe gives Quillarde, MY.TOOL.EXE gives My.
[[nodiscard]] std::string ApplicationTitle(std::string_view executablePath,
                                           PathStyle style = PathStyle::Native());

}  // namespace quillarde
