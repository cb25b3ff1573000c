#include <QToolButton>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/Failure.h"
#include "documents/QtPrinter.h"

namespace quillarde {

// The three editors as printing sees them: their page rectangles and the active tab's text.
class TForm1::PrintBinding final : public PrintHost {
 public:
  explicit PrintBinding(TForm1& window) : window_(window) {}
  PageRects& EditorPageRects() override { return window_.pageRects_; }
  PrintedEditor ActiveEditor() override {
    const QtTextBox* box = window_.ActiveTextBox();
    if (box == window_.RichEdit2) return PrintedEditor::FinalScript;
    if (box == window_.RichEdit3) return PrintedEditor::ValueList;
    return PrintedEditor::BaseScript;
  }
  std::string ActiveText() override { return window_.ActiveTextBox()->LogicText(); }

 private:
  TForm1& window_;
};

void TForm1::Imprimer1Click() { Print(); }

void TForm1::ToolButton12Click() { Print(); }

Printer& TForm1::CurrentPrinter() {
  // Made once: the printer chosen in the dialog stays current for the rest of the run.
  if (!PrintDialog1) {
    ownPrinter_ = std::make_unique<QtPrinter>(this);
    PrintDialog1 = ownPrinter_.get();
  }
  return *PrintDialog1;
}

void TForm1::Print() {
  // Printing lets events through between copies; a second print may not start meanwhile.
  if (printing_) return;
  printing_ = true;
  Imprimer1->setEnabled(false);
  ToolButton12->setEnabled(false);
  RunCommand(*prompts_, [this] {
    PrintBinding host(*this);
    PrintCommand(host, CurrentPrinter(), busyPointer_);
  });
  Imprimer1->setEnabled(true);
  ToolButton12->setEnabled(true);
  printing_ = false;
}

void TForm1::PrintActiveText(MarginUnit unit, std::int32_t copies, double left, double right,
                             double top, double bottom) {
  PrintBinding host(*this);
  quillarde::PrintActiveText(host, CurrentPrinter(), unit, copies, left, right, top, bottom);
}

}  // namespace quillarde
