// Positions in a big text box: what the find and replace commands, the input method and
// assistive technology ask at every step. Each question of the box is timed beside the scan
// from the start of the document that answers it without an index, on the same text.
//
//   bench_TextBoxPositions [MEGABYTES]        default 100
//
// Prints one row per question: the box's time per call, the scan's, and their ratio.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/QtTextBox.h"
#include "common/EditorBytes.h"
#include "platform/CodePage.h"

using namespace quillarde;

namespace {

// Seconds per call, over enough calls to take a tenth of a second at least.
double PerCall(const std::function<void()>& call) {
  QElapsedTimer clock;
  clock.start();
  long calls = 0;
  do {
    call();
    ++calls;
  } while (clock.nsecsElapsed() < 100'000'000 || calls < 3);
  return clock.nsecsElapsed() / 1e9 / static_cast<double>(calls);
}

// The document's bytes, as the box hands them to Scintilla.
std::string_view Document(QtTextBox& box) {
  const auto length = static_cast<unsigned long>(box.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  const auto* data = reinterpret_cast<const char*>(
      box.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, 0UL, static_cast<long>(length)));
  return {data, length};
}

void Row(const char* question, double box, double scan) {
  std::printf("%-40s box %9.2f us   scan %8.2f ms   x%.0f\n", question, box * 1e6, scan * 1e3,
              scan / box);
}

volatile std::size_t sink = 0;

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 100;
  // Lines of French with accents, œ and ², in Windows-1252 with CR LF, as the window's texts.
  const std::string line = std::string("copy C:\\travail\\NOMREP\\liste.txt D:\\copie\\élève œuvre ² NOMREP\r\n");
  std::string text;
  text.reserve(static_cast<std::size_t>(megabytes) << 20);
  while (text.size() + line.size() <= static_cast<std::size_t>(megabytes) << 20) text += line;
  QtTextBox box;
  box.resize(800, 600);
  box.SetLogicText(text);
  const std::size_t length = text.size();
  std::printf("%zu characters, %zu lines\n", length, length / line.size());

  box.SetLogicSelection({length, 0});
  Row("caret at the end, in characters",
      PerCall([&] { sink = box.LogicSelection().start; }),
      PerCall([&] {
        const auto caret = static_cast<std::size_t>(box.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
        sink = CharactersIn(Document(box).substr(0, caret));
      }));
  Row("select 5 characters near the end",
      PerCall([&] { box.SetLogicSelection({length - 20, 5}); }),
      PerCall([&] { sink = Utf8OffsetOf(Document(box), length - 20); }));
  Row("length in characters",
      PerCall([&] { sink = box.LogicLength(); }),
      PerCall([&] { sink = CharactersIn(Document(box)); }));
  // The counts behind a change are made again when next asked: the worst case is a change at
  // the start and a question at the end.
  Row("caret at the end, after a key at the start",
      PerCall([&] {
        box.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "x");
        sink = box.LogicSelection().start;
        box.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0UL, 1L);
      }),
      PerCall([&] {
        const auto caret = static_cast<std::size_t>(box.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
        sink = CharactersIn(Document(box).substr(0, caret));
      }));
  box.SetLogicSelection({length / 2, 0});
  Row("caret in the middle, in characters",
      PerCall([&] { sink = box.LogicSelection().start; }),
      PerCall([&] {
        const auto caret = static_cast<std::size_t>(box.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
        sink = CharactersIn(Document(box).substr(0, caret));
      }));
  return 0;
}
