// A text box and the clipboard: copy straight from the document, paste in one insertion,
// clipboard text converted only when asked for.

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "app/QtTextBox.h"
#include "common/EditorBytes.h"
#include "common/QtText.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

// Clipboard text as the logic holds it: UTF-8, every line break CR LF.
// Line breaks are rewritten in one pass of our own: QString::replace moves the rest of the
// text after every thousand matches, which made a 120 MB copy and paste take 24 s.
QByteArray PastedBytes(QString text) {
  // CR LF and a lone CR become LF, which FromEditor writes as CR LF.
  QChar* data = text.data();
  const qsizetype size = text.size();
  qsizetype length = 0;
  for (qsizetype i = 0; i < size; ++i) {
    QChar c = data[i];
    if (c == u'\r') {
      c = u'\n';
      if (i + 1 < size && data[i + 1] == u'\n') ++i;
    }
    data[length++] = c;
  }
  text.truncate(length);
  // Text copied from a PDF or a Mac holds accents as combining marks: pasted, they go into
  // their letters, as typed text has them.
  const bool combining = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
    return c.unicode() >= 0x300 && c.unicode() <= 0x36F;
  });
  if (combining) text = text.normalized(QString::NormalizationForm_C);
  const std::string logic = FromEditor(text);
  return QByteArray(logic.data(), static_cast<qsizetype>(logic.size()));
}

// True when pasting a box's copied bytes through the clipboard's text gives them back as
// they are: well-formed UTF-8 whose every line break is CR LF, without a combining accent, a
// paragraph separator or a byte order mark (each of which the way through the text changes).
bool PastesAsItIs(std::string_view bytes) {
  if (!IsValidUtf8(bytes) || HoldsCombiningAccent(bytes)) return false;
  if (bytes.find("\xE2\x80\xA9") != std::string_view::npos ||
      bytes.find("\xEF\xBB\xBF") != std::string_view::npos)
    return false;
  // Each LF after a CR, each CR before an LF (memchr: find_first_of took 0.3 s for 120 MB).
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p)
    if (p == begin || p[-1] != '\r') return false;
  for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\r', end - p))); ++p)
    if (p + 1 == end || p[1] != '\n') return false;
  return true;
}

// Clipboard text made only when someone asks for it. On X11 every change of a selection
// offers it as the primary selection: converting a big one each time froze the window (1 s
// and 590 MB for a select-all of 120 MB).
class EditorMimeData final : public QMimeData {
 public:
  explicit EditorMimeData(QByteArray utf8) : utf8_(std::move(utf8)) {}
  // The copied bytes when pasting them back gives them as they are, without going through
  // the clipboard's text (a conversion there and back: 1 s for 120 MB); else null.
  [[nodiscard]] const QByteArray* AsPasted() const {
    if (!pastable_) pastable_ = PastesAsItIs(std::string_view(utf8_.constData(), utf8_.size()));
    return *pastable_ ? &utf8_ : nullptr;
  }
  [[nodiscard]] QStringList formats() const override { return {QStringLiteral("text/plain")}; }
  [[nodiscard]] bool hasFormat(const QString& mimeType) const override {
    return mimeType == QLatin1String("text/plain");
  }

 protected:
  [[nodiscard]] QVariant retrieveData(const QString& mimeType, QMetaType /*type*/) const override {
    if (mimeType != QLatin1String("text/plain")) return {};
    if (!converted_) {
      // The clipboard of this desktop ends lines with LF alone.
      const char* in = utf8_.constData();
      const qsizetype size = utf8_.size();
      QByteArray lf(size, Qt::Uninitialized);
      char* out = lf.data();
      qsizetype length = 0;
      for (qsizetype i = 0; i < size; ++i)
        if (in[i] != '\r' || i + 1 == size || in[i + 1] != '\n') out[length++] = in[i];
      text_ = QString::fromUtf8(out, length);
      if (!AsPasted()) utf8_ = QByteArray();
      converted_ = true;
    }
    return text_;
  }

 private:
  mutable QByteArray utf8_;
  mutable std::optional<bool> pastable_;
  mutable QString text_;
  mutable bool converted_ = false;
};

}  // namespace

bool QtTextBox::CanPaste() const {
  return canInsertFromMimeData(QApplication::clipboard()->mimeData());
}

void QtTextBox::copy() {
  // The selection straight from the document: QScintilla's copy makes two more copies of it.
  const auto start = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONSTART));
  const auto end = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONEND));
  if (end <= start) return;
  const std::string_view bytes = Bytes(start, end);
  QByteArray text(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // A clipboard text ends at a NUL: it goes as a space, as QScintilla's copy has it.
  if (std::memchr(text.constData(), '\0', static_cast<std::size_t>(text.size())))
    std::replace(text.begin(), text.end(), '\0', ' ');
  QApplication::clipboard()->setMimeData(toMimeData(text, false));
}

void QtTextBox::cut() {
  copy();
  if (!isReadOnly()) removeSelectedText();
}

void QtTextBox::paste() {
  // One insertion of the converted text: QScintilla's own paste copies it three times more on
  // the way.
  const QMimeData* source = QApplication::clipboard()->mimeData();
  if (isReadOnly() || !canInsertFromMimeData(source)) return;
  bool rectangular = false;
  const QByteArray bytes = fromMimeData(source, rectangular);
  SendScintilla(SCI_BEGINUNDOACTION);
  SendScintilla(SCI_TARGETFROMSELECTION);
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
  SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(SendScintilla(SCI_GETTARGETEND)));
  SendScintilla(SCI_ENDUNDOACTION);
  AnnounceChange();
}

bool QtTextBox::canInsertFromMimeData(const QMimeData* source) const {
  if (!source || source->hasUrls() || !source->hasText()) return false;
  if (const auto* own = dynamic_cast<const EditorMimeData*>(source)) {
    if (const QByteArray* bytes = own->AsPasted()) {
      // A document holds at least as many bytes as characters.
      const auto size = static_cast<std::size_t>(bytes->size());
      return Fits(size) || Fits(CharactersIn(std::string_view(bytes->constData(), bytes->size())));
    }
  }
  const QString text = source->text();
  // At most two characters per character of the clipboard (a lone line break becomes CR LF).
  if (Fits(2 * static_cast<std::size_t>(text.size()))) return true;
  return Fits(CharactersIn(std::string_view(PastedBytes(text))));
}

QByteArray QtTextBox::fromMimeData(const QMimeData* source, bool& rectangular) const {
  rectangular = false;
  if (const auto* own = dynamic_cast<const EditorMimeData*>(source))
    if (const QByteArray* bytes = own->AsPasted()) return *bytes;
  return PastedBytes(source->text());
}

QMimeData* QtTextBox::toMimeData(const QByteArray& text, bool /*rectangular*/) const {
  return new EditorMimeData(text);
}

}  // namespace quillarde
