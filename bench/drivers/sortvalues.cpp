// Times the sort tools on a file: bench_sortvalues ascending|distinct IN OUT
// Reads the lines of IN (CR LF or LF), runs the ascending sort tool or SortDistinct, writes
// the result to OUT and prints the seconds the run took, the file reading and writing included.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "common/TextLines.h"
#include "values/ValueTools.h"
#include "BenchFiles.h"

using namespace quillarde;
using quillarde::bench::ReadFile;

namespace {

class FileHost : public ValueListHost {
 public:
  std::string text;
  Lines snapshot;
  std::string ValueListText() override { return text; }
  void SetValueListText(const std::string& newText) override { text = newText; }
  Lines& UndoSnapshot() override { return snapshot; }
  void SetStatusText(const std::string&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 ||
      (std::strcmp(argv[1], "ascending") != 0 && std::strcmp(argv[1], "distinct") != 0)) {
    std::cerr << "usage: bench_sortvalues ascending|distinct IN OUT\n";
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  FileHost host;
  host.text = ReadFile(argv[2]);
  if (std::strcmp(argv[1], "ascending") == 0) {
    NoBusyPointer pointer;
    SortValuesAscending(host, pointer);
  } else {
    host.text = WriteList(SortDistinct(SplitLines(host.text)));
  }
  std::ofstream(argv[3], std::ios::binary) << host.text;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.3f\n", seconds);
  return 0;
}
