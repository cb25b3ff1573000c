#pragma once
// TAboutBox: the about box. Created hidden at start-up, shown modeless by "À propos"; "OK" or
// its close box hides it again, unchanged.

#include <QDialog>

#include "ui_Unit2.h"

namespace quillarde {

class TAboutBox : public QDialog, public Ui::TAboutBox {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  ~TAboutBox() override;

  // The controls of the form (Unit2.ui) are members by their names, from Ui::TAboutBox.

  // Shows the box, or brings it to the front when it is already shown.
  void ShowInFront();

 private:
  void FormCreate();
};

// The about box, reachable program-wide.
extern TAboutBox* AboutBox;

}  // namespace quillarde
