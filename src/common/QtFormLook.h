#pragma once
// The look the program's fixed-size dialogs share.

#include <QSize>

class QWidget;

namespace quillarde {

// The form's font ("MS Sans Serif" 8 points, or a sans-serif face of about the same width where
// it is missing), a dialog frame that cannot be resized, and the form's client size.
void SetUpFixedDialog(QWidget& dialog, QSize clientSize);

}  // namespace quillarde
