// Big inputs through the main window (offscreen), one command per run, as a user gives them:
// the window shown at 1000x700, the text already in its editor, then one click or menu
// choice. A zero-interval timer ticks at every pass of the event loop; the longest gap between
// two ticks, from the click until the window has settled, is the longest freeze. The peak
// memory is the growth of VmHWM during the command.
//
//   bench_BigInputs open FILE                       open FILE on the base script's tab
//   bench_BigInputs save FILE ENTRY OUT [final]     FILE's text saved under file-type ENTRY
//   bench_BigInputs generate VALUES                 list mode, one line of base script, VALUES
//                                                   lines of value list
//   bench_BigInputs find FILE WORD                  find next from the start (WORD at the end)
//   bench_BigInputs replaceall FILE FIND REPL
//   bench_BigInputs replace FILE FIND REPL          replace next from the start
//   bench_BigInputs colour FILE                     FILE in both scripts, batch colouring
//                                                   turned on from the View menu
// A mode's name followed by "+colour" (replaceall+colour, type+colour...) runs it with batch
// colouring on from the start.
//   bench_BigInputs tool BUTTON FILE                a value tool (quote, unquote, asc, desc,
//                                                   cut, nth, undo) over FILE as value list
//   bench_BigInputs folder PARENT                   folder-mode generation over PARENT
//   bench_BigInputs print FILE OUT.pdf              the print command into a PDF file
//   bench_BigInputs selectall FILE                  FILE in the base script, all of it selected
//   bench_BigInputs copypaste FILE                  FILE in the base script, all of it copied and
//                                                   pasted into the final script
//   bench_BigInputs type FILE                       FILE in the base script, the caret at the
//                                                   end of its last line (before the line
//                                                   break that ends FILE), one character typed
//                                                   and one undo
//   bench_BigInputs snapshot FILE FOLDER            FILE in the base script, one character
//                                                   typed, until its snapshot is in FOLDER
// Prints: command seconds, longest gap seconds (for snapshot also the longest once the command
// has returned), peak growth MB, and the status text.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/QtText.h"
#include "support/ScriptedPrompts.h"
#include "documents/QtPrinter.h"
#include "documents/QtReplaceDialog.h"
#include "platform/CodePage.h"
#include "../drivers/BenchFiles.h"

using namespace quillarde;

namespace {

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return 0;
}

// The peak is set back to the current size, so that the setup's own peak does not hide it.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A printer whose dialog is accepted at once, on Qt's PDF file printer.
class PdfPrinter final : public Printer {
 public:
  explicit PdfPrinter(const char* out) {
    inner_.Device().setOutputFormat(QPrinter::PdfFormat);
    inner_.Device().setOutputFileName(QString::fromLocal8Bit(out));
  }
  bool HasPrinter() override { return true; }
  bool Execute() override { return true; }
  int DeviceCaps(DeviceCap cap) override { return inner_.DeviceCaps(cap); }
  void BeginDoc(const std::string& title) override { inner_.BeginDoc(title); }
  std::size_t FormatRange(const std::string& text, std::size_t from,
                          const TwipsRect& area) override {
    return inner_.FormatRange(text, from, area);
  }
  void NewPage() override { inner_.NewPage(); }
  void EndDoc() override { inner_.EndDoc(); }
  void AbortDoc() override { inner_.AbortDoc(); }
  void ProcessPendingEvents() override { inner_.ProcessPendingEvents(); }

 private:
  QtPrinter inner_;
};

struct Measure {
  double seconds = 0;
  double longestGap = 0;
  double gapAfter = 0;  // the longest once the command has returned (what it left running)
  double peakMb = 0;
};

Measure Run(const std::function<void()>& command, const std::function<bool()>& done = {}) {
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 longest = 0;
  qint64 commandEnd = -1;
  qint64 longestAfter = 0;
  QTimer ticker;
  ticker.setInterval(0);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    if (commandEnd >= 0 && last >= commandEnd) longestAfter = std::max(longestAfter, now - last);
    last = now;
  });
  ResetPeak();
  const long before = StatusKb("VmRSS:");
  Measure m;
  QElapsedTimer settle;
  QTimer::singleShot(0, [&] {
    const qint64 start = clock.nsecsElapsed();
    command();
    commandEnd = clock.nsecsElapsed();
    m.seconds = (commandEnd - start) / 1e9;
    // Counted from here: a command that runs a loop of its own ends in this call, and the
    // tick that closes its last freeze comes after it.
    settle.restart();
  });
  clock.start();
  ticker.start();
  settle.start();
  // Until the command has run and the loop has gone on freely for half a second.
  while (m.seconds == 0 || settle.elapsed() < 500) {
    if (m.seconds == 0 || (done && !done())) settle.restart();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  ticker.stop();
  m.longestGap = longest / 1e9;
  m.gapAfter = longestAfter / 1e9;
  m.peakMb = (StatusKb("VmHWM:") - before) / 1024.0;
  return m;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: see the head of BigInputs.cpp\n");
    return 2;
  }
  std::string mode = argv[1];
  const std::string colourSuffix = "+colour";
  const bool colourFirst = mode.size() > colourSuffix.size() &&
                           mode.compare(mode.size() - colourSuffix.size(), colourSuffix.size(),
                                        colourSuffix) == 0;
  if (colourFirst) mode.resize(mode.size() - colourSuffix.size());
  ScriptedPrompts prompts;
  TForm1 form(&prompts);
  form.resize(1000, 700);
  form.show();
  QCoreApplication::processEvents();
  form.PageControl1->setCurrentWidget(form.TabSheet2);  // the base script
  // The window reads its view options from the settings: each run starts from its own.
  form.BatchColouringOption->setChecked(colourFirst);
  std::function<void()> command;
  std::function<bool()> done;
  std::unique_ptr<PdfPrinter> printer;

  if (mode == "open") {
    prompts.openAnswers.push_back(FileDialogAnswer{std::string(argv[2]), 1, true});
    command = [&] { form.FileOpen1->trigger(); };
  } else if (mode == "save" && argc >= 5) {
    // A sixth argument "final": from the final script's tab, where entry 4 adds its header.
    if (argc > 5 && std::strcmp(argv[5], "final") == 0) {
      form.RichEdit2->SetLogicText(bench::ReadFile(argv[2]));
      form.PageControl1->setCurrentWidget(form.TabSheet1);
    } else {
      form.RichEdit1->SetLogicText(bench::ReadFile(argv[2]));
    }
    prompts.saveAnswers.push_back(FileDialogAnswer{std::string(argv[4]), std::atoi(argv[3]), true});
    command = [&] { form.FileSaveAs1->trigger(); };
  } else if (mode == "generate") {
    const long count = std::atol(argv[2]);
    std::string values;
    char line[32];
    for (long i = 1; i <= count; ++i) {
      std::snprintf(line, sizeof line, "Dossier_%07ld\r\n", i);
      values += line;
    }
    form.RichEdit3->SetLogicText(values);
    form.RichEdit1->SetLogicText("copy C:\\travail\\NOMREP\\liste.txt D:\\copie\\NOMREP\r\n");
    form.Edit2->setText(QStringLiteral("NOMREP"));
    form.CheckBox3->setChecked(true);
    command = [&] { form.ToolButton9->click(); };
  } else if ((mode == "find" || mode == "replaceall" || mode == "replace") && argc >= 4) {
    form.RichEdit1->SetLogicText(bench::ReadFile(argv[2]));
    form.Remplacer1->trigger();
    form.ReplaceDialog1->FindEdit->setText(QString::fromLocal8Bit(argv[3]));
    if (argc > 4) form.ReplaceDialog1->ReplaceEdit->setText(QString::fromLocal8Bit(argv[4]));
    form.RichEdit1->SetLogicSelection({0, 0});
    QPushButton* button = mode == "find"         ? form.ReplaceDialog1->FindNextButton
                          : mode == "replaceall" ? form.ReplaceDialog1->ReplaceAllButton
                                                 : form.ReplaceDialog1->ReplaceButton;
    command = [button] { button->click(); };
  } else if (mode == "tool" && argc >= 4) {
    const std::string tool = argv[2];
    form.CheckBox3->setChecked(true);  // the value list's tab
    form.RichEdit3->SetLogicText(bench::ReadFile(argv[3]));
    prompts.inputAnswers.push_back(std::string("2"));
    QPushButton* button = tool == "quote"     ? form.BitBtn1
                          : tool == "unquote" ? form.BitBtn2
                          : tool == "asc"     ? form.BitBtn4
                          : tool == "desc"    ? form.BitBtn5
                          : tool == "cut"     ? form.BitBtn6
                          : tool == "nth"     ? form.BitBtn7
                                              : form.BitBtn8;
    command = [button] { button->click(); };
  } else if (mode == "folder") {
    form.Edit1->setText(ToQt(std::string(argv[2])));
    form.Edit2->setText(QStringLiteral("NOMREP"));
    form.RichEdit1->SetLogicText("md D:\\copie\\NOMREP\r\n");
    command = [&] { form.ToolButton9->click(); };
  } else if (mode == "print" && argc >= 4) {
    form.RichEdit1->SetLogicText(bench::ReadFile(argv[2]));
    printer = std::make_unique<PdfPrinter>(argv[3]);
    form.PrintDialog1 = printer.get();
    command = [&] { form.Imprimer1->trigger(); };
  } else if (mode == "colour") {
    form.RichEdit1->SetLogicText(bench::ReadFile(argv[2]));
    form.RichEdit2->SetLogicText(bench::ReadFile(argv[2]));
    command = [&] { form.BatchColouringOption->trigger(); };
  } else if (mode == "selectall") {
    form.RichEdit1->SetLogicText(bench::ReadFile(argv[2]));
    form.RichEdit1->setFocus();
    command = [&] { form.RichEdit1->selectAll(); };
  } else if (mode == "copypaste") {
    form.RichEdit1->SetLogicText(bench::ReadFile(argv[2]));
    command = [&] {
      form.RichEdit1->selectAll();
      form.RichEdit1->copy();
      form.RichEdit2->paste();
    };
  } else if (mode == "type") {
    const std::string text = bench::ReadFile(argv[2]);
    form.RichEdit1->SetLogicText(text);
    form.RichEdit1->setFocus();
    // After a final line break the caret would stand on an empty line of its own.
    const std::size_t lineBreak = text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
    form.RichEdit1->SetLogicSelection({form.RichEdit1->LogicLength() - 2 * lineBreak, 0});
    command = [&] {
      auto key = [&](int code, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(form.RichEdit1, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(form.RichEdit1, &release);
      };
      key(Qt::Key_X, {}, QStringLiteral("x"));
      key(Qt::Key_Z, Qt::ControlModifier, QString());
    };
  } else if (mode == "snapshot" && argc >= 4) {
    if (!form.StartRecovery(argv[3])) {
      std::fprintf(stderr, "no recovery folder %s\n", argv[3]);
      return 2;
    }
    const std::string text = bench::ReadFile(argv[2]);
    form.RichEdit1->SetLogicText(text);
    form.RichEdit1->setFocus();
    form.RichEdit1->SetLogicSelection({form.RichEdit1->LogicLength(), 0});
    const std::string snapshot = std::string(argv[3]) + "/base.snapshot";
    std::remove(snapshot.c_str());
    command = [&] {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_X, {}, QStringLiteral("x"));
      QApplication::sendEvent(form.RichEdit1, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, {}, QStringLiteral("x"));
      QApplication::sendEvent(form.RichEdit1, &release);
    };
    // The snapshot is written about two seconds after the typing stops; one the setup's own
    // pause may have written lacks the key.
    done = [snapshot, size = text.size()] {
      std::ifstream in(snapshot, std::ios::binary | std::ios::ate);
      if (!in || static_cast<std::size_t>(in.tellg()) <= size) return false;
      in.seekg(-6, std::ios::end);
      char tail[6] = {};
      in.read(tail, 6);
      return std::string_view(tail, 6) == "x\nend\n";
    };
  } else {
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
  }
  QCoreApplication::processEvents();
  const Measure m = Run(command, done);
  std::printf("%-10s command %.3fs longest-gap %.3fs", mode.c_str(), m.seconds, m.longestGap);
  if (done) std::printf(" after-it %.3fs", m.gapAfter);
  std::printf(" peak+ %.0f MB | %s", m.peakMb, std::string(FromQt(form.StatusText())).c_str());
  for (const auto& a : prompts.asked)
    if (a.kind != ScriptedPrompts::Kind::OpenDocument &&
        a.kind != ScriptedPrompts::Kind::SaveDocument)
      std::printf(" | asked: %s", std::string(a.text).c_str());
  std::printf("\n");
  return 0;
}
