// A text box coloured as a batch script, or plain text again.

#include <Qsci/qscilexerbatch.h>

#include "app/QtTextBox.h"

namespace quillarde {

void QtTextBox::ColourBatchScript(bool colour) {
  if (colour && !batchLexer_) batchLexer_ = new QsciLexerBatch(this);
  QsciLexer* const lexer = colour ? batchLexer_ : nullptr;
  if (lexer == lexer_) return;
  lexer_ = lexer;
  // Switching documents keeps the text and the view, not the undo history. The lexer and its
  // fonts are set while the new document is empty: setting them colours the whole text at
  // once (seconds for 100 MB), whereas a text added afterwards is coloured as it is shown.
  UseDocument(lexer != nullptr, [this, lexer] {
    setLexer(lexer);
    ApplyFont();
    // Without a lexer every character takes the default style again.
    if (!lexer) SendScintilla(SCI_STYLECLEARALL);
  });
  setSelectionBackgroundColor(palette().color(QPalette::Highlight));
  setSelectionForegroundColor(palette().color(QPalette::HighlightedText));
  if (lineNumbers_) ResizeLineNumbers();
}

}  // namespace quillarde
