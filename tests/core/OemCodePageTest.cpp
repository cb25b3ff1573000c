#include "platform/OemCodePage.h"

#include <gtest/gtest.h>

namespace quillarde {
namespace {

TEST(OemCodePage, AwkwardBytesBothWays) {
  struct Row {
    const char* name;
    unsigned char ansi;
    unsigned char oem;       // what writing gives
    unsigned char readBack;  // what reading `oem` gives
  };
  const Row rows[] = {
      {"e acute", 0xE9, 0x82, 0xE9},
      {"E acute", 0xC9, 0x90, 0xC9},
      {"a grave", 0xE0, 0x85, 0xE0},
      {"c cedilla", 0xE7, 0x87, 0xE7},
      {"no-break space", 0xA0, 0xFF, 0xA0},
      {"superscript one", 0xB9, 0xFB, 0xB9},
      {"superscript two", 0xB2, 0xFD, 0xB2},
      {"superscript three", 0xB3, 0xFC, 0xB3},
      {"feminine ordinal", 0xAA, 0xA6, 0xAA},
      {"masculine ordinal", 0xBA, 0xA7, 0xBA},
      {"y diaeresis", 0xFF, 0x98, 0xFF},
      {"f hook, which 850 has", 0x83, 0x9F, 0x83},
      {"NUL", 0x00, 0x00, 0x00},
      {"bell", 0x07, 0x07, 0x07},
      {"CR", 0x0D, 0x0D, 0x0D},
      {"LF", 0x0A, 0x0A, 0x0A},
      {"unit separator", 0x1F, 0x1F, 0x1F},
      {"DEL", 0x7F, 0x7F, 0x7F},
      {"euro: best fit", 0x80, '?', '?'},
      {"OE ligature: best fit", 0x8C, 'O', 'O'},
      {"oe ligature: best fit", 0x9C, 'o', 'o'},
      {"S caron: best fit", 0x8A, 'S', 'S'},
      {"right quote: best fit", 0x92, '\'', '\''},
      {"left double quote: best fit", 0x93, '"', '"'},
      {"en dash: best fit", 0x96, '-', '-'},
      {"bullet becomes a control byte", 0x95, 0x07, 0x07},
      {"dagger becomes a box corner", 0x86, 0xC5, '+'},
      {"unassigned byte", 0x81, '?', '?'},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(AnsiToOem(row.ansi), row.oem);
    EXPECT_EQ(OemToAnsi(row.oem), row.readBack);
    EXPECT_EQ(SurvivesOemRoundTrip(row.ansi), row.ansi == row.readBack);
  }
}

TEST(OemCodePage, BoxDrawingReadsAsNearCharacters) {
  struct Row {
    unsigned char oem;
    unsigned char ansi;
  };
  const Row rows[] = {{0xB0, 0xA6}, {0xB1, 0xA6}, {0xB2, 0xA6}, {0xB3, 0xA6}, {0xBA, 0xA6},
                      {0xBF, '+'},  {0xC0, '+'},  {0xC4, '-'},  {0xC5, '+'},  {0xCD, '-'},
                      {0xCE, '+'},  {0xD9, '+'},  {0xDA, '+'},  {0xDB, 0xA6}, {0xDF, 0xAF},
                      {0xD5, 'i'},  {0x9E, 0xD7}, {0xF2, '='}};
  for (const Row& row : rows) EXPECT_EQ(OemToAnsi(row.oem), row.ansi) << std::hex << int{row.oem};
}

TEST(OemCodePage, OnlyTheCharactersEightFiftyLacksChange) {
  // Everything outside 0x80..0x9F is in both code pages; inside, only the f hook is.
  for (int b = 0; b < 256; ++b) {
    const bool lacking = b >= 0x80 && b <= 0x9F && b != 0x83;
    EXPECT_EQ(SurvivesOemRoundTrip(static_cast<unsigned char>(b)), !lacking) << std::hex << b;
  }
}

}  // namespace
}  // namespace quillarde
