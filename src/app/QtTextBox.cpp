#include "app/QtTextBox.h"

#include <QKeyEvent>
#include <QMimeData>

#include "generation/GenerationEngine.h"

namespace quillarde {

QtTextBox::QtTextBox(QWidget* parent)
    : QPlainTextEdit(parent), maxLength_(static_cast<qsizetype>(kMaxTextLength)) {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(13);
  setFont(font);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

qsizetype QtTextBox::length() const {
  // The document counts one more character than its text holds (the final paragraph mark).
  return document()->characterCount() - 1;
}

bool QtTextBox::Fits(qsizetype inserted) const {
  const QTextCursor cursor = textCursor();
  const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
  return length() - selected + inserted <= maxLength_;
}

void QtTextBox::keyPressEvent(QKeyEvent* event) {
  if (!event->text().isEmpty() && event->text().at(0).isPrint() && !Fits(event->text().size()))
    return;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !Fits(1)) return;
  QPlainTextEdit::keyPressEvent(event);
}

bool QtTextBox::canInsertFromMimeData(const QMimeData* source) const {
  return source && !source->hasUrls() && QPlainTextEdit::canInsertFromMimeData(source);
}

void QtTextBox::insertFromMimeData(const QMimeData* source) {
  if (!source || source->hasUrls()) return;
  if (source->hasText() && !Fits(source->text().size())) return;
  QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace quillarde

