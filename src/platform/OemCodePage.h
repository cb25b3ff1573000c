#pragma once
// The DOS (OEM) code page of batch files and its conversions to and from Windows-1252, one byte
// at a time, as CharToOemA and OemToCharA do them. Code page 850, the Western European one.

namespace quillarde {

// Windows-1252 byte -> OEM byte; a character the OEM code page lacks takes its best-fit byte.
[[nodiscard]] unsigned char AnsiToOem(unsigned char byte);
// OEM byte -> Windows-1252 byte; box-drawing and other missing characters take a near one.
[[nodiscard]] unsigned char OemToAnsi(unsigned char byte);

// The 256-byte tables behind the two conversions, for loops over long texts.
[[nodiscard]] const unsigned char* AnsiToOemTable();
[[nodiscard]] const unsigned char* OemToAnsiTable();

// True when the Windows-1252 character comes back unchanged from the OEM code page.
[[nodiscard]] bool SurvivesOemRoundTrip(unsigned char byte);

}  // namespace quillarde
