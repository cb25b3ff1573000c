#include "app/QtTextBox.h"

#include "app/QtMenuKey.h"

#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexerbatch.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <algorithm>
#include <ranges>

#include "common/EditorBytes.h"
#include "common/QtText.h"
#include "generation/GenerationEngine.h"

namespace quillarde {

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Clipboard text as the logic would hold it, back in UTF-8: characters outside Windows-1252
// become "?", every line break CR LF.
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
  const std::string logic = FromEditor(text);
  QByteArray bytes(static_cast<qsizetype>(Utf8SizeOf(logic)), Qt::Uninitialized);
  WriteUtf8(logic, bytes.data());
  return bytes;
}

}  // namespace

// What assistive technology sees of a text box: its text, caret and selection in characters,
// worked out only when asked. QScintilla's own interface counts the characters from the start
// of the text at every caret move and repaint, a pause that grows with the text (0.7 s with the
// caret at the end of 100 MB), whether anyone listens or not.
class TextBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TextBoxAccessible(QtTextBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = true;
    if (Box()->isReadOnly())
      state.readOnly = true;
    else
      state.editable = true;
    return state;
  }

  void selection(int index, int* start, int* end) const override {
    const LogicRange range = Box()->LogicSelection();
    const bool selected = index == 0 && range.length > 0;
    *start = selected ? static_cast<int>(range.start) : 0;
    *end = selected ? static_cast<int>(range.start + range.length) : 0;
  }
  [[nodiscard]] int selectionCount() const override {
    return Box()->LogicSelection().length > 0 ? 1 : 0;
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) Box()->SetLogicSelection({Box()->LogicSelection().start, 0});
  }
  void setSelection(int index, int start, int end) override {
    if (index != 0 || start < 0 || end < start) return;
    Box()->SetLogicSelection({static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)});
  }
  [[nodiscard]] int cursorPosition() const override {
    return static_cast<int>(
        Box()->LogicOf(static_cast<std::size_t>(Box()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS))));
  }
  void setCursorPosition(int position) override {
    if (position >= 0) Box()->SetLogicSelection({static_cast<std::size_t>(position), 0});
  }
  [[nodiscard]] QString text(int start, int end) const override {
    if (start < 0 || end <= start) return {};
    const std::size_t from = Box()->ByteOf(static_cast<std::size_t>(start));
    const std::size_t to = Box()->ByteOf(static_cast<std::size_t>(end));
    const std::string_view bytes = Box()->Bytes(from, to);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  [[nodiscard]] int characterCount() const override { return static_cast<int>(Box()->LogicLength()); }
  [[nodiscard]] QRect characterRect(int offset) const override {
    QtTextBox* box = Box();
    const auto at = static_cast<unsigned long>(box->ByteOf(static_cast<std::size_t>(std::max(0, offset))));
    const auto after = static_cast<unsigned long>(box->SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, at));
    const int x = static_cast<int>(box->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(at)));
    const int y = static_cast<int>(box->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(at)));
    const int next = static_cast<int>(box->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(after)));
    const int line = static_cast<int>(box->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, at));
    const int height = static_cast<int>(box->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    QRect rect(x, y, std::max(1, next - x), height);
    rect.moveTo(box->viewport()->mapToGlobal(rect.topLeft()));
    return rect;
  }
  [[nodiscard]] int offsetAtPoint(const QPoint& point) const override {
    const QPoint p = Box()->viewport()->mapFromGlobal(point);
    const long position = Box()->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE,
                                               static_cast<unsigned long>(p.x()), static_cast<long>(p.y()));
    return position < 0 ? -1 : static_cast<int>(Box()->LogicOf(static_cast<std::size_t>(position)));
  }
  void scrollToSubstring(int start, int end) override {
    Box()->SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE,
                         static_cast<unsigned long>(Box()->ByteOf(static_cast<std::size_t>(std::max(0, end)))),
                         static_cast<long>(Box()->ByteOf(static_cast<std::size_t>(std::max(0, start)))));
  }
  // Plain text: one run without attributes.
  [[nodiscard]] QString attributes(int /*offset*/, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  [[nodiscard]] QtTextBox* Box() const { return static_cast<QtTextBox*>(widget()); }
};

namespace {

QAccessibleInterface* TextBoxAccessibleFactory(const QString& className, QObject* object) {
  auto* box = qobject_cast<QtTextBox*>(object);
  if (!box || className != QLatin1String(QtTextBox::staticMetaObject.className())) return nullptr;
  return new TextBoxAccessible(box);
}

}  // namespace

QtTextBox::QtTextBox(QWidget* parent) : QsciScintilla(parent), maxLength_(kMaxTextLength) {
  // Asked for this class before QScintilla's own factory is asked for its base classes.
  static const bool accessibleFactory = (QAccessible::installFactory(TextBoxAccessibleFactory), true);
  (void)accessibleFactory;
  UseDocument(false);
  setWrapMode(WrapNone);
  // A plain edit box: no symbol, number or fold margin; one selection; no rectangles.
  for (int margin = 0; margin < static_cast<int>(SendScintilla(SCI_GETMARGINS)); ++margin)
    setMarginWidth(margin, 0);
  SendScintilla(SCI_SETMARGINLEFT, 0UL, 4L);
  SendScintilla(SCI_SETMULTIPLESELECTION, 0UL, 0L);
  SendScintilla(SCI_SETRECTANGULARSELECTIONMODIFIER, static_cast<unsigned long>(SCMOD_SUPER));
  SendScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 0UL, 0L);
  // The horizontal scroll bar follows the widest line shown, as an edit box's does.
  SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
  SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
  SendScintilla(SCI_SETPASTECONVERTENDINGS, 1UL);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setSelectionBackgroundColor(palette().color(QPalette::Highlight));
  setSelectionForegroundColor(palette().color(QPalette::HighlightedText));
  ApplyFont();
  KeepPlainEditKeys();
  InstallMenuKey(this);

  // QScintilla also counts the characters from the start of the text for every insertion and
  // deletion it is told of, so each key typed near the end of a big text waited for a count
  // of all of it. Only the notices sent before a change are asked for, and the change is
  // announced from them (see NoteChange).
  // (A notice carries every flag of its change, so the mask names the two notices alone.)
  SendScintilla(SCI_SETMODEVENTMASK,
                static_cast<unsigned long>(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE));
  connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int, int modificationType) { NoteChange(modificationType); });
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
    if ((updated & SC_UPDATE_SELECTION) && QAccessible::isActive()) {
      QAccessibleTextCursorEvent event(this, static_cast<int>(LogicSelection().start));
      QAccessible::updateAccessibility(&event);
    }
  });
  connect(this, &QsciScintilla::textChanged, this, &QtTextBox::CheckUndoAvailable);
  connect(this, &QsciScintilla::linesChanged, this, [this] {
    if (lineNumbers_) ResizeLineNumbers();
  });
}

void QtTextBox::UseDocument(bool styled) {
  // The longest text may take more than 2 GB as UTF-8: a document with 64-bit line starts.
  // Plain text needs no style byte per character; only colouring does.
  const std::string bytes(Bytes(0, ByteLength()));
  const bool readOnly = isReadOnly();
  const long options = SC_DOCUMENTOPTION_TEXT_LARGE | (styled ? 0 : SC_DOCUMENTOPTION_STYLES_NONE);
  const long document = SendScintilla(SCI_CREATEDOCUMENT, 0UL, options);
  SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
  SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);  // the view holds it now
  // The code page, line breaks, tab width and read-only state belong to the document.
  setUtf8(true);
  // Where each line starts in characters, kept up to date by Scintilla at every edit: a logic
  // position is then found from its line instead of by counting from the start of the text
  // (60 ms per question at the end of 100 MB).
  SendScintilla(SCI_ALLOCATELINECHARACTERINDEX, static_cast<unsigned long>(SC_LINECHARACTERINDEX_UTF32));
  setEolMode(EolWindows);
  setTabWidth(8);
  if (!bytes.empty()) {
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.data());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_SETSAVEPOINT);
  }
  setReadOnly(readOnly);
  // A new document or code page brings Scintilla's own marks of characters back.
  if (invisibles_) ShowInvisibles(true);
  CheckUndoAvailable();
}

void QtTextBox::ApplyFont() {
  // Scintilla sizes its fonts in points: 13 pixels at this screen's resolution.
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setPointSizeF(13.0 * 72.0 / std::max(1, logicalDpiY()));
  setFont(font);
  setMarginsFont(font);
  if (lexer_) {
    lexer_->setDefaultFont(font);
    lexer_->setFont(font, -1);
  }
}

namespace {

// The keys of a plain edit box and what each does.
struct EditKey {
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  int scintillaKey;
  int command;
};

constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kAlt = Qt::AltModifier;

const EditKey kEditKeys[] = {
    {Qt::Key_Down, {}, QsciScintillaBase::SCK_DOWN, QsciScintillaBase::SCI_LINEDOWN},
    {Qt::Key_Down, kShift, QsciScintillaBase::SCK_DOWN, QsciScintillaBase::SCI_LINEDOWNEXTEND},
    {Qt::Key_Up, {}, QsciScintillaBase::SCK_UP, QsciScintillaBase::SCI_LINEUP},
    {Qt::Key_Up, kShift, QsciScintillaBase::SCK_UP, QsciScintillaBase::SCI_LINEUPEXTEND},
    {Qt::Key_Left, {}, QsciScintillaBase::SCK_LEFT, QsciScintillaBase::SCI_CHARLEFT},
    {Qt::Key_Left, kShift, QsciScintillaBase::SCK_LEFT, QsciScintillaBase::SCI_CHARLEFTEXTEND},
    {Qt::Key_Left, kCtrl, QsciScintillaBase::SCK_LEFT, QsciScintillaBase::SCI_WORDLEFT},
    {Qt::Key_Left, kCtrl | kShift, QsciScintillaBase::SCK_LEFT,
     QsciScintillaBase::SCI_WORDLEFTEXTEND},
    {Qt::Key_Right, {}, QsciScintillaBase::SCK_RIGHT, QsciScintillaBase::SCI_CHARRIGHT},
    {Qt::Key_Right, kShift, QsciScintillaBase::SCK_RIGHT, QsciScintillaBase::SCI_CHARRIGHTEXTEND},
    {Qt::Key_Right, kCtrl, QsciScintillaBase::SCK_RIGHT, QsciScintillaBase::SCI_WORDRIGHT},
    {Qt::Key_Right, kCtrl | kShift, QsciScintillaBase::SCK_RIGHT,
     QsciScintillaBase::SCI_WORDRIGHTEXTEND},
    {Qt::Key_Home, {}, QsciScintillaBase::SCK_HOME, QsciScintillaBase::SCI_HOME},
    {Qt::Key_Home, kShift, QsciScintillaBase::SCK_HOME, QsciScintillaBase::SCI_HOMEEXTEND},
    {Qt::Key_Home, kCtrl, QsciScintillaBase::SCK_HOME, QsciScintillaBase::SCI_DOCUMENTSTART},
    {Qt::Key_Home, kCtrl | kShift, QsciScintillaBase::SCK_HOME,
     QsciScintillaBase::SCI_DOCUMENTSTARTEXTEND},
    {Qt::Key_End, {}, QsciScintillaBase::SCK_END, QsciScintillaBase::SCI_LINEEND},
    {Qt::Key_End, kShift, QsciScintillaBase::SCK_END, QsciScintillaBase::SCI_LINEENDEXTEND},
    {Qt::Key_End, kCtrl, QsciScintillaBase::SCK_END, QsciScintillaBase::SCI_DOCUMENTEND},
    {Qt::Key_End, kCtrl | kShift, QsciScintillaBase::SCK_END,
     QsciScintillaBase::SCI_DOCUMENTENDEXTEND},
    {Qt::Key_PageUp, {}, QsciScintillaBase::SCK_PRIOR, QsciScintillaBase::SCI_PAGEUP},
    {Qt::Key_PageUp, kShift, QsciScintillaBase::SCK_PRIOR, QsciScintillaBase::SCI_PAGEUPEXTEND},
    {Qt::Key_PageDown, {}, QsciScintillaBase::SCK_NEXT, QsciScintillaBase::SCI_PAGEDOWN},
    {Qt::Key_PageDown, kShift, QsciScintillaBase::SCK_NEXT,
     QsciScintillaBase::SCI_PAGEDOWNEXTEND},
    {Qt::Key_Backspace, {}, QsciScintillaBase::SCK_BACK, QsciScintillaBase::SCI_DELETEBACK},
    {Qt::Key_Backspace, kShift, QsciScintillaBase::SCK_BACK, QsciScintillaBase::SCI_DELETEBACK},
    {Qt::Key_Backspace, kCtrl, QsciScintillaBase::SCK_BACK, QsciScintillaBase::SCI_DELWORDLEFT},
    {Qt::Key_Backspace, kAlt, QsciScintillaBase::SCK_BACK, QsciScintillaBase::SCI_UNDO},
    {Qt::Key_Delete, {}, QsciScintillaBase::SCK_DELETE, QsciScintillaBase::SCI_CLEAR},
    {Qt::Key_Delete, kCtrl, QsciScintillaBase::SCK_DELETE, QsciScintillaBase::SCI_DELWORDRIGHT},
    {Qt::Key_Delete, kShift, QsciScintillaBase::SCK_DELETE, QsciScintillaBase::SCI_CUT},
    {Qt::Key_Insert, kCtrl, QsciScintillaBase::SCK_INSERT, QsciScintillaBase::SCI_COPY},
    {Qt::Key_Insert, kShift, QsciScintillaBase::SCK_INSERT, QsciScintillaBase::SCI_PASTE},
    {Qt::Key_Return, {}, QsciScintillaBase::SCK_RETURN, QsciScintillaBase::SCI_NEWLINE},
    {Qt::Key_Return, kShift, QsciScintillaBase::SCK_RETURN, QsciScintillaBase::SCI_NEWLINE},
    {Qt::Key_Enter, {}, QsciScintillaBase::SCK_RETURN, QsciScintillaBase::SCI_NEWLINE},
    {Qt::Key_Enter, kShift, QsciScintillaBase::SCK_RETURN, QsciScintillaBase::SCI_NEWLINE},
    {Qt::Key_X, kCtrl, 'X', QsciScintillaBase::SCI_CUT},
    {Qt::Key_C, kCtrl, 'C', QsciScintillaBase::SCI_COPY},
    {Qt::Key_V, kCtrl, 'V', QsciScintillaBase::SCI_PASTE},
    {Qt::Key_Z, kCtrl, 'Z', QsciScintillaBase::SCI_UNDO},
    {Qt::Key_Z, kCtrl | kShift, 'Z', QsciScintillaBase::SCI_REDO},
    {Qt::Key_Y, kCtrl, 'Y', QsciScintillaBase::SCI_REDO},
    {Qt::Key_A, kCtrl, 'A', QsciScintillaBase::SCI_SELECTALL},
};

constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier |
                                                    Qt::MetaModifier;

bool IsEditKey(const QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & (kCommandModifiers | kShift);
  return std::ranges::any_of(kEditKeys, [&](const EditKey& k) {
    return k.qtKey == event->key() && k.modifiers == modifiers;
  });
}

}  // namespace

void QtTextBox::KeepPlainEditKeys() {
  // Only the keys of a plain edit box: Scintilla's own (line duplication, line cut, case
  // change, transposition, zoom, overtype...) are dropped, also from QScintilla's own list,
  // which would otherwise claim their keys before the window's shortcuts.
  standardCommands()->clearKeys();
  standardCommands()->clearAlternateKeys();
  SendScintilla(SCI_CLEARALLCMDKEYS);
  auto scintillaModifiers = [](Qt::KeyboardModifiers m) {
    return (m & kShift ? SCMOD_SHIFT : 0) | (m & kCtrl ? SCMOD_CTRL : 0) |
           (m & kAlt ? SCMOD_ALT : 0);
  };
  for (const EditKey& k : kEditKeys)
    SendScintilla(SCI_ASSIGNCMDKEY,
                  static_cast<unsigned long>(k.scintillaKey + (scintillaModifiers(k.modifiers) << 16)),
                  static_cast<long>(k.command));
}

// The document ---------------------------------------------------------------------------

std::size_t QtTextBox::ByteLength() const {
  return static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
}

std::string_view QtTextBox::Bytes(std::size_t start, std::size_t end) const {
  if (end <= start) return {};
  const auto* data = static_cast<const char*>(reinterpret_cast<void*>(
      SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start),
                    static_cast<long>(end - start))));
  return data ? std::string_view(data, end - start) : std::string_view();
}

std::size_t QtTextBox::LogicLength() const { return LogicOf(ByteLength()); }

bool QtTextBox::HoldsText() const { return ByteLength() > 0; }

bool QtTextBox::CanPaste() const {
  return canInsertFromMimeData(QApplication::clipboard()->mimeData());
}

std::string QtTextBox::LogicText() const { return Windows1252OfUtf8(Bytes(0, ByteLength())); }

void QtTextBox::SetLogicText(std::string_view text) {
  const bool readOnly = isReadOnly();
  if (readOnly) setReadOnly(false);
  SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
  // No notification per change: QScintilla would copy the whole inserted text to pass it on.
  const long events = SendScintilla(SCI_GETMODEVENTMASK);
  SendScintilla(SCI_SETMODEVENTMASK, 0UL);
  SendScintilla(SCI_CLEARALL);
  // One insertion: Scintilla's work per insertion grows with the document, so slices would
  // add up to far more than the text. An ASCII text is its own UTF-8 and goes in as it is.
  const std::size_t size = Utf8SizeOf(text);
  SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(size + 1));
  if (size == text.size()) {
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.data());
  } else {
    std::string bytes(size, '\0');
    WriteUtf8(text, bytes.data());
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.data());
  }
  SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(events));
  SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  SendScintilla(SCI_SETSAVEPOINT);
  SendScintilla(SCI_SETXOFFSET, 0UL);
  SendScintilla(SCI_SETSCROLLWIDTH, 1UL);  // measured again from the lines shown
  if (readOnly) setReadOnly(true);
  changePending_ = false;
  lineCount_ = lines();
  emit textChanged();
  emit linesChanged();
  CheckUndoAvailable();
}

void QtTextBox::ReplaceLogicText(std::string_view text) {
  // An ASCII text is its own UTF-8 and goes in as it is.
  std::string converted;
  std::string_view bytes = text;
  if (const std::size_t size = Utf8SizeOf(text); size != text.size()) {
    converted.resize(size);
    WriteUtf8(text, converted.data());
    bytes = converted;
  }
  SendScintilla(SCI_BEGINUNDOACTION);
  SendScintilla(SCI_SETTARGETRANGE, 0UL, static_cast<long>(ByteLength()));
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.data());
  SendScintilla(SCI_ENDUNDOACTION);
  AnnounceChange();
  CheckUndoAvailable();
}

void QtTextBox::ReplaceLogicRange(LogicRange range, std::string_view text) {
  const std::size_t start = ByteOf(range.start);
  const std::size_t end = ByteOf(range.start + range.length);
  std::string bytes(Utf8SizeOf(text), '\0');
  WriteUtf8(text, bytes.data());
  SendScintilla(SCI_BEGINUNDOACTION);
  SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), static_cast<long>(end));
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.data());
  SendScintilla(SCI_ENDUNDOACTION);
  AnnounceChange();
  CheckUndoAvailable();
}

// A position's line from the character index, then the characters before it on its line.
std::size_t QtTextBox::LogicOf(std::size_t bytePosition) const {
  const auto line = static_cast<unsigned long>(SendScintilla(SCI_LINEFROMPOSITION, bytePosition));
  const auto lineStart = static_cast<std::size_t>(SendScintilla(SCI_POSITIONFROMLINE, line));
  const auto lineCharacters = static_cast<std::size_t>(SendScintilla(
      SCI_INDEXPOSITIONFROMLINE, line, static_cast<long>(SC_LINECHARACTERINDEX_UTF32)));
  return lineCharacters + CharactersIn(Bytes(lineStart, bytePosition));
}

std::size_t QtTextBox::ByteOf(std::size_t logicPosition) const {
  if (logicPosition >= LogicLength()) return ByteLength();
  const auto line = static_cast<unsigned long>(SendScintilla(
      SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(logicPosition),
      static_cast<long>(SC_LINECHARACTERINDEX_UTF32)));
  const auto lineCharacters = static_cast<std::size_t>(SendScintilla(
      SCI_INDEXPOSITIONFROMLINE, line, static_cast<long>(SC_LINECHARACTERINDEX_UTF32)));
  const auto lineStart = static_cast<std::size_t>(SendScintilla(SCI_POSITIONFROMLINE, line));
  // The line with its line break; past the last line the end of the text.
  const long next = SendScintilla(SCI_POSITIONFROMLINE, line + 1);
  const std::size_t lineEnd = next < 0 ? ByteLength() : static_cast<std::size_t>(next);
  const std::size_t within = logicPosition > lineCharacters ? logicPosition - lineCharacters : 0;
  return lineStart + Utf8OffsetOf(Bytes(lineStart, lineEnd), within);
}

LogicRange QtTextBox::LogicSelection() const {
  const auto start = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONSTART));
  const auto end = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONEND));
  const std::size_t logicStart = LogicOf(start);
  return {logicStart, LogicOf(end) - logicStart};
}

void QtTextBox::SetLogicSelection(LogicRange range) {
  const std::size_t start = ByteOf(range.start);
  const std::size_t end = ByteOf(range.start + range.length);
  SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), static_cast<long>(end));
}

std::size_t QtTextBox::FirstVisibleLine() const {
  return static_cast<std::size_t>(SendScintilla(SCI_GETFIRSTVISIBLELINE));
}

void QtTextBox::SetFirstVisibleLine(std::size_t line) {
  const auto last = static_cast<std::size_t>(std::max(0L, SendScintilla(SCI_GETLINECOUNT) - 1));
  SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::min(line, last)));
}

// View options -----------------------------------------------------------------------------

void QtTextBox::ShowLineNumbers(bool show) {
  lineNumbers_ = show;
  setMarginType(0, NumberMargin);
  setMarginLineNumbers(0, show);
  if (show)
    ResizeLineNumbers();
  else
    setMarginWidth(0, 0);
}

void QtTextBox::ResizeLineNumbers() {
  // Room for the largest number, and one digit more, so the text does not jump at 10, 100...
  setMarginWidth(0, QString(QString::number(std::max(1, lines())).size() + 2, u'0'));
}

void QtTextBox::ShowInvisibles(bool show) {
  invisibles_ = show;
  setWhitespaceVisibility(show ? WsVisible : WsInvisible);
  setEolVisibility(show);
  // Scintilla shows spaces and tabs only; a no-break space gets a mark of its own.
  if (show)
    SendScintilla(SCI_SETREPRESENTATION, "\xC2\xA0", "NBSP");
  else
    SendScintilla(SCI_CLEARREPRESENTATION, "\xC2\xA0", static_cast<const char*>(nullptr));
}

void QtTextBox::ColourBatchScript(bool colour) {
  if (colour && !batchLexer_) batchLexer_ = new QsciLexerBatch(this);
  QsciLexer* const lexer = colour ? batchLexer_ : nullptr;
  if (lexer == lexer_) return;
  lexer_ = lexer;
  // Switching documents keeps the text and the view, not the undo history.
  if (lexer) UseDocument(true);
  setLexer(lexer);
  ApplyFont();
  if (!lexer) {
    // Without a lexer every character takes the default style again.
    SendScintilla(SCI_STYLECLEARALL);
    UseDocument(false);
  }
  setSelectionBackgroundColor(palette().color(QPalette::Highlight));
  setSelectionForegroundColor(palette().color(QPalette::HighlightedText));
  if (lineNumbers_) ResizeLineNumbers();
}

// Editing ----------------------------------------------------------------------------------

void QtTextBox::NoteChange(int modificationType) {
  if (!(modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) || changePending_) return;
  changePending_ = true;
  // An edit of ours announces it as it ends; any other (a drop, a middle-button paste) from
  // the event loop, once the change is made.
  QMetaObject::invokeMethod(this, &QtTextBox::AnnounceChange, Qt::QueuedConnection);
}

void QtTextBox::AnnounceChange() {
  if (!changePending_) return;
  changePending_ = false;
  emit textChanged();
  const int lineCount = lines();
  if (lineCount != lineCount_) {
    lineCount_ = lineCount;
    emit linesChanged();
  }
  if (QAccessible::isActive()) {
    QAccessibleTextCursorEvent event(this, static_cast<int>(LogicSelection().start));
    QAccessible::updateAccessibility(&event);
  }
}

void QtTextBox::undo() {
  QsciScintilla::undo();
  AnnounceChange();
}

void QtTextBox::redo() {
  QsciScintilla::redo();
  AnnounceChange();
}

void QtTextBox::copy() {
  // The selection straight from the document: QScintilla's copy makes two more copies of it.
  const auto start = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONSTART));
  const auto end = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONEND));
  if (end <= start) return;
  const std::string_view bytes = Bytes(start, end);
  QByteArray text(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // A clipboard text ends at a NUL: it goes as a space, as QScintilla's copy has it.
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

void QtTextBox::removeSelectedText() {
  QsciScintilla::removeSelectedText();
  AnnounceChange();
}

void QtTextBox::CheckUndoAvailable() {
  const bool available = isUndoAvailable();
  if (available == undoAvailable_) return;
  undoAvailable_ = available;
  emit undoAvailable(available);
}

bool QtTextBox::Fits(std::size_t inserted) const {
  const auto start = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONSTART));
  const auto end = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONEND));
  const std::size_t bytes = ByteLength();
  // A document holds at least as many bytes as characters: most texts fit by that alone.
  if (bytes - (end - start) + inserted <= maxLength_) return true;
  const std::size_t length = LogicLength();
  const std::size_t selected = LogicOf(end) - LogicOf(start);
  return length - selected + inserted <= maxLength_;
}

QPoint QtTextBox::BelowCaret() const {
  const long caret = SendScintilla(SCI_GETCURRENTPOS);
  return {static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, caret)),
          static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, caret)) +
              static_cast<int>(SendScintilla(SCI_TEXTHEIGHT, 0UL))};
}

void QtTextBox::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  const bool printable = !text.isEmpty() && text.at(0).isPrint();
  // Ctrl+Alt is how some keyboards report AltGr: its characters are typed.
  const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
  const bool altGr = printable && (event->modifiers() & ctrlAlt) == ctrlAlt;
  // The boxes take no tab key, as the window's other boxes: Tab and Shift+Tab move the focus
  // on, and Ctrl+Tab goes on to the tabs, which switch pages with it.
  if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
      event->ignore();
    else
      QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab);
    return;
  }
  // A command key that is not an edit box's does nothing here (the window's shortcuts may
  // take it); Scintilla would otherwise type its letter.
  if ((event->modifiers() & kCommandModifiers) && !altGr && !IsEditKey(event)) {
    event->ignore();
    return;
  }
  const bool typed = printable && (altGr || !(event->modifiers() & kCommandModifiers));
  if (typed && !Fits(static_cast<std::size_t>(text.size()))) return;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !Fits(2)) return;
  // The clipboard keys take the box's own copy, cut and paste (see copy()).
  const Qt::KeyboardModifiers modifiers = event->modifiers() & (kCommandModifiers | kShift);
  const int key = event->key();
  if ((key == Qt::Key_V && modifiers == kCtrl) || (key == Qt::Key_Insert && modifiers == kShift)) {
    paste();
    return;
  }
  if ((key == Qt::Key_C && modifiers == kCtrl) || (key == Qt::Key_Insert && modifiers == kCtrl)) {
    copy();
    return;
  }
  if ((key == Qt::Key_X && modifiers == kCtrl) || (key == Qt::Key_Delete && modifiers == kShift)) {
    cut();
    return;
  }
  QsciScintilla::keyPressEvent(event);
  AnnounceChange();
}

void QtTextBox::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty() &&
      !Fits(static_cast<std::size_t>(event->commitString().size())))
    return;
  QsciScintilla::inputMethodEvent(event);
  AnnounceChange();
}

QVariant QtTextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query != Qt::ImSurroundingText && query != Qt::ImCursorPosition &&
      query != Qt::ImAnchorPosition && query != Qt::ImCurrentSelection)
    return QsciScintilla::inputMethodQuery(query);
  const auto caret = static_cast<std::size_t>(SendScintilla(SCI_GETCURRENTPOS));
  const auto anchor = static_cast<std::size_t>(SendScintilla(SCI_GETANCHOR));
  const auto line = static_cast<unsigned long>(SendScintilla(SCI_LINEFROMPOSITION, caret));
  const auto start = static_cast<std::size_t>(SendScintilla(SCI_POSITIONFROMLINE, line));
  const auto end = static_cast<std::size_t>(SendScintilla(SCI_GETLINEENDPOSITION, line));
  // Positions within the line in characters, as a QString counts them (every character of
  // these texts is a single UTF-16 unit).
  auto inLine = [&](std::size_t position) {
    return static_cast<int>(CharactersIn(Bytes(start, std::clamp(position, start, end))));
  };
  switch (query) {
    case Qt::ImSurroundingText: {
      const std::string_view bytes = Bytes(start, end);
      return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    case Qt::ImCursorPosition:
      return inLine(caret);
    case Qt::ImAnchorPosition:
      return inLine(anchor);
    default: {
      // The selection as far as it lies on the caret's line.
      const std::size_t from = std::clamp(std::min(caret, anchor), start, end);
      const std::size_t to = std::clamp(std::max(caret, anchor), start, end);
      const std::string_view bytes = Bytes(from, to);
      return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
  }
}

bool QtTextBox::canInsertFromMimeData(const QMimeData* source) const {
  if (!source || source->hasUrls() || !source->hasText()) return false;
  const QString text = source->text();
  // At most two characters per character of the clipboard (a lone line break becomes CR LF).
  if (Fits(2 * static_cast<std::size_t>(text.size()))) return true;
  return Fits(CharactersIn(std::string_view(PastedBytes(text))));
}

QByteArray QtTextBox::fromMimeData(const QMimeData* source, bool& rectangular) const {
  rectangular = false;
  return PastedBytes(source->text());
}

namespace {

// Clipboard text made only when someone asks for it. On X11 every change of a selection
// offers it as the primary selection: converting a big one each time froze the window (1 s
// and 590 MB for a select-all of 120 MB).
class EditorMimeData final : public QMimeData {
 public:
  explicit EditorMimeData(QByteArray utf8) : utf8_(std::move(utf8)) {}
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
      utf8_ = QByteArray();
      converted_ = true;
    }
    return text_;
  }

 private:
  mutable QByteArray utf8_;
  mutable QString text_;
  mutable bool converted_ = false;
};

}  // namespace

QMimeData* QtTextBox::toMimeData(const QByteArray& text, bool /*rectangular*/) const {
  return new EditorMimeData(text);
}

void QtTextBox::contextMenuEvent(QContextMenuEvent* event) {
  const bool editable = !isReadOnly();
  const bool selection = hasSelectedText();
  QMenu menu(this);
  auto add = [&](const char* caption, QKeySequence::StandardKey key, bool enabled, auto run) {
    QString text = Utf8(caption);
    if (key != QKeySequence::UnknownKey)
      text += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    QAction* action = menu.addAction(text, this, run);
    action->setEnabled(enabled);
  };
  add("&Annuler", QKeySequence::Undo, editable && isUndoAvailable(), [this] { undo(); });
  add("&Rétablir", QKeySequence::Redo, editable && isRedoAvailable(), [this] { redo(); });
  menu.addSeparator();
  add("Co&uper", QKeySequence::Cut, editable && selection, [this] { cut(); });
  add("&Copier", QKeySequence::Copy, selection, [this] { copy(); });
  add("Co&ller", QKeySequence::Paste, editable && CanPaste(), [this] { paste(); });
  add("Supprimer", QKeySequence::UnknownKey, editable && selection,
      [this] { removeSelectedText(); });
  menu.addSeparator();
  add("Tout sélectionner", QKeySequence::SelectAll, HoldsText(), [this] { selectAll(); });
  menu.exec(event->globalPos());
}

}  // namespace quillarde
