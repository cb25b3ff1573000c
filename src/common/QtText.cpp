#include "common/QtText.h"

#include "platform/CodePage.h"

namespace quillarde {

std::string FromEditor(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()) + static_cast<std::size_t>(text.size()) / 16);
  const QChar* data = text.constData();
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t c = data[i].unicode();
    if (c == u'\n' || c == 0x2029) {  // paragraph separators from the document
      out += "\r\n";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < size && data[i + 1].isLowSurrogate()) {
      out += '?';
      ++i;
    } else if (!FoldCombiningAccent(out, c)) {
      out += static_cast<char>(Windows1252Of(c));
    }
  }
  return out;
}

QString ToEditor(const std::string& text) {
  // Written in place: appending character by character costs more than the editor's own work.
  QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  char16_t* data = reinterpret_cast<char16_t*>(out.data());
  const std::size_t size = text.size();
  qsizetype length = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\r' && i + 1 < size && text[i + 1] == '\n') {
      data[length++] = u'\n';
      ++i;
    } else {
      data[length++] = byte < 0x80 ? char16_t(byte) : UnicodeOf(byte);
    }
  }
  out.truncate(length);
  return out;
}

std::string FromQt(const QString& text) {
  return FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                       static_cast<std::size_t>(text.size())));
}

QString ToQt(const std::string& text) {
  const std::u16string utf16 = ToUtf16(text);
  return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

}  // namespace quillarde
