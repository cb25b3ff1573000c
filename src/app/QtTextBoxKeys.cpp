// The keys of a text box: those of a plain edit box and no more, typing within the longest
// length, the input method's view of the caret's line, and the box's own menu.

#include <Qsci/qscicommandset.h>

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>
#include <ranges>

#include "app/QtEditMenu.h"
#include "app/QtTextBox.h"
#include "common/EditorBytes.h"

namespace quillarde {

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

std::vector<std::pair<QKeySequence, int>> QtTextBox::EditKeys() {
  std::vector<std::pair<QKeySequence, int>> keys;
  for (const EditKey& k : kEditKeys)
    keys.emplace_back(QKeySequence(QKeyCombination(k.modifiers, static_cast<Qt::Key>(k.qtKey))),
                      k.command);
  return keys;
}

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
  // Positions within the line in UTF-16 units, as a QString counts them.
  auto inLine = [&](std::size_t position) {
    return static_cast<int>(Utf16UnitsIn(Bytes(start, std::clamp(position, start, end))));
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

void QtTextBox::contextMenuEvent(QContextMenuEvent* event) {
  const bool editable = !isReadOnly();
  const bool selection = hasSelectedText();
  ExecEditMenu(this, event->globalPos(),
               {.canUndo = editable && isUndoAvailable(),
                .canRedo = editable && isRedoAvailable(),
                .canCut = editable && selection,
                .canCopy = selection,
                .canPaste = editable && CanPaste(),
                .canDelete = editable && selection,
                .canSelectAll = HoldsText()},
               {.undo = [this] { undo(); },
                .redo = [this] { redo(); },
                .cut = [this] { cut(); },
                .copy = [this] { copy(); },
                .paste = [this] { paste(); },
                .remove = [this] { removeSelectedText(); },
                .selectAll = [this] { selectAll(); }});
}

}  // namespace quillarde
