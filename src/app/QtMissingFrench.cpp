#include "app/QtMissingFrench.h"

#include <cstring>

namespace quillarde {

QString QtMissingFrench::translate(const char* context, const char* sourceText, const char*,
                                   int) const {
  if (context == nullptr || sourceText == nullptr ||
      std::strcmp(context, "QAbstractFileIconProvider") != 0)
    return {};
  static const struct {
    const char* english;
    const char* french;
  } texts[] = {
      {"Folder", "Dossier"},     {"File Folder", "Dossier de fichiers"},
      {"Drive", "Lecteur"},      {"Shortcut", "Raccourci"},
      {"Alias", "Alias"},        {"Unknown", "Inconnu"},
  };
  for (const auto& text : texts)
    if (std::strcmp(sourceText, text.english) == 0) return QString::fromUtf8(text.french);
  return {};
}

}  // namespace quillarde
