// A text box coloured as a batch script, or plain text again.

#include <Qsci/qscilexerbatch.h>

#include "app/QtTextBox.h"

namespace quillarde {

void QtTextBox::ColourBatchScript(bool colour) {
  if (colour && !batchLexer_) batchLexer_ = new QsciLexerBatch(this);
  QsciLexer* const lexer = colour ? batchLexer_ : nullptr;
  if (lexer == lexer_) return;
  QsciLexer* const before = lexer_;
  auto use = [this](QsciLexer* used) {
    lexer_ = used;
    setLexer(used);
    ApplyFont();
    // Without a lexer every character takes the default style again.
    if (!used) SendScintilla(SCI_STYLECLEARALL);
  };
  // Switching documents keeps the text and the view, not the undo history. The lexer and its
  // fonts are set while the new document is empty: setting them colours the whole text at
  // once (seconds for 100 MB), whereas a text added afterwards is coloured as it is shown.
  // Short of memory for the new document, the text stays in the one it has, as it was shown.
  if (!UseDocument(lexer != nullptr, [&] { use(lexer); })) use(before);
  setSelectionBackgroundColor(palette().color(QPalette::Highlight));
  setSelectionForegroundColor(palette().color(QPalette::HighlightedText));
  if (lineNumbers_) ResizeLineNumbers();
}

}  // namespace quillarde
