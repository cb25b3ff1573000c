// Times replace all on a file: bench_replaceall IN FIND REPLACEMENT OUT
// Prints two times in seconds: the replacement alone, and file to file (read, replace, write).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "documents/FindReplace.h"
#include "BenchFiles.h"

using namespace quillarde;
using quillarde::bench::ReadFile;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: bench_replaceall IN FIND REPLACEMENT OUT\n";
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const std::string text = ReadFile(argv[1]);
  const auto replaceStart = Clock::now();
  const ReplaceAllResult result = ReplaceAllInText(text, argv[2], argv[3]);
  const auto replaceEnd = Clock::now();
  std::ofstream(argv[4], std::ios::binary) << (result.changed ? result.text : text);
  const auto end = Clock::now();
  std::printf("%.3f %.3f\n", std::chrono::duration<double>(replaceEnd - replaceStart).count(),
              std::chrono::duration<double>(end - start).count());
  return 0;
}
