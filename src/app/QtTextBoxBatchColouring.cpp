// A text box coloured as a batch script, or plain text again.

#include <Qsci/qscilexerbatch.h>

#include "app/QtTextBox.h"

namespace quillarde {

void QtTextBox::ColourBatchScript(bool colour) {
  if (colour && !batchLexer_) batchLexer_ = new QsciLexerBatch(this);
  QsciLexer* const lexer = colour ? batchLexer_ : nullptr;
  if (lexer == lexer_) return;
  lexer_ = lexer;
  // Switching documents keeps the text and the view, not the undo history.
  if (lexer) UseDocument(true);
  setLexer(lexer);
  ApplyFont();
  if (!lexer) {
    // Without a lexer every character takes the default style again.
    SendScintilla(SCI_STYLECLEARALL);
    UseDocument(false);
  }
  setSelectionBackgroundColor(palette().color(QPalette::Highlight));
  setSelectionForegroundColor(palette().color(QPalette::HighlightedText));
  if (lineNumbers_) ResizeLineNumbers();
}

}  // namespace quillarde
