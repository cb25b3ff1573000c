// A text box's invisible characters: spaces, tabs, line breaks and no-break spaces marked.

#include "app/QtTextBox.h"

namespace quillarde {

void QtTextBox::ShowInvisibles(bool show) {
  invisibles_ = show;
  setWhitespaceVisibility(show ? WsVisible : WsInvisible);
  setEolVisibility(show);
  // Scintilla shows spaces and tabs only; a no-break space gets a mark of its own.
  if (show)
    SendScintilla(SCI_SETREPRESENTATION, "\xC2\xA0", "NBSP");
  else
    SendScintilla(SCI_CLEARREPRESENTATION, "\xC2\xA0", static_cast<const char*>(nullptr));
}

}  // namespace quillarde
