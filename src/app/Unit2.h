#pragma once
// TAboutBox: the about box. Created hidden at start-up, shown modeless by "À propos"; "OK" or
// its close box hides it again, unchanged.

#include <QDialog>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace Ui {
class TAboutBox;
}

namespace quillarde {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  ~TAboutBox() override;

  // The controls of the form.
  QFrame* Panel1 = nullptr;
  QLabel* ProgramIcon = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  QLabel* Copyright = nullptr;
  QLabel* Comments = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* OKButton = nullptr;

  // Shows the box, or brings it to the front when it is already shown.
  void ShowInFront();

 private:
  void FormCreate();

  std::unique_ptr<Ui::TAboutBox> form_;
};

// The about box, reachable program-wide.
extern TAboutBox* AboutBox;

}  // namespace quillarde
