// A text box's line numbers, in a margin as wide as the largest number needs.

#include "app/QtTextBox.h"

#include <algorithm>

namespace quillarde {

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

}  // namespace quillarde
