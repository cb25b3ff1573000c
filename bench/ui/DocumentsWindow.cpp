// Times opening and saving through the main window (offscreen), beside the editor's own part:
//   bench_DocumentsWindow open  IN      the open command on the base script's tab (IN's
//                                       extension picks the format), then the same text handed
//                                       to an empty editor alone
//   bench_DocumentsWindow save  IN OUT ENTRY
//                                       IN's text in the base script, the save command under
//                                       file-type ENTRY, then the text taken from the editor alone
// Prints two numbers: the seconds of the command and of the editor's part.
#include <QAction>
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "support/ScriptedPrompts.h"
#include "documents/DocumentFiles.h"
#include "platform/CodePage.h"

using namespace quillarde;

namespace {

template <class Work>
double Seconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  QCoreApplication::processEvents();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RequireNoQuestion(const ScriptedPrompts& prompts) {
  for (const auto& asked : prompts.asked)
    if (asked.kind != ScriptedPrompts::Kind::OpenDocument &&
        asked.kind != ScriptedPrompts::Kind::SaveDocument) {
      std::fprintf(stderr, "unexpected message: %s\n", std::string(asked.text).c_str());
      std::exit(1);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s open IN | save IN OUT ENTRY\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  const std::string in = std::string(argv[2]);
  double command = 0;
  double editor = 0;
  if (mode == "open") {
    {
      ScriptedPrompts prompts;
      TForm1 form(&prompts);
      form.show();
      QCoreApplication::processEvents();
      prompts.openAnswers.push_back(FileDialogAnswer{in, 1, true});
      command = Seconds([&] { form.FileOpen1->trigger(); });
      RequireNoQuestion(prompts);
    }
    {
      const std::string text = ReadPlainFile(in);
      ScriptedPrompts prompts;
      TForm1 form(&prompts);
      form.show();
      QCoreApplication::processEvents();
      editor = Seconds([&] { form.RichEdit1->SetLogicText(text); });
    }
  } else if (mode == "save" && argc >= 5) {
    ScriptedPrompts prompts;
    TForm1 form(&prompts);
    form.show();
    form.RichEdit1->SetLogicText(ReadPlainFile(in));
    QCoreApplication::processEvents();
    prompts.saveAnswers.push_back(FileDialogAnswer{std::string(argv[3]), std::atoi(argv[4]), true});
    command = Seconds([&] { form.FileSaveAs1->trigger(); });
    RequireNoQuestion(prompts);
    std::size_t size = 0;
    editor = Seconds([&] { size = form.RichEdit1->LogicText().size(); });
    if (size == 1) std::fputs("", stderr);
  } else {
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
  }
  std::printf("%.4f %.4f\n", command, editor);
  return 0;
}
