#include "app/QtHelpWindow.h"
#include "app/Unit1.h"
#include "app/Unit2.h"

namespace quillarde {

void TForm1::Aide1Click() {
  if (!helpWindow_) {
    const QStringList folders =
        helpFolders_.isEmpty() ? QtHelpWindow::DefaultFolders() : helpFolders_;
    helpWindow_ = std::make_unique<QtHelpWindow>(folders);
  }
  HelpWindow()->ShowContents();
}

void TForm1::ToolButton11Click() { Aide1Click(); }

void TForm1::propos1Click() {
  if (AboutBox) AboutBox->ShowInFront();
}

void TForm1::HelpQuit() {
  if (helpWindow_) helpWindow_->close();
}

QtHelpWindow* TForm1::HelpWindow() const { return static_cast<QtHelpWindow*>(helpWindow_.get()); }

}  // namespace quillarde
