#pragma once
// The forms each code derives from a value, shared by the engine's test and quillarde-gen's.

#include <string>
#include <vector>

#include "platform/CodePage.h"

namespace quillarde::testing {

struct DerivedFormsRow {
  const char* name;
  std::string value;  // a program text
  std::string n, x, nx, p;
};

// The base script that writes each form of a row on one line, separated by "|".
inline const std::string kDerivedFormsBase = "NOMREP~n|NOMREP~x|NOMREP~nx|NOMREP~p|NOMREP";

inline std::string DerivedFormsLine(const DerivedFormsRow& r) {
  return r.n + "|" + r.x + "|" + r.nx + "|" + r.p + "|" + r.value;
}

inline const std::vector<DerivedFormsRow>& DerivedFormsRows() {
  static const std::vector<DerivedFormsRow> rows = {
      {"two extensions", "a.tar.gz", "a.tar", ".gz", "a.tar.gz", ""},
      {"leading dot is no extension", ".bashrc", ".bashrc", "", ".bashrc", ""},
      {"windows path", std::string("D:\\photos\\été.jpg"), std::string("été"), ".jpg", std::string("été.jpg"),
       "D:\\photos\\"},
      {"trailing separator is no element", "/srv/projets/", "projets", "", "projets", "/srv/"},
      {"empty value", "", "", "", "", ""},
      {"trailing dot", "a.", "a", ".", "a.", ""},
      {"dots only", "..", "..", "", "..", ""},
      {"drive root", "C:\\", "C:", "", "C:", ""},
      {"mixed separators", "a\\b/c.d", "c", ".d", "c.d", "a\\b/"},
      {"value holding a tilde code", "x~n.y", "x~n", ".y", "x~n.y", ""},
      {"root alone", "/", "", "", "", ""},
  };
  return rows;
}

}  // namespace quillarde::testing
