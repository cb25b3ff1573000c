#pragma once
// The three text boxes of the main window: plain text in "Courier New" 13 px, one text line
// per screen line, both scroll bars, and a longest length beyond which typing, pasting and
// dropping are refused.

#include <QPlainTextEdit>

namespace quillarde {

class QtTextBox : public QPlainTextEdit {
 public:
  explicit QtTextBox(QWidget* parent = nullptr);

  void setMaxLength(qsizetype length) { maxLength_ = length; }
  [[nodiscard]] qsizetype maxLength() const { return maxLength_; }
  // Characters of the text, a line break counting as one.
  [[nodiscard]] qsizetype length() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // A list of files or URLs is no text: pasting or dropping it brings nothing in.
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // True when replacing the selection by `inserted` characters stays within the longest length.
  [[nodiscard]] bool Fits(qsizetype inserted) const;

  qsizetype maxLength_;
};

}  // namespace quillarde
