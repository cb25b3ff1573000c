#include "app/QtTextBox.h"

#include <QKeyEvent>
#include <algorithm>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

#include "common/QtText.h"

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

std::string QtTextBox::LogicText() const { return FromEditor(toPlainText()); }

void QtTextBox::SetLogicText(const std::string& text) { setPlainText(ToEditor(text)); }

void QtTextBox::ReplaceLogicText(const std::string& text) {
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(ToEditor(text));
}

namespace {

// Editor positions count a line break as one; logic positions count CR LF as two.
std::size_t LogicOf(const QTextDocument* document, int position) {
  const QTextBlock block = document->findBlock(position);
  return static_cast<std::size_t>(position) + static_cast<std::size_t>(block.blockNumber());
}

int EditorOf(const QTextDocument* document, std::size_t logic) {
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    const std::size_t blockStart =
        static_cast<std::size_t>(block.position()) + static_cast<std::size_t>(block.blockNumber());
    const std::size_t blockEnd = blockStart + static_cast<std::size_t>(block.length() - 1);
    if (logic <= blockEnd || !block.next().isValid())
      return block.position() + static_cast<int>(std::min(logic - std::min(logic, blockStart),
                                                          blockEnd - blockStart));
  }
  return 0;
}

}  // namespace

LogicRange QtTextBox::LogicSelection() const {
  const QTextCursor cursor = textCursor();
  const std::size_t start = LogicOf(document(), cursor.selectionStart());
  return {start, LogicOf(document(), cursor.selectionEnd()) - start};
}

void QtTextBox::SetLogicSelection(LogicRange range) {
  QTextCursor cursor(document());
  cursor.setPosition(EditorOf(document(), range.start));
  cursor.setPosition(EditorOf(document(), range.start + range.length), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

std::size_t QtTextBox::FirstVisibleLine() const {
  return static_cast<std::size_t>(verticalScrollBar()->value());
}

void QtTextBox::SetFirstVisibleLine(std::size_t line) {
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(static_cast<int>(std::min<std::size_t>(line, static_cast<std::size_t>(bar->maximum()))));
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

