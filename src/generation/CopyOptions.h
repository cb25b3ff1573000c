#pragma once
// How a copy writes the value: protected for the script's interpreter, with derived forms.

#include <string_view>

namespace quillarde {

// What each occurrence of the placeholder makes of the value before it is written.
enum class ValueProtection {
  None,   // the value as it is
  Batch,  // for cmd: % doubled, ^ & | < > escaped outside double quotes
  Shell,  // for sh: quoted or escaped as the occurrence's quotes require
};

struct CopyOptions {
  ValueProtection protection = ValueProtection::None;
  // The placeholder followed by ~n ~x ~nx ~p ~f ~i ~iN gives a form of the value (DerivedForms.h).
  bool derivedForms = false;
  // ~f in folder mode: the parent folder joined with the value; empty in list mode (~f is the
  // value itself).
  std::string_view parentFolder;

  [[nodiscard]] bool Plain() const { return protection == ValueProtection::None && !derivedForms; }
};

}  // namespace quillarde
