#pragma once
// TForm4: the list extraction dialog. It reads its controls into the run's settings, runs the
// list builder and shows its progress; the main window opens it modally.

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QPalette>
#include <memory>

#include "common/BusyPointer.h"
#include "common/Prompts.h"
#include "values/ListExtraction.h"
#include "values/ValueListHost.h"

#include "ui_Unit4.h"

namespace quillarde {

class TForm4 : public QDialog, public Ui::TForm4, private ListExtractionView {
  Q_OBJECT

 public:
  explicit TForm4(ValueListHost& host, Prompts& prompts, QWidget* parent = nullptr);
  ~TForm4() override;

  // The controls of the form (Unit4.ui) are members by their names, from Ui::TForm4.

  // The run behind "Lancer", for the window's tests.
  [[nodiscard]] ListExtraction& Extraction() { return extraction_; }

  void Button1Click();  // "..."
  // The folder box as the chooser (or a drop) gave `folder`.
  void FolderChosen(std::string folder);
  void Button2Click();  // "Lancer"
  void Button3Click();  // "Arrêter"
  void Button4Click();  // "Fermer"
  void CheckBox1Click();
  void CheckBox2Click();
  void RadioButton2Click();
  void RadioButton3Click();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  [[nodiscard]] ListExtractionSettings ReadSettings() const;
  void SetDepthBoxEnabled(bool enabled);

  void SetUpperLine(const std::string& text) override;
  void SetLowerLine(const std::string& text) override;
  void RepaintNow() override;
  void ShowStopButton() override;
  void HideStopButton() override;
  void FocusBrowseButton() override;
  void FiltersChanged(const ListExtractionSettings& settings) override;

  ValueListHost& host_;
  Prompts& prompts_;
  std::unique_ptr<BusyPointer> pointer_;
  ListExtraction extraction_;
  ListExtractionSettings settings_;
  QPalette depthPalette_;  // the depth box's palette with the normal window background
  bool closeAfterRun_ = false;
};

// The list extraction dialog, reachable program-wide.
extern TForm4* Form4;

}  // namespace quillarde
