// Times the whole generation command through the main window (offscreen, list mode): the
// click on the tool button, reading the boxes, the run, the final script handed to its editor
// and the events that follow until the window is idle again. Its peers, timed the same way in
// their own process: a bare QsciScintilla and a bare QPlainTextEdit given the final script.
//
//   bench_GenerationWindow                       built-in cases, one line each
//   bench_GenerationWindow BASE VALUES [OUT]     one run on files (UTF-8, CR LF); OUT
//                                                receives the final script
//   bench_GenerationWindow --folder PARENT BASE [OUT]
//                                                the same in folder mode: the values are the
//                                                sub-folders of PARENT, scanned in the run
//   bench_GenerationWindow --scintilla FINAL     the final script's UTF-8 bytes set into a bare
//                                                QsciScintilla in one call, undo collection off
//   bench_GenerationWindow --plaintext FINAL     its text set into a bare QPlainTextEdit
// Each run prints its seconds and the growth of the peak memory during the timed part, in
// bytes per byte of the final script. The window reads no settings of the user's.
// QUILLARDE_SCREENSHOT=FILE.png: the window as it is once a run on files ends.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/QtText.h"
#include "support/ScriptedPrompts.h"
#include "common/TextLines.h"
#include "platform/CodePage.h"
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

// Kilobytes of a /proc/self/status line ("VmRSS", "VmHWM").
long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t keyLength = std::strlen(key);
  while (std::getline(status, line))
    if (line.compare(0, keyLength, key) == 0 && line[keyLength] == ':')
      return std::stol(line.substr(keyLength + 1));
  return 0;
}

// The peak memory of the part between Start() and Stop(), above what was resident before.
class Meter {
 public:
  void Start() {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    rssBefore_ = StatusKb("VmRSS");
    start_ = std::chrono::steady_clock::now();
  }
  void Stop() {
    end_ = std::chrono::steady_clock::now();
    peakGrowth_ = StatusKb("VmHWM") - rssBefore_;
  }
  void Print(std::size_t textBytes) const {
    std::printf("%.3f %.2f\n", std::chrono::duration<double>(end_ - start_).count(),
                textBytes ? 1024.0 * double(peakGrowth_) / double(textBytes) : 0.0);
  }
  [[nodiscard]] double Seconds() const { return std::chrono::duration<double>(end_ - start_).count(); }

 private:
  long rssBefore_ = 0;
  long peakGrowth_ = 0;
  std::chrono::steady_clock::time_point start_, end_;
};

struct Run {
  double seconds;
  std::size_t finalLines;
};

// `values` in list mode; with `parentFolder`, folder mode on that folder.
Run Generate(const std::string& base, const std::string& values, std::string* out = nullptr,
             bool print = false, const std::string& parentFolder = {}) {
  ScriptedPrompts prompts;
  TForm1 form(&prompts);
  form.show();
  if (parentFolder.empty()) {
    form.CheckBox3->setChecked(true);
    form.RichEdit3->SetLogicText(values);
  } else {
    prompts.folderAnswers = {parentFolder};
    form.Button1->click();
    prompts.asked.clear();  // the folder chooser
  }
  form.Edit2->setText(QStringLiteral("NOMREP"));
  form.RichEdit1->SetLogicText(base);
  QCoreApplication::processEvents();

  Meter meter;
  meter.Start();
  form.ToolButton9->click();
  QCoreApplication::processEvents();
  meter.Stop();

  if (!prompts.asked.empty()) {
    std::fprintf(stderr, "unexpected message: %s\n", prompts.asked.front().text.c_str());
    std::exit(1);
  }
  const std::string finalScript = form.RichEdit2->LogicText();
  if (print) meter.Print(finalScript.size());
  if (print && !qEnvironmentVariableIsEmpty("QUILLARDE_SCREENSHOT"))
    form.grab().save(qEnvironmentVariable("QUILLARDE_SCREENSHOT"));
  if (out) *out = finalScript;
  return {meter.Seconds(), CountLines(finalScript)};
}

void BareScintilla(const std::string& finalScript) {
  QsciScintilla editor;
  editor.setUtf8(true);
  editor.setEolMode(QsciScintilla::EolWindows);
  editor.show();
  const std::string bytes = std::string(finalScript);
  QCoreApplication::processEvents();
  Meter meter;
  meter.Start();
  editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
  editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, bytes.c_str());
  QCoreApplication::processEvents();
  meter.Stop();
  meter.Print(finalScript.size());
}

void TextBox(const std::string& finalScript) {
  QtTextBox editor;
  editor.show();
  QCoreApplication::processEvents();
  Meter meter;
  meter.Start();
  editor.SetLogicText(finalScript);
  QCoreApplication::processEvents();
  meter.Stop();
  meter.Print(finalScript.size());
}

void BarePlainText(const std::string& finalScript) {
  QPlainTextEdit editor;
  editor.setLineWrapMode(QPlainTextEdit::NoWrap);
  editor.show();
  const QString text = ToEditor(finalScript);
  QCoreApplication::processEvents();
  Meter meter;
  meter.Start();
  editor.setPlainText(text);
  QCoreApplication::processEvents();
  meter.Stop();
  meter.Print(finalScript.size());
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The window starts from its defaults, whatever the user's settings hold (a protection or
  // the preview pane would be timed with the run).
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

  if (argc == 3 && std::strcmp(argv[1], "--scintilla") == 0) {
    BareScintilla(ReadFile(argv[2]));
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--textbox") == 0) {
    TextBox(ReadFile(argv[2]));
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--plaintext") == 0) {
    BarePlainText(ReadFile(argv[2]));
    return 0;
  }
  if (argc >= 4 && std::strcmp(argv[1], "--folder") == 0) {
    std::string finalScript;
    Generate(ReadFile(argv[3]), {}, argc > 4 ? &finalScript : nullptr, true, argv[2]);
    if (argc > 4) std::ofstream(argv[4], std::ios::binary) << finalScript;
    return 0;
  }
  if (argc >= 3) {
    std::string finalScript;
    Generate(ReadFile(argv[1]), ReadFile(argv[2]), argc > 3 ? &finalScript : nullptr, true);
    if (argc > 3) std::ofstream(argv[3], std::ios::binary) << finalScript;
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
