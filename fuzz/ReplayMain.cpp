// The replay of a fuzz target without libFuzzer: its seeds, then every file named or found
// under a folder named on the command line (a missing folder is skipped). A failing input
// stops the run as it stops the fuzzer, after its name is printed.
//
//   fuzz_replay_<name> [FILE|FOLDER]...
//   fuzz_replay_<name> --write-seeds FOLDER   (the built-in seeds as files, for a corpus)

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fuzz replay: cannot read %s\n", path.c_str());
    std::exit(1);
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Quiet unless something fails: the name of the input in replay is printed only then.
class Progress {
 public:
  void Run(const std::string& input, const std::string& name) {
    current_ = name;
    (void)LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()),
                                 input.size());
    ++count_;
  }
  [[nodiscard]] int count() const { return count_; }
  [[nodiscard]] const std::string& current() const { return current_; }

 private:
  std::string current_;
  int count_ = 0;
};

Progress progress;

void PrintCurrent(int) {
  std::fprintf(stderr, "fuzz replay: the input that failed: %s\n", progress.current().c_str());
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::vector<std::string> seeds = quillarde::fuzz::Seeds();
  if (args.size() == 2 && args[0] == "--write-seeds") {
    fs::create_directories(args[1]);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
      std::ofstream out(fs::path(args[1]) / ("seed-" + std::to_string(i)), std::ios::binary);
      out.write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
    }
    return 0;
  }
  std::signal(SIGABRT, PrintCurrent);
  for (std::size_t i = 0; i < seeds.size(); ++i)
    progress.Run(seeds[i], "built-in seed " + std::to_string(i));
  // Taken before any input runs: a target may work in a folder of its own.
  std::vector<fs::path> paths;
  for (const std::string& arg : args) paths.push_back(fs::absolute(arg));
  for (const fs::path& path : paths) {
    if (fs::is_directory(path)) {
      std::vector<fs::path> files;
      for (const auto& entry : fs::recursive_directory_iterator(path))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
          files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const auto& file : files) progress.Run(ReadFile(file), file.string());
    } else if (fs::is_regular_file(path)) {
      progress.Run(ReadFile(path), path.string());
    }
  }
  std::printf("%d inputs replayed\n", progress.count());
  return 0;
}
