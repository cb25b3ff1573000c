#pragma once
// The one crossing between editor text (QString, "\n") and logic text (Windows-1252, CR LF).

#include <QString>
#include <string>

namespace quillarde {

// Editor text -> logic text: "\n" becomes CR LF, characters outside Windows-1252 become "?",
// combining accents fold into their letter.
[[nodiscard]] std::string FromEditor(const QString& text);
// Logic text -> editor text: CR LF becomes "\n".
[[nodiscard]] QString ToEditor(const std::string& text);

// Short texts (captions, messages, single-line boxes) without line-break handling.
[[nodiscard]] std::string FromQt(const QString& text);
[[nodiscard]] QString ToQt(const std::string& text);

}  // namespace quillarde
