// The list builder through the windows, as a user runs it: the main window with its value list
// on screen, the list dialog, "Lancer" over a folder tree (files only, "Tous"); then once more
// with "Arrêter" pressed part way. A zero-interval timer ticks at every pass of the event loop;
// the longest gap between two ticks is how long the window stays frozen.
// Usage: bench_ListBuildWindow FOLDER [SECONDS_BEFORE_STOP]
// Prints: walk s, whole command s, longest gap during the walk, longest gap from the end of
// the walk (or from the press on "Arrêter") until the window takes events again, lines.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/QtText.h"
#include "common/TextLines.h"
#include "platform/CodePage.h"
#include "values/Unit4.h"

namespace {

using namespace quillarde;

struct Gaps {
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 mark = -1;  // from here on gaps count as "after"
  qint64 during = 0;
  qint64 after = 0;
  void Tick() {
    const qint64 now = clock.nsecsElapsed();
    const qint64 gap = now - last;
    if (mark >= 0 && now > mark)
      after = std::max(after, gap);
    else
      during = std::max(during, gap);
    last = now;
  }
};

struct Result {
  double walk = 0, whole = 0, during = 0, after = 0;
  std::size_t lines = 0;
};

Result RunOnce(TForm1& window, TForm4& dialog, double stopAfter) {
  window.RichEdit3->SetLogicText({});
  Gaps gaps;
  QTimer ticker;
  ticker.setInterval(0);
  QObject::connect(&ticker, &QTimer::timeout, [&gaps] { gaps.Tick(); });
  TScruteDossier& scanner = dialog.Extraction().ScruteDossier1;
  const auto finish = scanner.OnFinExecute;
  qint64 walkEnd = 0;
  scanner.OnFinExecute = [&](TScruteDossier& s) {
    walkEnd = gaps.clock.nsecsElapsed();
    if (gaps.mark < 0) gaps.mark = walkEnd;
    finish(s);
  };
  QTimer stopper;
  stopper.setSingleShot(true);
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    gaps.mark = gaps.clock.nsecsElapsed();
    dialog.Button3->click();
  });
  gaps.clock.start();
  ticker.start();
  if (stopAfter > 0) stopper.start(static_cast<int>(stopAfter * 1000));
  dialog.Button2->click();
  const qint64 commandEnd = gaps.clock.nsecsElapsed();
  // Until the editor has shown the list and the loop runs freely again.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ticker.stop();
  scanner.OnFinExecute = finish;
  Result r;
  r.walk = walkEnd / 1e9;
  r.whole = commandEnd / 1e9;
  r.during = gaps.during / 1e9;
  r.after = gaps.after / 1e9;
  r.lines = CountLines(window.RichEdit3->LogicText());
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [SECONDS_BEFORE_STOP]\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const double stopAfter = argc > 2 ? std::atof(argv[2]) : 0;

  TForm1 window;
  TForm4 dialog(window, window.UserPrompts(), &window);
  Form4 = &dialog;
  window.SetListDialog(&dialog);
  window.resize(1000, 700);
  window.show();
  window.CheckBox3->setChecked(true);  // the value list's tab on screen
  dialog.Edit3->setText(ToQt(std::string(argv[1])));
  dialog.CheckBox2->setChecked(true);  // "Tous"
  dialog.show();
  QCoreApplication::processEvents();

  const Result full = RunOnce(window, dialog, 0);
  std::printf("full   walk %.3fs command %.3fs gap-walk %.3fs gap-after-walk %.3fs lines %zu\n",
              full.walk, full.whole, full.during, full.after, full.lines);
  if (stopAfter > 0) {
    const Result stopped = RunOnce(window, dialog, stopAfter);
    std::printf("stop   walk %.3fs command %.3fs gap-walk %.3fs gap-after-stop %.3fs lines %zu\n",
                stopped.walk, stopped.whole, stopped.during, stopped.after, stopped.lines);
  }
  Form4 = nullptr;
  return 0;
}
