// Times the file formats on their own: bench_documents MODE IN [OUT]
//   read-plain IN, read-batch IN, read-workspace IN   read IN as the open command does
//   write-plain IN OUT, write-batch IN OUT, write-workspace IN OUT
//                                       read IN as plain first (not timed), then write OUT
// Prints the seconds the timed part took.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/Failure.h"
#include "documents/DocumentFiles.h"
#include "documents/FileFormats.h"
#include "platform/CodePage.h"

using namespace quillarde;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s MODE IN [OUT]\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  const std::string in = std::string(argv[2]);
  const std::string out = argc > 3 ? std::string(argv[3]) : std::string();
  try {
    std::string text;
    if (mode.starts_with("write-")) text = ReadPlainFile(in);
    const auto start = std::chrono::steady_clock::now();
    std::size_t size = 0;
    if (mode == "read-plain")
      size = ReadPlainFile(in).size();
    else if (mode == "read-batch")
      size = ReadBatchFile(in).size();
    else if (mode == "read-workspace")
      size = StripHeaderLines(ReadPlainFile(in)).size();
    else if (mode == "write-plain")
      WritePlainFile(out, text);
    else if (mode == "write-batch")
      WriteBatchFile(out, text);
    else if (mode == "write-workspace")
      WriteWorkspaceFile(out, text);
    else {
      std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
      return 2;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.4f\n", took.count());
    if (size == 1) std::fputs("", stderr);  // keeps the read from being optimised away
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s\n", std::string(failure.what()).c_str());
    return 1;
  }
  return 0;
}
