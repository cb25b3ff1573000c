#include "documents/FileFormats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/OemCodePage.h"
#include "Windows1252.h"

namespace quillarde {
namespace {

using ::quillarde::testing::Cp1252;
using ::quillarde::testing::Cp1252Bytes;

TEST(FileFormats, PlainReadingMakesEveryBreakCrLf) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const Row rows[] = {
      {"empty file", "", ""},
      {"CR LF kept", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"no final break", "a\r\nb", "a\r\nb"},
      {"lone LF", "a\nb\n", "a\r\nb\r\n"},
      {"lone CR", "a\rb", "a\r\nb"},
      {"LF CR is two breaks", "a\n\rb", "a\r\n\r\nb"},
      {"CR CR LF", "a\r\r\nb", "a\r\n\r\nb"},
      {"mixed", "1\r\n2\n3\r4", "1\r\n2\r\n3\r\n4"},
      {"break alone", "\n", "\r\n"},
      {"final lone CR", "a\r", "a\r\n"},
      {"NUL bytes kept", std::string("a\0b\r\n\0", 6), std::string("a\0b\r\n\0", 6)},
      {"NUL with a lone LF", std::string("\0\n\0", 3), std::string("\0\r\n\0", 4)},
      {"every other byte unchanged", Cp1252("\x80\x81\xA0\xE9\xFF\x7F\x01"),
       Cp1252("\x80\x81\xA0\xE9\xFF\x7F\x01")},
  };
  for (const Row& row : rows) EXPECT_EQ(PlainTextOf(row.bytes), row.text) << row.name;
}

TEST(FileFormats, BatchReadingConvertsEachLineAndEndsWithABreak) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const Row rows[] = {
      {"empty file", "", ""},
      {"final break makes no line", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"last line gains its break", "a\r\nb", "a\r\nb\r\n"},
      {"empty line kept", "a\r\n\r\n", "a\r\n\r\n"},
      {"lone LF and CR", "a\nb\rc", "a\r\nb\r\nc\r\n"},
      {"only a break", "\r\n", "\r\n"},
      {"e acute", "caf\x82\r\n", Cp1252("caf\xE9\r\n")},
      {"box drawing", "\xC9\xCD\xBB\r\n\xBA \xBA\n", Cp1252("+-+\r\n\xA6 \xA6\r\n")},
      {"NUL and controls", std::string("\0\x07\x7F", 3), std::string("\0\x07\x7F\r\n", 5)},
  };
  for (const Row& row : rows) EXPECT_EQ(BatchTextOf(row.bytes), row.text) << row.name;
}

TEST(FileFormats, BatchWritingEndsEveryLineWithCrLf) {
  EXPECT_EQ(BatchBytesOf(""), "");
  EXPECT_EQ(BatchBytesOf("a\r\nb"), "a\r\nb\r\n");
  EXPECT_EQ(BatchBytesOf("a\r\nb\r\n"), "a\r\nb\r\n");
  EXPECT_EQ(BatchBytesOf("\r\n"), "\r\n");
  EXPECT_EQ(BatchBytesOf(Cp1252("echo \xE9t\xE9")), "echo \x82t\x82\r\n");
}

TEST(FileFormats, LongLinesConvertWholeBothWays) {
  // Far past the 1024 characters a fixed buffer would hold.
  for (const std::size_t length :
       {std::size_t{1024}, std::size_t{1025}, std::size_t{2000}, std::size_t{100000}}) {
    const std::string windows(length, '\xE9');
    const std::string oem(length, '\x82');
    EXPECT_EQ(WindowsToOemLine(windows), oem) << length;
    EXPECT_EQ(OemToWindowsLine(oem), windows) << length;
    EXPECT_EQ(BatchTextOf(BatchBytesOf(Cp1252(windows) + "\r\nx")), Cp1252(windows) + "\r\nx\r\n")
        << length;
  }
}

TEST(FileFormats, EveryByteConvertedWhereverItStands) {
  // Accented letters among ASCII runs of every length, against the byte-by-byte conversion.
  for (std::size_t run = 0; run < 20; ++run) {
    std::string text;
    for (int b = 0x20; b < 0x100; ++b) {
      text += std::string(run, 'a');
      text += static_cast<char>(b);
    }
    std::string oem, windows;
    for (const char c : text) {
      oem += static_cast<char>(AnsiToOem(static_cast<unsigned char>(c)));
      windows += static_cast<char>(OemToAnsi(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(BatchBytesOf(Cp1252(text)), oem + "\r\n") << run;
    EXPECT_EQ(BatchTextOf(text), Cp1252(windows) + "\r\n") << run;
  }
}

TEST(FileFormats, Utf8WritingKeepsATextsOwnLeadingByteOrderMark) {
  // Reading takes one mark off the front, so a text that begins with U+FEFF is written after one.
  for (const std::string text :
       {"\xEF\xBB\xBF\r\n\xC3\xA9", "\xEF\xBB\xBF", "a\xEF\xBB\xBF", "\xC3\xA9t\xC3\xA9"}) {
    const std::string bytes = DocumentBytesOf(text, DocumentFormat::Utf8);
    EXPECT_EQ(PlainTextOf(bytes, TextEncoding::Utf8), text);
    EXPECT_EQ(PlainTextOf(bytes), text);
  }
  EXPECT_EQ(DocumentBytesOf("a\xEF\xBB\xBF", DocumentFormat::Utf8), "a\xEF\xBB\xBF");
}

TEST(FileFormats, WorkspaceWritingAddsTheHeaderOnly) {
  EXPECT_EQ(WorkspaceBytesOf("a\r\nb"),
            "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\na\r\nb");
  EXPECT_EQ(WorkspaceBytesOf(""), "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\n");
}

TEST(FileFormats, StripHeaderLinesRemovesLeadingBangLinesOnly) {
  struct Row {
    const char* name;
    std::string text;
    std::string stripped;
  };
  const Row rows[] = {
      {"workspace header", "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\nrun\r\n!x",
       "run\r\n!x"},
      {"every line a header", "!a\r\n!b\r\n", ""},
      {"only line without break", "!a", ""},
      {"empty line stops", "!a\r\n\r\n!b", "\r\n!b"},
      {"space before bang stops", "!a\r\n !b", " !b"},
      {"no header", "a\r\n!b", "a\r\n!b"},
      {"empty text", "", ""},
      {"bang alone", "!\r\nx", "x"},
  };
  for (const Row& row : rows) EXPECT_EQ(StripHeaderLines(row.text), row.stripped) << row.name;
}

TEST(FileFormats, LossyCharactersNamedWithTheirFirstLine) {
  const std::string text =
      std::string("caf\xC3\xA9 ¹²³ ª º\r\nprix 5 €\r\n\r\nŒuvre, cœur et € encore\r\n“fin”");
  const std::vector<LossyCharacter> lossy = OemLossyCharacters(text);
  ASSERT_EQ(lossy.size(), 5u);
  EXPECT_EQ(lossy[0].character, U'€');  // €
  EXPECT_EQ(lossy[0].becomes, '?');
  EXPECT_EQ(lossy[0].line, 2u);
  EXPECT_EQ(lossy[1].character, U'Œ');  // Œ
  EXPECT_EQ(lossy[1].becomes, 'O');
  EXPECT_EQ(lossy[1].line, 4u);
  EXPECT_EQ(lossy[2].character, U'œ');  // œ
  EXPECT_EQ(lossy[2].line, 4u);
  EXPECT_EQ(lossy[3].character, U'“');
  EXPECT_EQ(lossy[3].line, 5u);
  EXPECT_EQ(lossy[4].character, U'”');
  EXPECT_TRUE(OemLossyCharacters(std::string("é è à ç ô ¹²³ ª º \xC2\xA0 ÿ ƒ")).empty());

  EXPECT_EQ(std::string(OemLossQuestion({{U'€', '?', 2}, {U'•', 0x07, 7}})),
            "Ces caractères n'existent pas dans la page de codes DOS et seront changés dans le "
            "fichier (entre parenthèses, la première ligne où chacun apparaît) :\r\n"
            "« € » devient « ? » (ligne 2)\r\n"
            "« • » devient le caractère de code hexadécimal 07 (ligne 7)\r\n"
            "Désirez-vous continuer ?");
  // One character, however often it comes: the singular.
  EXPECT_EQ(std::string(OemLossQuestion({{U'€', '?', 2}})),
            "Ce caractère n'existe pas dans la page de codes DOS et sera changé dans le "
            "fichier (entre parenthèses, la première ligne où il apparaît) :\r\n"
            "« € » devient « ? » (ligne 2)\r\n"
            "Désirez-vous continuer ?");
}

// What Windows-1252 itself lacks: in every code page file, the same question names it.
TEST(FileFormats, CharactersOutsideWindows1252AreLossyInEveryCodePage) {
  const std::string text = "echo 日本\r\necho Ω ő\r\nrem é œ € 😀";
  const std::vector<LossyCharacter> plain = Windows1252LossyCharacters(text);
  ASSERT_EQ(plain.size(), 5u);
  EXPECT_EQ(plain[0].character, U'日');
  EXPECT_EQ(plain[0].becomes, U'?');
  EXPECT_EQ(plain[0].line, 1u);
  EXPECT_EQ(plain[2].character, U'Ω');
  EXPECT_EQ(plain[3].line, 2u);
  EXPECT_EQ(plain[4].character, U'😀');
  EXPECT_EQ(plain[4].line, 3u);
  // The DOS code page adds œ and €, in the order they first appear.
  const std::vector<LossyCharacter> batch = OemLossyCharacters(text);
  ASSERT_EQ(batch.size(), 7u);
  EXPECT_EQ(batch[4].character, U'œ');
  EXPECT_EQ(batch[5].character, U'€');
  EXPECT_EQ(batch[6].character, U'😀');
  EXPECT_EQ(Windows1252LossQuestion(plain),
            "Ces caractères n'existent pas dans la page de codes Windows-1252 et seront changés dans "
            "le fichier (entre parenthèses, la première ligne où chacun apparaît) :\r\n"
            "« 日 » devient « ? » (ligne 1)\r\n"
            "« 本 » devient « ? » (ligne 1)\r\n"
            "« Ω » devient « ? » (ligne 2)\r\n"
            "« ő » devient « ? » (ligne 2)\r\n"
            "« 😀 » devient « ? » (ligne 3)\r\n"
            "Désirez-vous continuer ?");
  // A combining accent alone is named by its code; after a letter it goes into it.
  EXPECT_EQ(Windows1252LossyCharacters("e\u0301te\u0301").size(), 0u);
  const auto mark = Windows1252LossyCharacters("x\r\n\u0301");
  ASSERT_EQ(mark.size(), 1u);
  EXPECT_NE(Windows1252LossQuestion(mark).find("le caractère de code hexadécimal 0301 devient « ? » (ligne 2)"),
            std::string::npos);
  EXPECT_TRUE(Windows1252LossyCharacters("é è à ç ô ¹²³ ª º \u00A0 ÿ ƒ € œ “”").empty());
}

TEST(FileFormats, LossyCharacterFoundAtAnyPlaceInALongText) {
  for (std::size_t before = 0; before < 40; ++before) {
    for (std::size_t after = 0; after < 10; ++after) {
      std::string text;
      for (std::size_t i = 0; i < before; ++i) text += i % 5 == 4 ? "\r\n" : "x";
      text += Cp1252("\x9C");
      text += std::string(after, 'y');
      const std::vector<LossyCharacter> lossy = OemLossyCharacters(text);
      ASSERT_EQ(lossy.size(), 1u) << before << " " << after;
      EXPECT_EQ(lossy[0].line, 1 + before / 5) << before << " " << after;
    }
  }
  EXPECT_TRUE(OemLossyCharacters(std::string(1000, 'a') + Cp1252("\xE9\xE8")).empty());
}

TEST(FileFormats, LossQuestionStaysShortForManyCharacters) {
  std::string text;
  for (int c = 0x80; c <= 0x9F; ++c) text += static_cast<char>(c);
  text = Cp1252(text);
  const std::vector<LossyCharacter> lossy = OemLossyCharacters(text);
  EXPECT_EQ(lossy.size(), 31u);
  const std::string question = std::string(OemLossQuestion(lossy));
  EXPECT_NE(question.find("\r\net 19 autres caractères\r\nDésirez-vous continuer ?"),
            std::string::npos)
      << question;
}

// A list is looked at where it was read when plain reading would give its bytes back: exactly
// then, whatever the encoding asked for; CRs and LFs anywhere in the words the bytes are
// looked at in.
TEST(FileFormats, PlainTextIsItsBytesExactlyWhenReadingChangesNothing) {
  std::vector<std::string> texts = {"",
                                    "a\r\nb",
                                    "a\r\nb\r\n",
                                    "\r\n",
                                    "a\nb",
                                    "a\rb",
                                    "a\r",
                                    "\n",
                                    "\r",
                                    "\n\r",
                                    "a\r\r\n",
                                    "\xEF\xBB\xBF"
                                    "a\r\n",
                                    "P\xC3\xA8re\r\n",
                                    "P\xE8re\r\n",
                                    "\xC3\xA8\xE8",
                                    "\u65E5\u672C\r\n\u00A0"};
  // A break, a lone CR or a lone LF at every place of a 16-byte stretch; a lone CR and a lone
  // LF as many as the CRs and LFs of breaks.
  for (std::size_t at = 0; at < 17; ++at) {
    for (const char* cut : {"\r\n", "\r", "\n", "\n\r", "\r\n\r\n", "\r\r\n"}) {
      std::string text(17, 'x');
      text.insert(at, cut);
      texts.push_back(text);
    }
    std::string apart(17, 'x');
    apart.insert(at, "\r");
    apart.insert(std::min(at + 5, apart.size()), "\n");
    texts.push_back(apart);
  }
  for (const std::string& text : texts)
    for (const std::optional<TextEncoding> forced :
         {std::optional<TextEncoding>(), std::optional(TextEncoding::Utf8),
          std::optional(TextEncoding::Windows1252)}) {
      const std::string read = ScriptTextOf(text, DocumentFormat::Plain, forced);
      // Its breaks are CR LF when each CR is one's start and each LF one's end.
      bool crLfOnly = true;
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) crLfOnly = false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crLfOnly = false;
      }
      EXPECT_EQ(PlainTextIsItsBytes(text, forced), read == text && crLfOnly)
          << ::testing::PrintToString(text) << " " << (forced ? static_cast<int>(*forced) : -1);
      if (!crLfOnly) {
        EXPECT_NE(read, text) << ::testing::PrintToString(text);
      }
    }
}

}  // namespace
}  // namespace quillarde
