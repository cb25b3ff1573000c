#include "values/QtDepthBox.h"

#include <algorithm>

namespace quillarde {

namespace {

// Digits with an optional leading minus sign, possibly none yet.
bool NumberBeingTyped(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!(c.isDigit() && c.unicode() < 0x80) && !(i == 0 && c == u'-')) return false;
  }
  return true;
}

}  // namespace

QValidator::State QtDepthBox::validate(QString& input, int& pos) const {
  const QValidator::State own = QSpinBox::validate(input, pos);
  if (own != QValidator::Invalid) return own;
  return NumberBeingTyped(input) ? QValidator::Intermediate : QValidator::Invalid;
}

void QtDepthBox::fixup(QString& input) const {
  bool whole = false;
  const qlonglong typed = input.toLongLong(&whole);
  int value = minimum();
  if (whole) {
    value = static_cast<int>(std::clamp<qlonglong>(typed, minimum(), maximum()));
  } else if (NumberBeingTyped(input) && input.size() > 1) {  // too many digits for a number
    value = input.startsWith(u'-') ? minimum() : maximum();
  }
  input = QString::number(value);
}

}  // namespace quillarde
