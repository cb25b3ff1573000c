// The version block: the executable's own, and the lookup of the file version in others.

#include <gtest/gtest.h>

#include <vector>

#include "platform/VersionInfo.h"
#include "support/FixedVersions.h"

using namespace quillarde;

namespace {

VersionDescription WithTranslation(std::uint16_t language, std::uint16_t codePage,
                                   std::vector<VersionStringTable> tables) {
  VersionDescription d;
  d.fileVersion = {1, 2, 3, 4};
  d.productVersion = {5, 6, 7, 8};
  d.stringTables = std::move(tables);
  d.translations = {{language, codePage}};
  return d;
}

std::string TextOf(const VersionValue& value) {
  std::string text;
  for (std::size_t i = 0; i + 1 < value.bytes.size() && value.bytes[i] != 0; i += 2)
    text.push_back(static_cast<char>(value.bytes[i]));
  return text;
}

}  // namespace

TEST(VersionInfo, ExecutableBlockCarriesTheProjectVersion) {
  const VersionBlock block = ExecutableVersionBlock();
  EXPECT_EQ(FileVersionText(block), "4.2.0.0");
  EXPECT_EQ(ExecutableFileVersion(), "4.2.0.0");

  const std::optional<FixedVersions> fixed = ReadFixedVersions(block);
  ASSERT_TRUE(fixed.has_value());
  EXPECT_EQ(fixed->file, (std::array<std::uint16_t, 4>{4, 2, 0, 0}));
  EXPECT_EQ(fixed->product, (std::array<std::uint16_t, 4>{4, 2, 0, 0}));

  const std::optional<VersionValue> translation =
      QueryVersionValue(block, "VarFileInfo\\Translation");
  ASSERT_TRUE(translation.has_value());
  EXPECT_EQ(std::vector<std::uint8_t>(translation->bytes.begin(), translation->bytes.end()),
            (std::vector<std::uint8_t>{0x0C, 0x0C, 0xE4, 0x04}));
  EXPECT_FALSE(translation->text);

  const std::optional<VersionValue> product =
      QueryVersionValue(block, "StringFileInfo\\0C0C04E4\\ProductVersion");
  ASSERT_TRUE(product.has_value());
  EXPECT_TRUE(product->text);
  EXPECT_EQ(TextOf(*product), "1.0.0.0");
  // A leading backslash and the letter case of the keys make no difference.
  ASSERT_TRUE(QueryVersionValue(block, "\\stringfileinfo\\0c0c04e4\\FILEVERSION").has_value());
  EXPECT_EQ(TextOf(*QueryVersionValue(block, "\\stringfileinfo\\0c0c04e4\\FILEVERSION")),
            "4.2.0.0");
}

TEST(VersionInfo, FileVersionLookupOverBlocks) {
  struct Case {
    const char* name;
    VersionDescription description;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"FrenchCanada1252", WithTranslation(0x0C0C, 0x04E4, {{"0C0C04E4", {{"FileVersion", "4.2.0.0"}}}}),
       "4.2.0.0"},
      {"EnglishUnicode", WithTranslation(0x0409, 0x04B0, {{"040904B0", {{"FileVersion", "7.0"}}}}),
       "7.0"},
      // The key puts the language first and the code page second, each byte in two digits.
      {"CodePageBeforeLanguageIsNotTheKey",
       WithTranslation(0x0409, 0x04B0, {{"04B00409", {{"FileVersion", "7.0"}}}}), "(Inconnue)"},
      {"SmallNumbersKeepTheirLeadingZeros",
       WithTranslation(0x0007, 0x0001, {{"00070001", {{"FileVersion", "0.1"}}}}), "0.1"},
      {"OtherTableOnly", WithTranslation(0x0409, 0x04B0, {{"0C0C04E4", {{"FileVersion", "4.2"}}}}),
       "(Inconnue)"},
      {"NoFileVersionString",
       WithTranslation(0x0C0C, 0x04E4, {{"0C0C04E4", {{"ProductVersion", "1.0.0.0"}}}}),
       "(Inconnue)"},
      {"NoStringTable", WithTranslation(0x0C0C, 0x04E4, {}), "(Inconnue)"},
      {"NoTranslationEntry",
       [] {
         VersionDescription d =
             WithTranslation(0x0C0C, 0x04E4, {{"0C0C04E4", {{"FileVersion", "4.2.0.0"}}}});
         d.translations.clear();
         return d;
       }(),
       "(Inconnue)"},
      {"FirstTranslationWins",
       [] {
         VersionDescription d = WithTranslation(
             0x0409, 0x04B0,
             {{"0C0C04E4", {{"FileVersion", "fr"}}}, {"040904B0", {{"FileVersion", "en"}}}});
         d.translations.push_back({0x0C0C, 0x04E4});
         return d;
       }(),
       "en"},
      {"EmptyString", WithTranslation(0x0C0C, 0x04E4, {{"0C0C04E4", {{"FileVersion", ""}}}}), ""},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> block = BuildVersionBlock(c.description);
    EXPECT_EQ(FileVersionText(block), c.expected) << c.name;
  }
}

TEST(VersionInfo, DamagedBlocksReadAsUnknown) {
  EXPECT_EQ(FileVersionText({}), "(Inconnue)");
  const VersionBlock own = ExecutableVersionBlock();
  const std::vector<std::uint8_t> whole(own.begin(), own.end());
  // Cut anywhere: the root node claims more bytes than there are.
  for (std::size_t size = 0; size < whole.size(); ++size)
    EXPECT_EQ(FileVersionText(VersionBlock(whole.data(), size)), "(Inconnue)") << size;
  // Any one byte damaged: the reader stays within the block (the sanitizer build checks it);
  // the text it finds is at most the stored one.
  for (std::size_t at = 0; at < whole.size(); ++at) {
    for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x03}}) {
      std::vector<std::uint8_t> damaged = whole;
      damaged[at] = value;
      const std::string text = FileVersionText(damaged);
      (void)ReadFixedVersions(damaged);
      EXPECT_LE(text.size(), std::string("(Inconnue)").size()) << at;
    }
  }
  // Not a version block at all.
  std::vector<std::uint8_t> other = whole;
  other[6] = 'X';
  EXPECT_EQ(FileVersionText(other), "(Inconnue)");
}
