// The placeholder's replacement against a naive one: at each position of the base script,
// compare the placeholder's length of characters folded by a letter-case table of its own;
// replace and jump past, or copy one character. The case mapping itself against that table,
// and the appending of a copy to the final script. The input bytes are Windows-1252 characters,
// given to the program as its UTF-8 texts.

#include <string>

#include "AwkwardText.h"
#include "FuzzSupport.h"
#include "ReferenceCase.h"
#include "generation/GenerationEngine.h"
#include "platform/CaseMapping.h"
#include "platform/CodePage.h"

namespace quillarde::fuzz {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!reference::SameLetter(a[i], b[i])) return false;
  return true;
}

}  // namespace

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  const auto seed = [&](std::string_view placeholder, std::string_view value, std::string_view base) {
    seeds.push_back(SeedWriter().Text(placeholder).Text(value).Rest(base).bytes());
  };
  seed("NOMREP", "Alpha", "md D:\\copie\\NomRep\r\ncopy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREP");
  seed("\xC9T\xC9S", "hiver", "\xE9t\xE9s \xC9t\xE9s \xE9T\xC9S");
  seed("\x9C" "UVR", "x", "\x8C" "uvre \x9C" "uvre");
  seed("aaaa", "aa", "aaaaaaaaa");
  seed("xxxx", "", "xxxxXXXX\r\n");
  for (const auto& awkward : testing::AwkwardTexts()) {
    const std::string bytes = Windows1252OfUtf8(awkward.text);
    seed(bytes.substr(0, 4), Windows1252OfUtf8(UpperText(Utf8OfWindows1252(bytes.substr(0, 6)))), bytes);
  }
  return seeds;
}

void TestOneInput(FuzzInput& input) {
  const std::string placeholder = input.Text(32);
  const std::string value = input.Text(64);
  std::string base = input.Rest();
  if (base.size() > 8192) base.resize(8192);
  const std::string where = "placeholder " + Quoted(placeholder) + ", value " + Quoted(value) +
                            ", base " + Quoted(base);

  // The case mapping: one character for one, the same letter whatever its case.
  const std::string upper = Windows1252OfUtf8(UpperText(Utf8OfWindows1252(base)));
  const std::string lower = Windows1252OfUtf8(LowerText(Utf8OfWindows1252(base)));
  FUZZ_CHECK(upper.size() == base.size() && lower.size() == base.size(), Quoted(base));
  for (std::size_t i = 0; i < base.size(); ++i) {
    const auto c = static_cast<unsigned char>(base[i]);
    const char32_t u = UnicodeOf(c);
    FUZZ_CHECK(static_cast<unsigned char>(lower[i]) == reference::Fold(c) &&
                   LowerChar(u) == UnicodeOf(reference::Fold(c)),
               "small letter of " + Quoted(base.substr(i, 1)) + ": " + Quoted(lower.substr(i, 1)));
    FUZZ_CHECK(reference::Fold(static_cast<unsigned char>(upper[i])) == reference::Fold(c) &&
                   UpperChar(u) == UnicodeOf(static_cast<unsigned char>(upper[i])),
               "capital of " + Quoted(base.substr(i, 1)) + ": " + Quoted(upper.substr(i, 1)));
  }

  std::string expected;
  std::size_t count = 0;
  for (std::size_t i = 0; i < base.size();) {
    if (!placeholder.empty() && SameLetters(std::string_view(base).substr(i, placeholder.size()), placeholder)) {
      expected += value;
      i += placeholder.size();
      ++count;
    } else {
      expected += base[i++];
    }
  }
  const std::string copy =
      MakeCopy(Utf8OfWindows1252(base), Utf8OfWindows1252(placeholder), Utf8OfWindows1252(value));
  FUZZ_CHECK(copy == Utf8OfWindows1252(expected),
             where + ": the copy is " + Quoted(copy) + ", not " + Quoted(Utf8OfWindows1252(expected)));
  const std::size_t occurrences = CountOccurrences(Utf8OfWindows1252(base), Utf8OfWindows1252(placeholder));
  FUZZ_CHECK(occurrences == count,
             where + ": " + std::to_string(occurrences) + " occurrences, not " + std::to_string(count));

  // Appending: after a final break (or into nothing) the copy and a break, else a break first.
  if (CrLfOnly(base)) {
    const std::string text = Utf8OfWindows1252(base);
    std::string appended = text;
    AppendLine(appended, copy);
    const std::string reference = text.empty() || text.ends_with("\r\n")
                                      ? text + copy + "\r\n"
                                      : text + "\r\n" + copy;
    FUZZ_CHECK(appended == reference, where + ": appended " + Quoted(appended));
  }
}

}  // namespace quillarde::fuzz
