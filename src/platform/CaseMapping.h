#pragma once
// Letter case of UTF-8 texts. The characters Windows-1252 holds keep its one-for-one table
// (accented capitals included; µ and ß have no partner), so every result on such a text stays
// as it was; the other characters take Unicode's simple mappings, one character for one.

#include <cstddef>
#include <cstdint>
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
// Eight ASCII bytes folded as FoldedText folds them (A to Z made small), at once; a byte from
// 0x80 up comes out wrong, so a word holding one is for FoldedText.
[[nodiscard]] constexpr std::uint64_t FoldedAsciiWord(std::uint64_t bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  // High bit of a byte: from 'A' on, and from past 'Z' on; ASCII bytes carry into no other.
  const std::uint64_t fromA = bytes + kOnes * (0x80 - 'A');
  const std::uint64_t pastZ = bytes + kOnes * (0x80 - 'Z' - 1);
  return bytes | (((fromA ^ pastZ) & kOnes * 0x80) >> 2);
}

// FoldedText(text).folded() appended to `out`, without the way back: for comparing or hashing
// many texts in one reused buffer.
void AppendFolded(std::string& out, std::string_view text);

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
