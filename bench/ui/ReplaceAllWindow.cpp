// Times the replace dialog's commands through the main window (offscreen), the text already in
// the base script's editor: each press until the window is idle again (the editor's text read,
// searched or replaced, handed back as one undoable step).
//
//   bench_ReplaceAllWindow IN FIND REPLACEMENT [OUT]
// prints the seconds of replace all, then of one find next and one replace from the start of
// the text; OUT gets the text after replace all.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "support/ScriptedPrompts.h"
#include "documents/QtReplaceDialog.h"
#include "../drivers/BenchFiles.h"

using namespace quillarde;
using quillarde::bench::ReadFile;

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_ReplaceAllWindow IN FIND REPLACEMENT [OUT]\n");
    return 2;
  }
  ScriptedPrompts prompts;
  TForm1 form(&prompts);
  form.show();
  const std::string text = ReadFile(argv[1]);
  form.RichEdit1->SetLogicText(text);
  form.Remplacer1->trigger();
  form.ReplaceDialog1->FindEdit->setText(QString::fromLocal8Bit(argv[2]));
  form.ReplaceDialog1->ReplaceEdit->setText(QString::fromLocal8Bit(argv[3]));
  QCoreApplication::processEvents();

  auto time = [](QPushButton* button) {
    const auto start = std::chrono::steady_clock::now();
    button->click();
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  form.RichEdit1->SetLogicSelection({0, 0});
  const double find = time(form.ReplaceDialog1->FindNextButton);
  form.RichEdit1->SetLogicSelection({0, 0});
  const double replace = time(form.ReplaceDialog1->ReplaceButton);
  form.RichEdit1->SetLogicText(text);
  QCoreApplication::processEvents();
  const double all = time(form.ReplaceDialog1->ReplaceAllButton);

  if (!prompts.asked.empty()) {
    std::fprintf(stderr, "unexpected message: %s\n", prompts.asked.front().text.c_str());
    return 1;
  }
  if (argc > 4) std::ofstream(argv[4], std::ios::binary) << form.RichEdit1->LogicText();
  std::printf("%.3f %.3f %.3f\n", all, find, replace);
  return 0;
}
