// The text box itself: its document and the crossing of logic texts and positions; the keys,
// the clipboard, accessibility and each view option are in files of their own
// (QtTextBox*.cpp).

#include "app/QtTextBox.h"

#include <Qsci/qscilexer.h>

#include <QAccessible>
#include <QFontMetricsF>
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/QtMenuKey.h"
#include "app/QtTextBoxAccessible.h"
#include "common/EditorBytes.h"
#include "common/TextLines.h"
#include "platform/CodePage.h"

namespace quillarde {

QtTextBox::QtTextBox(QWidget* parent) : QsciScintilla(parent), maxLength_(kMaxTextLength) {
  InstallTextBoxAccessibility();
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
  // The layouts of the lines on screen are kept, not only the caret line's: with the caret's
  // alone, a key typed at the end of a line of a million characters laid that line out whole
  // again (0.35 s); with the page's, 20 ms. The position cache made no difference there.
  SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));
  // A coloured text is coloured as far as it is shown before it is painted, a slice at a
  // time, and the rest while the window is idle: never the whole of a big text in one go.
  SendScintilla(SCI_SETIDLESTYLING, static_cast<unsigned long>(SC_IDLESTYLING_ALL));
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
          [this](int position, int modificationType) { NoteChange(position, modificationType); });
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
    if ((updated & SC_UPDATE_SELECTION) && QAccessible::isActive()) {
      QAccessibleTextCursorEvent event(this, static_cast<int>(LogicSelection().start));
      QAccessible::updateAccessibility(&event);
    }
  });
  connect(this, &QsciScintillaBase::SCN_ZOOM, this, &QtTextBox::FitLineHeight);
  connect(this, &QsciScintilla::textChanged, this, &QtTextBox::CheckUndoAvailable);
  connect(this, &QsciScintilla::linesChanged, this, [this] {
    if (lineNumbers_) ResizeLineNumbers();
  });
}

// What SCI_CREATELOADER hands back: a document of its own that takes its text in blocks, on
// any thread, while no view shows it. Scintilla's header for it is not installed: this is an
// interface of the same shape. Outside an unnamed namespace: there the compiler takes a class
// without a derived one in this file for one whose functions are never defined.
class ScintillaLoader {
 public:
  virtual int Release() = 0;
  virtual int AddData(const char* data, std::ptrdiff_t length) = 0;
  virtual void* ConvertToDocument() = 0;

 protected:
  ~ScintillaLoader() = default;
};

namespace {

// The loader's object is Scintilla's, not of the type above, which the undefined-behaviour
// sanitizer's type check reports: its three calls are left out of that check.
__attribute__((no_sanitize("vptr"))) void* ConvertToDocument(ScintillaLoader* loader) {
  return loader->ConvertToDocument();
}
__attribute__((no_sanitize("vptr"))) int AddData(ScintillaLoader* loader, std::string_view bytes) {
  return loader->AddData(bytes.data(), static_cast<std::ptrdiff_t>(bytes.size()));
}
__attribute__((no_sanitize("vptr"))) void Release(ScintillaLoader* loader) { loader->Release(); }

}  // namespace

namespace {

// A text this long is copied into its new document off the window's thread; a shorter one
// takes a few milliseconds in place.
constexpr std::size_t kLongCopy = std::size_t{1} << 20;

}  // namespace

bool QtTextBox::UseDocument(bool styled, const std::function<void()>& beforeText) {
  // The longest text may take more than 2 GB as UTF-8: a document with 64-bit line starts.
  // Plain text needs no style byte per character; only colouring does.
  const long options = SC_DOCUMENTOPTION_TEXT_LARGE | (styled ? 0 : SC_DOCUMENTOPTION_STYLES_NONE);
  auto* loader = reinterpret_cast<ScintillaLoader*>(SendScintilla(SCI_CREATELOADER, 0UL, options));
  if (!loader) return false;
  const long document = reinterpret_cast<long>(ConvertToDocument(loader));
  const long current = SendScintilla(SCI_GETDOCPOINTER);
  const auto anchor = static_cast<unsigned long>(SendScintilla(SCI_GETANCHOR));
  const long caret = SendScintilla(SCI_GETCURRENTPOS);
  const long firstLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
  const long xOffset = SendScintilla(SCI_GETXOFFSET);
  // Showing a document clears the selection and Scintilla's own marks of characters: both are
  // put back, and the text stays where it was on screen.
  auto show = [&](long shown) {
    SendScintilla(SCI_SETDOCPOINTER, 0UL, shown);
    if (invisibles_) ShowInvisibles(true);
    SendScintilla(SCI_SETSEL, anchor, caret);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(firstLine));
    SendScintilla(SCI_SETXOFFSET, static_cast<unsigned long>(xOffset));
  };
  // The new document is set up in the view while it is empty: a code page or a lexer set on a
  // full one goes through all of its text.
  SendScintilla(SCI_ADDREFDOCUMENT, 0UL, current);
  show(document);
  // The code page, line breaks, tab width and read-only state belong to the document.
  setUtf8(true);
  setEolMode(EolWindows);
  setTabWidth(8);
  SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
  if (beforeText) beforeText();
  // The text is copied while the view shows the old document, which nothing edits meanwhile:
  // a long work lets no command run and takes no input.
  show(current);
  SendScintilla(SCI_RELEASEDOCUMENT, 0UL, current);
  const std::string_view bytes = Bytes(0, ByteLength());
  int status = 0;
  auto copy = [loader, bytes, &status] {
    // In blocks that any width of the loader's length takes.
    constexpr std::size_t kBlock = std::size_t{1} << 30;
    for (std::size_t at = 0; at < bytes.size() && status == 0; at += kBlock)
      status = AddData(loader, bytes.substr(at, kBlock));
  };
  try {
    if (longWork_ && bytes.size() >= kLongCopy)
      longWork_(copy);
    else
      copy();
  } catch (...) {
    Release(loader);
    throw;
  }
  if (status != 0) {
    Release(loader);
    return false;
  }
  const bool readOnly = isReadOnly();
  show(document);
  SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);  // the view holds it now
  SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  SendScintilla(SCI_SETSAVEPOINT);
  ForgetCharactersFrom(0);
  setReadOnly(readOnly);
  CheckUndoAvailable();
  return true;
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
  FitLineHeight();
}

void QtTextBox::FitLineHeight() {
  // Scintilla drops the fraction of the font's ascent, so accented capitals and the characters
  // the fallback fonts draw (emoji, Chinese, Japanese, Korean) rose above their line: into the
  // line above, and off the box on the first line.
  QFont zoomed = font();
  const auto zoom = static_cast<double>(SendScintilla(SCI_GETZOOM));
  zoomed.setPointSizeF(std::max(2.0, zoomed.pointSizeF() + zoom));
  const QFontMetricsF metrics(zoomed, this);
  const QRectF ink = metrics.tightBoundingRect(QString::fromUtf8("ÉÅÂÇÑ|gjpqyÿ_😀日本語한"));
  const auto ascent = static_cast<long>(metrics.ascent());
  const auto descent = static_cast<long>(metrics.descent() + 1.0);
  SendScintilla(SCI_SETEXTRAASCENT, std::max(0L, static_cast<long>(std::ceil(-ink.top())) - ascent));
  SendScintilla(SCI_SETEXTRADESCENT, std::max(0L, static_cast<long>(std::ceil(ink.bottom())) - descent));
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

// The document is the logic text's own bytes: everything put into it is UTF-8 (texts from the
// logic, Qt's input and clipboard), so it is handed over as it is.
std::string QtTextBox::LogicText() const { return std::string(LogicView()); }

// Asking for the whole range puts Scintilla's gap after the text: reading the bytes then moves
// nothing, until the next change.
std::string_view QtTextBox::LogicView() const { return Bytes(0, ByteLength()); }

void QtTextBox::SetLogicText(std::string_view text) {
  StartLogicText(text.size());
  AppendLogicText(text);
  FinishLogicText();
}

void QtTextBox::StartLogicText(std::size_t expectedBytes) {
  settingReadOnly_ = isReadOnly();
  if (settingReadOnly_) setReadOnly(false);
  SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
  // No notification per change: QScintilla would copy the whole inserted text to pass it on.
  settingEvents_ = SendScintilla(SCI_GETMODEVENTMASK);
  SendScintilla(SCI_SETMODEVENTMASK, 0UL);
  SendScintilla(SCI_CLEARALL);
  // Room for the whole text at once: no regrowth of the document as the pieces come.
  SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(expectedBytes + 1));
}

void QtTextBox::AppendLogicText(std::string_view piece) {
  // Appended at the end, pieces of a megabyte cost no more than the text in one insertion.
  SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(piece.size()), piece.data());
}

void QtTextBox::FinishLogicText() {
  const bool readOnly = settingReadOnly_;
  SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(settingEvents_));
  SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  SendScintilla(SCI_SETSAVEPOINT);
  SendScintilla(SCI_SETXOFFSET, 0UL);
  SendScintilla(SCI_SETSCROLLWIDTH, 1UL);  // measured again from the lines shown
  if (readOnly) setReadOnly(true);
  ForgetCharactersFrom(0);  // changed with the notices off
  changePending_ = false;
  lineCount_ = lines();
  emit textChanged();
  emit linesChanged();
  CheckUndoAvailable();
}

void QtTextBox::ReplaceLogicText(std::string_view text) {
  const std::string_view bytes = text;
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
  const std::string_view bytes = text;
  SendScintilla(SCI_BEGINUNDOACTION);
  SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), static_cast<long>(end));
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.data());
  SendScintilla(SCI_ENDUNDOACTION);
  AnnounceChange();
  CheckUndoAvailable();
}

// Characters before each block of the document are counted when a position is first asked
// and again from where the text last changed. Scintilla's own index of the characters before
// each line was kept up to date at every change but cost more than the text itself when a
// text of a million lines was set (0.33 s, where the whole setting without it took 0.16 s).
std::size_t QtTextBox::CharactersBefore(std::size_t bytePosition) const {
  const std::size_t block = bytePosition / kCountedBlock;
  while (blockCharacters_.size() <= block) {
    const std::size_t start = (blockCharacters_.size() - 1) * kCountedBlock;
    blockCharacters_.push_back(blockCharacters_.back() +
                               CharactersIn(Bytes(start, start + kCountedBlock)));
  }
  return blockCharacters_[block] + CharactersIn(Bytes(block * kCountedBlock, bytePosition));
}

void QtTextBox::ForgetCharactersFrom(std::size_t bytePosition) {
  // A block's count stays right while the change is at or after the block's start.
  const std::size_t kept = bytePosition / kCountedBlock + 1;
  if (blockCharacters_.size() > kept) blockCharacters_.resize(kept);
  if (blockCharacters_.empty()) blockCharacters_.push_back(0);
}

std::size_t QtTextBox::LogicOf(std::size_t bytePosition) const { return CharactersBefore(bytePosition); }

std::size_t QtTextBox::ByteOf(std::size_t logicPosition) const {
  if (logicPosition == 0) return 0;
  const std::size_t length = ByteLength();
  if (logicPosition >= CharactersBefore(length)) return length;  // every block counted
  // The last block with no more characters before it than the position: the character is in it.
  const auto after = std::upper_bound(blockCharacters_.begin(), blockCharacters_.end(), logicPosition);
  const auto block = static_cast<std::size_t>(after - blockCharacters_.begin()) - 1;
  const std::size_t start = block * kCountedBlock;
  const std::size_t end = std::min(length, start + kCountedBlock);
  return start + Utf8OffsetOf(Bytes(start, end), logicPosition - blockCharacters_[block]);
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

// Editing ----------------------------------------------------------------------------------

void QtTextBox::NoteChange(int position, int modificationType) {
  if (!(modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))) return;
  // The notice gives the position as an int: past 2 GB it cannot be trusted.
  const bool exact = position >= 0 && ByteLength() <= static_cast<std::size_t>(INT_MAX);
  ForgetCharactersFrom(exact ? static_cast<std::size_t>(position) : 0);
  if (changePending_) return;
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

}  // namespace quillarde
