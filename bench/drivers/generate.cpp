// Times the generation engine on files: bench_generate BASE VALUES OUT
// Reads the base script and the value list, runs the whole command in list mode with the
// placeholder NOMREP, writes the final script and prints the seconds the run took.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "support/ScriptedPrompts.h"
#include "generation/GenerationEngine.h"
#include "generation/HeadlessGenerationWindow.h"
#include "support/NoFolderValues.h"
#include "BenchFiles.h"

using namespace quillarde;
using quillarde::bench::ReadFile;

namespace {

class NoFileSystem : public FileSystem {
 public:
  std::unique_ptr<DirectoryListing> List(const std::string&, const std::string&) override {
    return nullptr;
  }
  std::unique_ptr<OpenFolder> OpenWalk(const std::string&) override { return nullptr; }
  bool FolderExists(const std::string&) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: bench_generate BASE VALUES OUT\n";
    return 2;
  }
  HeadlessGenerationWindow window;
  window.request.listMode = true;
  window.request.placeholder = "NOMREP";
  const auto start = std::chrono::steady_clock::now();
  window.request.baseScript = ReadFile(argv[1]);
  window.request.valueList = ReadFile(argv[2]);
  ScriptedPrompts prompts;
  NoFolderValues folder;
  NoFileSystem fileSystem;
  GenerateFinalScript(window, prompts, folder, fileSystem);
  std::ofstream(argv[3], std::ios::binary) << window.finalScript;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!prompts.asked.empty()) {
    std::cerr << "generation refused: " << prompts.asked.front().text << "\n";
    return 1;
  }
  std::printf("%.3f\n", seconds);
  return 0;
}
