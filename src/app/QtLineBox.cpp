#include "app/QtLineBox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <memory>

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
  if (clipboardHoldsText_) {
    QLineEdit::contextMenuEvent(event);
    return;
  }
  // The box's own menu, its paste item off.
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  const QString paste = QLineEdit::tr("&Paste");
  for (QAction* action : menu->actions())
    if (action->text() == paste || action->text().startsWith(paste + u'\t'))
      action->setEnabled(false);
  menu->exec(event->globalPos());
}

}  // namespace quillarde
