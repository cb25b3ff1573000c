// quillarde-gen: the generation command and the list builder from the command line.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/GenOptions.h"
#include "cli/GenRun.h"
#include "common/SafeWrite.h"

#ifndef QUILLARDE_VERSION
#define QUILLARDE_VERSION "0"
#endif

namespace {

class StandardConsole final : public quillarde::Console {
 public:
  std::string ReadStandardInput() override {
    std::string bytes;
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes.append(buffer, n);
    return bytes;
  }
  bool WriteStandardOutput(std::string_view bytes) override {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
           std::fflush(stdout) == 0;
  }
  void WriteStandardError(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  quillarde::PrepareSaving();
  quillarde::RemoveTemporariesOnSignals();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  StandardConsole console;
  return quillarde::RunGenCommand(quillarde::ParseGenCommand(arguments), console,
                                  QUILLARDE_VERSION);
}
