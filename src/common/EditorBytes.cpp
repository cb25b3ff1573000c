#include "common/EditorBytes.h"

namespace quillarde {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t CharactersIn(std::string_view utf8) {
  std::size_t continuations = 0;
  for (const char ch : utf8) continuations += IsContinuation(static_cast<unsigned char>(ch));
  return utf8.size() - continuations;
}

std::size_t Utf16UnitsIn(std::string_view utf8) {
  std::size_t fourByteLeads = 0;
  for (const char ch : utf8) fourByteLeads += static_cast<unsigned char>(ch) >= 0xF0;
  return CharactersIn(utf8) + fourByteLeads;
}

std::size_t Utf8OffsetOf(std::string_view utf8, std::size_t characters) {
  // Whole blocks first, counted the fast way; then byte by byte within the last one.
  constexpr std::size_t kBlock = 256;
  std::size_t offset = 0;
  while (utf8.size() - offset >= kBlock) {
    const std::size_t inBlock = CharactersIn(utf8.substr(offset, kBlock));
    // The block's last character may go on into the next block: stop one short of it.
    if (inBlock >= characters) break;
    characters -= inBlock;
    offset += kBlock;
  }
  // `offset` is at a character start unless a block ended inside one; skip such tails.
  while (offset < utf8.size() && IsContinuation(static_cast<unsigned char>(utf8[offset])))
    ++offset;
  for (; offset < utf8.size(); ++offset) {
    if (IsContinuation(static_cast<unsigned char>(utf8[offset]))) continue;
    if (characters == 0) return offset;
    --characters;
  }
  return utf8.size();
}

}  // namespace quillarde
