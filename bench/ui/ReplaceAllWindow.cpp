// Times replace all through the main window (offscreen): the text already in the base script's
// editor, the press on "Remplacer tout" until the window is idle again (the editor's text read,
// replaced, handed back as one undoable step).
//
//   bench_ReplaceAllWindow IN FIND REPLACEMENT [OUT]   prints the seconds; OUT gets the text
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/ScriptedPrompts.h"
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
  form.RichEdit1->SetLogicText(ReadFile(argv[1]));
  form.Remplacer1->trigger();
  form.ReplaceDialog1->FindEdit->setText(QString::fromLocal8Bit(argv[2]));
  form.ReplaceDialog1->ReplaceEdit->setText(QString::fromLocal8Bit(argv[3]));
  QCoreApplication::processEvents();

  const auto start = std::chrono::steady_clock::now();
  form.ReplaceDialog1->ReplaceAllButton->click();
  QCoreApplication::processEvents();
  const auto end = std::chrono::steady_clock::now();

  if (!prompts.asked.empty()) {
    std::fprintf(stderr, "unexpected message: %s\n", prompts.asked.front().text.c_str());
    return 1;
  }
  if (argc > 4) std::ofstream(argv[4], std::ios::binary) << form.RichEdit1->LogicText();
  std::printf("%.3f\n", std::chrono::duration<double>(end - start).count());
  return 0;
}
