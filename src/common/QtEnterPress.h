#pragma once
// Enter (or the keypad's Enter) on a focused push button presses it, as Space does: on the
// desktop a focused button is the one Enter presses, even in a window that has no default
// button.

#include <initializer_list>

class QAbstractButton;

namespace quillarde {

void PressOnEnter(std::initializer_list<QAbstractButton*> buttons);

}  // namespace quillarde
