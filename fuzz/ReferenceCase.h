#pragma once
// Windows-1252 letter case as the fuzz targets' references see it, from a table of their own.

namespace quillarde::fuzz::reference {

// The small letter of a capital: A-Z, À-Þ but ×, and Š Œ Ž Ÿ; every other byte is itself.
inline unsigned char Fold(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

inline bool SameLetter(char a, char b) {
  return Fold(static_cast<unsigned char>(a)) == Fold(static_cast<unsigned char>(b));
}

}  // namespace quillarde::fuzz::reference
