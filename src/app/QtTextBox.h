#pragma once
// The three text boxes of the main window: plain text in "Courier New" 13 px, one text line
// per screen line, both scroll bars, the keys of a plain edit box, and a longest length beyond
// which typing, pasting and dropping are refused. The document is UTF-8 with CR LF line
// breaks; logic texts are the same bytes, so they cross as a copy.

#include <Qsci/qsciscintilla.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QKeySequence>

class QsciLexer;

namespace quillarde {

// A stretch of a logic text, in its positions (a CR LF line break counts two).
struct LogicRange {
  std::size_t start = 0;
  std::size_t length = 0;
};

class QtTextBox : public QsciScintilla {
  Q_OBJECT

 public:
  explicit QtTextBox(QWidget* parent = nullptr);

  // Longest text, in characters of its logic text.
  void setMaxLength(std::size_t length) { maxLength_ = length; }
  [[nodiscard]] std::size_t maxLength() const { return maxLength_; }
  // Characters of the logic text (a CR LF line break counts two).
  [[nodiscard]] std::size_t LogicLength() const;
  [[nodiscard]] bool HoldsText() const;
  // True when the clipboard holds text this box would paste.
  [[nodiscard]] bool CanPaste() const;

  // The text as the logic holds it: UTF-8, CR LF line breaks.
  [[nodiscard]] std::string LogicText() const;
  // The same bytes where the document holds them, without a copy: good until the text is next
  // changed, and readable from another thread until then.
  [[nodiscard]] std::string_view LogicView() const;
  // Replaces the whole text as a command does: not an undoable step; the history starts afresh.
  void SetLogicText(std::string_view text);
  // The same for a text handed over in pieces as it is made: StartLogicText, the pieces in
  // order, then FinishLogicText; nothing else touches the box in between.
  void StartLogicText(std::size_t expectedBytes);
  void AppendLogicText(std::string_view piece);
  void FinishLogicText();
  // Replaces the whole text as one step that "Annuler" takes back.
  void ReplaceLogicText(std::string_view text);
  // Replaces one stretch of the text by `text`, as one step that "Annuler"
  // takes back; the rest of the document is left as it is, so the cost follows the stretch.
  void ReplaceLogicRange(LogicRange range, std::string_view text);
  // The selection (or the caret, with length 0) in logic positions.
  [[nodiscard]] LogicRange LogicSelection() const;
  void SetLogicSelection(LogicRange range);
  // Lines counted from 0; scrolling stops where the text can scroll no further.
  [[nodiscard]] std::size_t FirstVisibleLine() const;
  void SetFirstVisibleLine(std::size_t line);

  // Just below the caret, in the viewport's coordinates: where a menu opened from the keyboard
  // shows.
  [[nodiscard]] QPoint BelowCaret() const;

  // View options.
  void ShowLineNumbers(bool show);
  void ShowInvisibles(bool show);
  // Colours the text as a batch script, or gives plain text back.
  void ColourBatchScript(bool colour);
  // How the box runs its own long work (copying a big text into a new document): off the
  // window's thread as the window runs a command's long work. Unset, it runs in place.
  using LongWork = std::function<void(const std::function<void()>&)>;
  void SetLongWork(LongWork run) { longWork_ = std::move(run); }

  // The keys the box takes for itself, each with the Scintilla command it runs.
  [[nodiscard]] static std::vector<std::pair<QKeySequence, int>> EditKeys();

  // Edits that also announce the change at once (textChanged, undoAvailable).
  void undo() override;
  void redo() override;
  void copy() override;
  void cut() override;
  void paste() override;
  void removeSelectedText() override;

 signals:
  // Emitted when "Annuler" becomes possible or impossible.
  void undoAvailable(bool available);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  // The text around the caret is its line: QScintilla hands an input method the whole
  // paragraph, which in a text without empty lines is all of it, at every caret move.
  [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // A list of files or URLs is no text: pasting or dropping it brings nothing in; nor does a
  // text that would pass the longest length.
  bool canInsertFromMimeData(const QMimeData* source) const override;
  QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
  QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;

 private:
  // The document's bytes from `start` to `end`.
  [[nodiscard]] std::string_view Bytes(std::size_t start, std::size_t end) const;
  [[nodiscard]] std::size_t ByteLength() const;
  [[nodiscard]] std::size_t LogicOf(std::size_t bytePosition) const;
  [[nodiscard]] std::size_t ByteOf(std::size_t logicPosition) const;
  // Characters of the document before `bytePosition`, from the counts kept per block.
  [[nodiscard]] std::size_t CharactersBefore(std::size_t bytePosition) const;
  // The counts of the blocks after `bytePosition` are out of date.
  void ForgetCharactersFrom(std::size_t bytePosition);
  // True when replacing the selection by `inserted` characters stays within the longest length.
  [[nodiscard]] bool Fits(std::size_t inserted) const;
  void KeepPlainEditKeys();
  // Puts the text into a new document, with a style byte per character or none;
  // `beforeText` runs with the new document in the view while it is still empty. False when
  // the new document could not hold the text: the box keeps the document it had.
  bool UseDocument(bool styled, const std::function<void()>& beforeText = {});
  void ApplyFont();
  // Room in each line for the tallest characters at the current text size.
  void FitLineHeight();
  void ResizeLineNumbers();
  void CheckUndoAvailable();
  // Scintilla tells of a change before it is made (see the constructor): the change is
  // announced once it is done, at the end of the edit that made it or, failing that, from the
  // event loop.
  void NoteChange(int position, int modificationType);
  void AnnounceChange();

  friend class TextBoxAccessible;

  static constexpr std::size_t kCountedBlock = 16384;
  // [b]: characters before byte b * kCountedBlock, for the blocks counted so far; never empty.
  mutable std::vector<std::size_t> blockCharacters_{0};
  std::size_t maxLength_;
  // From StartLogicText to FinishLogicText: what the box was before.
  bool settingReadOnly_ = false;
  long settingEvents_ = 0;
  bool lineNumbers_ = false;
  bool undoAvailable_ = false;
  bool invisibles_ = false;
  bool changePending_ = false;
  int lineCount_ = 1;
  QsciLexer* lexer_ = nullptr;  // the one in use
  QsciLexer* batchLexer_ = nullptr;
  LongWork longWork_;
};

}  // namespace quillarde
