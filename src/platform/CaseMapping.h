#pragma once
// Windows-1252 letter case, one character for one (accented letters included), so positions
// agree between a text and its upper- or lower-case form.

#include <string>
#include <string_view>

namespace quillarde {

[[nodiscard]] unsigned char UpperChar(unsigned char c);
[[nodiscard]] unsigned char LowerChar(unsigned char c);
[[nodiscard]] std::string UpperText(std::string_view text);
[[nodiscard]] std::string LowerText(std::string_view text);

}  // namespace quillarde
