#pragma once
// Shift+F10, the menu key of keyboards that have no Menu key, for the window's edit boxes.

class QWidget;

namespace quillarde {

// From now on Shift+F10 in `box` opens the box's own menu at its caret, as the Menu key does.
void InstallMenuKey(QWidget* box);

}  // namespace quillarde
