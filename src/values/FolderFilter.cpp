#include "values/FolderFilter.h"

#include "common/EditorBytes.h"
#include "values/Mask.h"

namespace quillarde {

std::vector<std::string> SplitFolderFilter(std::string_view text) {
  std::vector<std::string> pieces;
  if (text.find(';') == std::string_view::npos) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::string_view rest = text;
  do {
    const std::size_t semicolon = rest.find(';');
    if (semicolon == std::string_view::npos) {
      pieces.emplace_back(rest);
      rest = {};
    } else {
      pieces.emplace_back(rest.substr(0, semicolon));
      rest.remove_prefix(semicolon + 1);
    }
  } while (!rest.empty());
  return pieces;
}

namespace {

// "*\" + piece + "\*": some stretch between two separators of the path matches the piece.
std::string WrappedMask(std::string_view piece, char separator) {
  std::string mask;
  mask.reserve(piece.size() + 4);
  mask += '*';
  mask += separator;
  mask += piece;
  mask += separator;
  mask += '*';
  return mask;
}

}  // namespace

bool FolderEntrySelected(const std::vector<std::string>& pieces, std::string_view folderPath,
                         PathStyle style) {
  std::string subject(folderPath);
  subject += style.separator;
  for (const auto& piece : pieces) {
    if (MatchesMask(WrappedMask(piece, style.separator), subject)) return true;
  }
  return false;
}

bool FileEntrySelected(const std::vector<std::string>& pieces, std::string_view filePath,
                       PathStyle style) {
  // The folder part: the path cut after its last separator (or drive colon).
  std::size_t cut = filePath.rfind(style.separator);
  if (style.drivePrefixes) {
    const std::size_t colon = filePath.rfind(':');
    if (colon != std::string_view::npos && (cut == std::string_view::npos || colon > cut))
      cut = colon;
  }
  const std::string_view folder =
      cut == std::string_view::npos ? std::string_view{} : filePath.substr(0, cut + 1);
  // A file directly in a drive root ("C:\"), or in "/" natively, has no stretch between two
  // separators; the root itself stands in for it.
  const bool inRoot =
      style.drivePrefixes ? CharactersIn(folder) == 3 : folder.size() == 1 && folder[0] == style.separator;
  for (const auto& piece : pieces) {
    if (MatchesMask(WrappedMask(piece, style.separator), folder)) return true;
    if (inRoot) {
      std::string rootMask(piece);
      rootMask += style.separator;
      rootMask += '*';
      if (MatchesMask(rootMask, folder)) return true;
    }
  }
  return false;
}

}  // namespace quillarde
