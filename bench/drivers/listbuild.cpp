// The list builder's run alone: files only, folder filter "*", "Tous", over one tree. Writes
// the value list to a file as UTF-8 with LF breaks (the form `find | sort` gives) and prints
// the run's own time in seconds. THREADS sets the walk's threads (default: one per core).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "common/BusyPointer.h"
#include "support/ScriptedPrompts.h"
#include "common/TextLines.h"
#include "platform/CodePage.h"
#include "values/ListExtraction.h"

namespace {

class Host : public quillarde::ValueListHost {
 public:
  std::string text;
  quillarde::Lines snapshot;
  std::string ValueListText() override { return text; }
  void SetValueListText(const std::string& t) override { text = t; }
  quillarde::Lines& UndoSnapshot() override { return snapshot; }
  void SetStatusText(const std::string&) override {}
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: bench_listbuild FOLDER OUTPUT [THREADS]\n";
    return 2;
  }
  Host host;
  quillarde::ScriptedPrompts prompts;
  quillarde::NoListExtractionView view;
  quillarde::NoBusyPointer pointer;
  quillarde::ListExtraction extraction(host, prompts, view, pointer);
  if (argc == 4) extraction.ScruteDossier1.Threads = static_cast<unsigned>(std::stoul(argv[3]));
  quillarde::ListExtractionSettings settings;
  settings.folder = std::string(argv[1]);
  // The folder filter stays at its initial "*".
  settings.allLevels = true;
  settings.outputMode = quillarde::OutputMode::FilesOnly;

  const auto start = std::chrono::steady_clock::now();
  extraction.Run(settings);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

  std::ofstream out(argv[2], std::ios::binary);
  quillarde::ForEachLine(host.text, [&](std::string_view line) {
    out << std::string(line) << '\n';
  });
  std::printf("%.3f\n", elapsed.count());
  return prompts.asked.empty() ? 0 : 1;
}
