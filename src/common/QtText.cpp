#include "common/QtText.h"

#include <QByteArray>

namespace quillarde {

std::string FromEditor(const QString& text) {
  QString lines = text;
  lines.replace(QChar(0x2029), u'\n');  // paragraph separators from the document
  const QByteArray utf8 = lines.toUtf8();
  std::string out;
  out.reserve(static_cast<std::size_t>(utf8.size()) + static_cast<std::size_t>(utf8.size()) / 16);
  for (const char c : utf8) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

QString ToEditor(const std::string& text) {
  std::string lf;
  lf.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  return QString::fromUtf8(lf.data(), static_cast<qsizetype>(lf.size()));
}

std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

QString ToQt(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace quillarde
