#pragma once
// The one crossing between Qt text (QString, "\n" in editor text) and logic text (UTF-8, CR LF).

#include <QString>
#include <string>

namespace quillarde {

// Editor text -> logic text: "\n" (and the document's paragraph separator) becomes CR LF.
[[nodiscard]] std::string FromEditor(const QString& text);
// Logic text -> editor text: CR LF becomes "\n".
[[nodiscard]] QString ToEditor(const std::string& text);

// Short texts (captions, messages, single-line boxes) without line-break handling.
[[nodiscard]] std::string FromQt(const QString& text);
[[nodiscard]] QString ToQt(const std::string& text);

}  // namespace quillarde
