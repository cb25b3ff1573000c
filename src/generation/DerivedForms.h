#pragma once
// Forms of a value named by a code after the placeholder, as cmd's %~n names them: the name
// without its extension (~n), the extension (~x), the last element (~nx), the part before it
// (~p), the full path (~f), the copy's number (~i, ~i3 zero-padded to 3 digits).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillarde {

enum class DerivedForm : std::uint8_t { Value, Name, Extension, NameExtension, Path, Full, Number };

struct FormCode {
  DerivedForm form = DerivedForm::Value;
  std::uint8_t width = 0;  // Number: the zero-padded width, 0 for none
  std::size_t length = 0;  // characters the code takes, its "~" included; 0: no code
};

// The code `text` starts with: "~" then n, x, nx, p, f, i or i and one digit 1 to 9, letter case
// ignored, the longest that matches. No code (length 0) when nothing matches.
[[nodiscard]] FormCode ReadFormCode(std::string_view text);

// Appends the form of `value`. Both "/" and "\" separate elements, and separators at the end
// belong to no element ("/srv/projets/" has the last element "projets"). An extension is the
// last dot and what follows it, unless only dots come before that dot in the element (".bashrc",
// ".."). `parentFolder` (folder mode; empty in list mode) is what ~f joins the value to;
// `number` is the copy's, from 1.
void AppendDerivedForm(std::string& out, const FormCode& code, std::string_view value,
                       std::string_view parentFolder, std::size_t number);

}  // namespace quillarde
