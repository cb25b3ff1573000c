#pragma once
// The list dialog's depth box: a number box that lets the user type any whole number and
// brings it into its range when it loses the focus (150 becomes 100), rather than refusing the
// keystroke that leaves the range. Text that is no number counts as the minimum.

#include <QSpinBox>

namespace quillarde {

class QtDepthBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
};

}  // namespace quillarde
