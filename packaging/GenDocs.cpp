// Writes quillarde-gen's manual page or its bash completion, made from its option table, at
// build time:  GenDocs man FILE VERSION DATE  |  GenDocs completion FILE
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "cli/GenOptions.h"

int main(int argc, char* argv[]) {
  const std::string_view what = argc > 2 ? argv[1] : "";
  std::string text;
  if (what == "man" && argc == 5) {
    text = quillarde::GenManualPage(argv[3], argv[4]);
  } else if (what == "completion" && argc == 3) {
    text = quillarde::GenBashCompletion();
  } else {
    std::fputs("usage: GenDocs man FILE VERSION DATE | GenDocs completion FILE\n", stderr);
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
