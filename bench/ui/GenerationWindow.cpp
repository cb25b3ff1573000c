// Times the whole generation command through the main window (offscreen, list mode): the
// click on the tool button, reading the boxes, the run, the final script handed to its editor
// and the events that follow until the window is idle again.
//
//   bench_GenerationWindow                   built-in cases, one line each
//   bench_GenerationWindow BASE VALUES [OUT] one run on files (Windows-1252, CR LF), prints the
//                                            seconds; OUT receives the final script
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/QtText.h"
#include "common/ScriptedPrompts.h"
#include "common/TextLines.h"
#include "../drivers/BenchFiles.h"

using namespace quillarde;
using quillarde::bench::ReadFile;

namespace {

std::string Values(int count) {
  std::string text;
  char line[32];
  for (int i = 1; i <= count; ++i) {
    std::snprintf(line, sizeof line, "Dossier_%07d\r\n", i);
    text += line;
  }
  return text;
}

struct Run {
  double seconds;
  std::size_t finalLines;
};

Run Generate(const std::string& base, const std::string& values, std::string* out = nullptr) {
  ScriptedPrompts prompts;
  TForm1 form(&prompts);
  form.show();
  form.CheckBox3->setChecked(true);
  form.Edit2->setText(QStringLiteral("NOMREP"));
  form.RichEdit1->SetLogicText(base);
  form.RichEdit3->SetLogicText(values);
  QCoreApplication::processEvents();

  const auto start = std::chrono::steady_clock::now();
  form.ToolButton9->click();
  QCoreApplication::processEvents();
  const auto end = std::chrono::steady_clock::now();

  if (!prompts.asked.empty()) {
    std::fprintf(stderr, "unexpected message: %s\n", prompts.asked.front().text.c_str());
    std::exit(1);
  }
  const std::string finalScript = form.RichEdit2->LogicText();
  if (out) *out = finalScript;
  return {std::chrono::duration<double>(end - start).count(), CountLines(finalScript)};
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  if (argc >= 3) {
    std::string finalScript;
    const Run run = Generate(ReadFile(argv[1]), ReadFile(argv[2]), argc > 3 ? &finalScript : nullptr);
    if (argc > 3) std::ofstream(argv[3], std::ios::binary) << finalScript;
    std::printf("%.3f\n", run.seconds);
    return 0;
  }

  const std::string base3 =
      "md D:\\copie\\NomRep\r\ncopy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREP\r\n"
      "echo NOMREP fait";
  const std::string base1 = "copy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREP";
  const struct {
    int values;
    const std::string* base;
    int baseLines;
  } cases[] = {{10000, &base3, 3}, {100000, &base3, 3}, {10000, &base1, 1},
               {100000, &base1, 1}, {1000000, &base1, 1}};
  std::printf("%-44s %10s %12s\n", "generation through the window (list mode)", "seconds",
              "final lines");
  for (const auto& c : cases) {
    const Run run = Generate(*c.base, Values(c.values));
    char name[64];
    std::snprintf(name, sizeof name, "%d values x %d-line base script", c.values, c.baseLines);
    std::printf("%-44s %10.3f %12zu\n", name, run.seconds, run.finalLines);
    std::fflush(stdout);
  }
  return 0;
}
