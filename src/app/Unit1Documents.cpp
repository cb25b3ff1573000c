#include <QStatusBar>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/Failure.h"
#include "common/QtDrop.h"
#include "common/QtText.h"

namespace quillarde {

namespace {

// The three texts of the window as the open and save commands see them.
class WindowDocuments final : public DocumentWindow {
 public:
  WindowDocuments(TForm1& form, DocumentDialogs& dialogs) : form_(form), dialogs_(dialogs) {}

  std::string TabText(DocumentTab tab) override { return Box(tab)->LogicText(); }
  bool TabIsEmpty(DocumentTab tab) override { return !Box(tab)->HoldsText(); }

  void SetTabText(DocumentTab tab, std::string text) override {
    QtTextBox* box = Box(tab);
    box->SetLogicText(text);
    box->SetLogicSelection({0, 0});
  }

  void FileCaughtUp(DocumentTab tab, const std::string& fileName,
                    DocumentFormat format) override {
    form_.FileCaughtUp(tab, fileName, format);
  }

  void EmptyUndoSnapshot() override { Lines().swap(form_.UndoSnapshot()); }

  void SetTabEncoding(DocumentTab tab, TextEncoding encoding) override {
    dialogs_.encodings[static_cast<std::size_t>(tab)] = encoding;
  }
  TextEncoding TabEncoding(DocumentTab tab) override {
    return dialogs_.encodings[static_cast<std::size_t>(tab)];
  }

  void SetStatusText(const std::string& text) override {
    form_.SetStatusText(text);
    // Seen at once: a long read follows "Chargement en cours" before the next repaint.
    form_.StatusBar1->repaint();
  }

 private:
  QtTextBox* Box(DocumentTab tab) const {
    switch (tab) {
      case DocumentTab::FinalScript:
        return form_.RichEdit2;
      case DocumentTab::BaseScript:
        return form_.RichEdit1;
      case DocumentTab::ValueList:
        break;
    }
    return form_.RichEdit3;
  }

  TForm1& form_;
  DocumentDialogs& dialogs_;
};

}  // namespace

DocumentTab TForm1::ActiveDocumentTab() const {
  const QtTextBox* box = ActiveTextBox();
  if (box == RichEdit2) return DocumentTab::FinalScript;
  if (box == RichEdit3) return DocumentTab::ValueList;
  return DocumentTab::BaseScript;
}

void TForm1::FileOpen1Execute() {
  RunCommand(*prompts_, [this] {
    WindowDocuments documents(*this, documentDialogs_);
    OpenCommand(documents, *prompts_, busyPointer_, documentDialogs_, ActiveDocumentTab());
  });
}

void TForm1::FileSaveAs1Execute() {
  RunCommand(*prompts_, [this] {
    WindowDocuments documents(*this, documentDialogs_);
    SaveCommand(documents, *prompts_, busyPointer_, documentDialogs_, ActiveDocumentTab());
  });
}

void TForm1::FileSave1Execute() {
  const DocumentTab tab = ActiveDocumentTab();
  const auto& [fileName, format] = TabFile(tab);
  if (fileName.empty()) {
    FileSaveAs1Execute();
    return;
  }
  RunCommand(*prompts_, [&, fileName = fileName, format = format] {
    WindowDocuments documents(*this, documentDialogs_);
    SaveAgain(documents, *prompts_, busyPointer_, tab, fileName, format);
  });
}

void TForm1::SetUpFileDrops() {
  const std::pair<QtTextBox*, DocumentTab> boxes[] = {{RichEdit2, DocumentTab::FinalScript},
                                                      {RichEdit1, DocumentTab::BaseScript},
                                                      {RichEdit3, DocumentTab::ValueList}};
  for (const auto& [box, tab] : boxes)
    AcceptDrops(box, DropKind::File, [this, tab](const QString& file) { OpenDroppedFile(tab, file); });
}

void TForm1::OpenDroppedFile(DocumentTab tab, const QString& file) {
  RunCommand(*prompts_, [&] {
    WindowDocuments documents(*this, documentDialogs_);
    const std::string name = FromQt(file);
    OpenNamedFile(documents, *prompts_, busyPointer_, tab, {name, 1, ToQt(name) == file});
  });
}

}  // namespace quillarde
