#pragma once
// Whole-file reading for the benchmark drivers.

#include <fstream>
#include <sstream>
#include <string>

namespace quillarde::bench {

inline std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace quillarde::bench
