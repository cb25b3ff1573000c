#include "app/QtLineBox.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>

#include "app/QtEditMenu.h"
#include "app/QtMenuKey.h"

namespace quillarde {

QtLineBox::QtLineBox(QWidget* parent) : QLineEdit(parent) { InstallMenuKey(this); }

void QtLineBox::focusOutEvent(QFocusEvent* event) {
  // A line edit drops its selection when the focus goes to the menu bar (Alt), so "Couper"
  // and "Copier" would be off in the menu the user opened for them: the selection is put
  // back, as it stays when the menu is opened with the mouse.
  if (event->reason() != Qt::MenuBarFocusReason || !hasSelectedText()) {
    QLineEdit::focusOutEvent(event);
    return;
  }
  const int start = selectionStart();
  const int length = selectionLength();
  const bool caretAtStart = cursorPosition() == start;
  QLineEdit::focusOutEvent(event);
  if (caretAtStart)
    setSelection(start + length, -length);
  else
    setSelection(start, length);
}

void QtLineBox::keyPressEvent(QKeyEvent* event) {
  if (!clipboardHoldsText_ && event->matches(QKeySequence::Paste)) return;
  QLineEdit::keyPressEvent(event);
}

void QtLineBox::contextMenuEvent(QContextMenuEvent* event) {
  const bool editable = !isReadOnly();
  const bool selection = hasSelectedText();
  // Without text on the clipboard the paste item is off (see SetClipboardHoldsText).
  ExecEditMenu(this, event->globalPos(),
               {.canUndo = editable && isUndoAvailable(),
                .canRedo = editable && isRedoAvailable(),
                .canCut = editable && selection,
                .canCopy = selection,
                .canPaste = editable && clipboardHoldsText_,
                .canDelete = editable && selection,
                .canSelectAll = !text().isEmpty()},
               {.undo = [this] { undo(); },
                .redo = [this] { redo(); },
                .cut = [this] { cut(); },
                .copy = [this] { copy(); },
                .paste = [this] { paste(); },
                .remove = [this] { del(); },
                .selectAll = [this] { selectAll(); }});
}

}  // namespace quillarde
