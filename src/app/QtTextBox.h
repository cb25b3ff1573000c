#pragma once
// The three text boxes of the main window: plain text in "Courier New" 13 px, one text line
// per screen line, both scroll bars, and a longest length beyond which typing, pasting and
// dropping are refused.

#include <QPlainTextEdit>
#include <cstddef>
#include <string>

namespace quillarde {

// A stretch of a logic text, in its positions (a CR LF line break counts two).
struct LogicRange {
  std::size_t start = 0;
  std::size_t length = 0;
};

class QtTextBox : public QPlainTextEdit {
 public:
  explicit QtTextBox(QWidget* parent = nullptr);

  void setMaxLength(qsizetype length) { maxLength_ = length; }
  [[nodiscard]] qsizetype maxLength() const { return maxLength_; }
  // Characters of the text, a line break counting as one.
  [[nodiscard]] qsizetype length() const;

  // The text as the logic holds it: Windows-1252 bytes, CR LF line breaks.
  [[nodiscard]] std::string LogicText() const;
  // Replaces the whole text as a command does: not an undoable step; the history starts afresh.
  void SetLogicText(const std::string& text);
  // Replaces the whole text as one step that "Annuler" takes back.
  void ReplaceLogicText(const std::string& text);
  // The selection (or the caret, with length 0) in logic positions.
  [[nodiscard]] LogicRange LogicSelection() const;
  void SetLogicSelection(LogicRange range);
  // Lines counted from 0; scrolling stops where the text can scroll no further.
  [[nodiscard]] std::size_t FirstVisibleLine() const;
  void SetFirstVisibleLine(std::size_t line);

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
