// Checks a list against our own comparison: bench_checkorder FILE reads UTF-8 lines (LF) and
// reports whether each line sorts strictly after the one before it by CompareValues (a list
// builder's result holds no two values that compare equal). Exit 0 when ordered.
#include <cstdio>
#include <iostream>
#include <string>

#include "BenchFiles.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: bench_checkorder FILE\n";
    return 2;
  }
  const std::string text = quillarde::bench::ReadFile(argv[1]);
  std::string previous;
  std::size_t line = 0;
  for (std::size_t start = 0; start < text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string value = std::string(std::string_view(text).substr(start, end - start));
    if (line > 0 && quillarde::CompareValues(previous, value) >= 0) {
      std::printf("out of order at line %zu: \"%s\" then \"%s\"\n", line + 1,
                  std::string(previous).c_str(), std::string(value).c_str());
      return 1;
    }
    previous = std::move(value);
    start = end + 1;
  }
  std::printf("%zu lines in the order of CompareValues\n", line);
  return 0;
}
