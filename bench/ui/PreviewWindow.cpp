// The value preview of the main window (offscreen, 1000x700, list mode, pane shown): a value
// list of N lines handed to its box, as a paste gives it, then events until the pane shows the
// new preview. A zero-interval timer ticks at every pass of the event loop; the longest gap
// between two ticks, from the change until the pane shows it, is the longest freeze.
//
//   bench_PreviewWindow N
// Prints: seconds from the change to the rows on screen, the same less the pause in typing the
// pane waits for, the longest gap, and the pane's first line.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/QtTextBox.h"
#include "app/QtValuePreview.h"
#include "app/Unit1.h"
#include "support/ScriptedPrompts.h"

using namespace quillarde;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_PreviewWindow N\n");
    return 2;
  }
  const long count = std::atol(argv[1]);
  std::string list;
  for (long i = 1; i <= count; ++i) list += "Dossier " + std::to_string(i) + (i % 7 == 0 ? " & co" : "") + "\r\n";

  ScriptedPrompts prompts;
  TForm1 form(&prompts);
  form.resize(1000, 700);
  form.show();
  form.RichEdit1->SetLogicText("echo NOMREP\r\ncopy \"NOMREP\" D:\\copie\\NOMREP\r\n");
  form.Edit2->setText(QStringLiteral("NOMREP"));
  form.CheckBox3->setChecked(true);
  form.ProtectionBatchOption->trigger();
  form.ValuePreviewOption->setChecked(true);
  while (form.PreviewPending()) app.processEvents(QEventLoop::WaitForMoreEvents, 50);

  QElapsedTimer clock;
  qint64 last = 0, longest = 0, shownAt = -1;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  QObject::connect(&form, &TForm1::PreviewShown, [&] { shownAt = clock.nsecsElapsed(); });
  form.RichEdit3->SetLogicText(list);
  clock.start();
  tick.start(0);
  while (shownAt < 0) app.processEvents(QEventLoop::AllEvents, 50);
  // The rows painted: one more pass of the loop.
  app.processEvents();
  tick.stop();
  const double shown = shownAt / 1e9;
  const int rows = form.ValuePreviewPane->Table->model()->rowCount();
  std::printf("preview %ld values: on screen %.3fs after the change, %.3fs after the pause; longest gap %.3fs | %d rows\n",
              count, shown, shown - 0.150, longest / 1e9, rows);
  return rows == count ? 0 : 1;
}
