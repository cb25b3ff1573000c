#pragma once
// What assistive technology sees of a text box.

namespace quillarde {

// Makes every QtTextBox answer assistive technology through the box's own interface; asked
// once, before the first box is made.
void InstallTextBoxAccessibility();

}  // namespace quillarde
