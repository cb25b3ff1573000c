#include "app/QtMenuKey.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app/QtTextBox.h"

namespace quillarde {

namespace {

// Just below the caret, in the coordinates of the widget that takes the menu event.
QPoint BelowCaret(QWidget* box) {
  if (auto* text = qobject_cast<QtTextBox*>(box)) return text->BelowCaret();
  return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft();
}

QWidget* MenuSurface(QWidget* box) {
  if (auto* text = qobject_cast<QtTextBox*>(box)) return text->viewport();
  return box;
}

class MenuKey final : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F10 ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
      return false;
    auto* box = static_cast<QWidget*>(watched);
    const QPoint at = BelowCaret(box);
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, MenuSurface(box)->mapToGlobal(at));
    QCoreApplication::sendEvent(box, &menuEvent);
    return true;
  }
};

}  // namespace

void InstallMenuKey(QWidget* box) { box->installEventFilter(new MenuKey(box)); }

}  // namespace quillarde
