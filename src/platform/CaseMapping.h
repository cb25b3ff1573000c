#pragma once
// Letter case of UTF-8 texts. The characters Windows-1252 holds keep its one-for-one table
// (accented capitals included; µ and ß have no partner), so every result on such a text stays
// as it was; the other characters take Unicode's simple mappings, one character for one.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillarde {

[[nodiscard]] char32_t UpperChar(char32_t c);
[[nodiscard]] char32_t LowerChar(char32_t c);
// The form two characters share when they differ only in letter case: LowerChar for the
// characters of Windows-1252, Unicode's simple case folding for the others (so ſ and s, the
// Kelvin sign and k match; ß stays apart from "ss").
[[nodiscard]] char32_t FoldChar(char32_t c);

[[nodiscard]] std::string UpperText(std::string_view text);
[[nodiscard]] std::string LowerText(std::string_view text);

// A text with every character folded, for searches that ignore letter case, and the way back
// from a position in it to the same position in the text (a folded character may take fewer or
// more bytes than the original: the Kelvin sign takes three, k one).
class FoldedText {
 public:
  explicit FoldedText(std::string_view text);
  [[nodiscard]] const std::string& folded() const { return folded_; }
  // The text's byte offset of a character boundary of the folded text.
  [[nodiscard]] std::size_t OriginalOffset(std::size_t foldedOffset) const;

 private:
  struct Shift {
    std::size_t folded;
    std::size_t original;
  };
  std::string folded_;
  std::vector<Shift> shifts_;  // after each character whose size changed
};

}  // namespace quillarde
