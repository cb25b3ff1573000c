#include "common/QtEnterPress.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace quillarde {

namespace {

class EnterPress final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier)) return false;
    auto* button = static_cast<QAbstractButton*>(watched);
    // A held Enter presses once: its repeats would press the button a command focuses, such
    // as the list dialog's "Arrêter".
    if (!key->isAutoRepeat() && button->isEnabled() && button->isVisible()) button->click();
    return true;
  }
};

}  // namespace

void PressOnEnter(std::initializer_list<QAbstractButton*> buttons) {
  for (QAbstractButton* button : buttons) button->installEventFilter(new EnterPress(button));
}

}  // namespace quillarde
