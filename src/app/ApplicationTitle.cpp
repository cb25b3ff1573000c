#include "app/ApplicationTitle.h"

#include "platform/CaseMapping.h"
#include "platform/CodePage.h"

namespace quillarde {

std::string ApplicationTitle(std::string_view executablePath, PathStyle style) {
  std::string_view name = executablePath;
  std::size_t cut = name.find_last_of(style.separator);
  // A drive prefix without a separator ("C:Quillarde.exe") still names the folder.
  if (style.drivePrefixes && cut == std::string_view::npos && name.size() >= 2 && name[1] == ':')
    cut = 1;
  if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
  name = name.substr(0, name.find('.'));
  if (name.empty()) return {};
  const std::size_t first = DecodeUtf8(name.data(), name.data() + name.size()).size;
  return std::string(name.substr(0, first)) + LowerText(name.substr(first));
}

}  // namespace quillarde
