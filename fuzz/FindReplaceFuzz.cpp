// Find next, replace and replace all against std::search and a naive replace loop, from any
// selection a text box can hold. The input bytes are Windows-1252 characters, one position
// each, given to the program as its UTF-8 texts.

#include <algorithm>
#include <string>

#include "AwkwardText.h"
#include "FuzzSupport.h"
#include "documents/FindReplace.h"
#include "platform/CodePage.h"

namespace quillarde::fuzz {

namespace {

constexpr std::size_t kNone = std::string::npos;

std::size_t Search(std::string_view text, std::size_t from, std::string_view find) {
  if (from > text.size()) return kNone;
  const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                              find.begin(), find.end());
  return it == text.end() ? kNone : static_cast<std::size_t>(it - text.begin());
}

std::size_t BreaksBefore(std::string_view text, std::size_t position) {
  return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
}

std::string Where(std::string_view text, TextSelection s, std::string_view find) {
  return "text " + Quoted(text) + ", selection " + std::to_string(s.start) + "+" +
         std::to_string(s.length) + ", find " + Quoted(find);
}

}  // namespace

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  const auto seed = [&](unsigned start, unsigned length, std::string_view find,
                        std::string_view replacement, std::string_view text) {
    seeds.push_back(SeedWriter()
                        .Byte(start & 0xFF).Byte(start >> 8)
                        .Byte(length & 0xFF).Byte(length >> 8)
                        .Text(find).Text(replacement).Rest(text).bytes());
  };
  seed(0, 0, "a", "ab", "aaa");
  seed(1, 1, "a", "", "aaa");
  seed(3, 0, "a", "b", "aaa");
  seed(0, 0, "\r\n", "\r\n\r\n", "un\r\ndeux\r\n");
  for (const auto& awkward : testing::AwkwardTexts()) {
    const std::string text = Windows1252OfUtf8(awkward.text);
    seed(0, 0, text.substr(0, 2), "\xE9\xA0", text);
    seed(2, 3, text.substr(text.size() / 2, 1), text.substr(0, 3), text);
  }
  return seeds;
}

void TestOneInput(FuzzInput& input) {
  TextSelection selection;
  selection.start = input.Byte();
  selection.start |= static_cast<std::size_t>(input.Byte()) << 8;
  selection.length = input.Byte();
  selection.length |= static_cast<std::size_t>(input.Byte()) << 8;
  const std::string find = input.Text(64);
  const std::string replacement = input.Text(64);
  std::string text = input.Rest();
  if (text.size() > 8192) text.resize(8192);
  // A text box's selection lies inside its text.
  selection.start = std::min(selection.start, text.size());
  selection.length = std::min(selection.length, text.size() - selection.start);
  const std::string where = Where(text, selection, find);

  // Find next: from the end of the selection.
  {
    const FindResult r = FindNextInText(Utf8OfWindows1252(text), selection, Utf8OfWindows1252(find));
    const std::size_t p = find.empty() ? kNone : Search(text, selection.start + selection.length, find);
    if (find.empty()) {
      FUZZ_CHECK(r.outcome == FindOutcome::Nothing, where);
    } else if (p == kNone) {
      FUZZ_CHECK(r.outcome == FindOutcome::NotFound, where);
      FUZZ_CHECK(r.message == NotFoundMessage(Utf8OfWindows1252(find)), where + ": " + Quoted(r.message));
    } else {
      FUZZ_CHECK(r.outcome == FindOutcome::Found, where);
      FUZZ_CHECK((r.selection == TextSelection{p, find.size()}),
                 where + ": selected " + std::to_string(r.selection.start) + "+" +
                     std::to_string(r.selection.length) + ", not " + std::to_string(p));
      if (CrLfOnly(text))
        FUZZ_CHECK(r.firstLine == BreaksBefore(text, p) && LineAt(Utf8OfWindows1252(text), p) == r.firstLine,
                   where + ": line " + std::to_string(r.firstLine));
    }
  }

  // Replace: from the start of the selection, so that a selected match is the one replaced.
  try {
    const FindResult r = ReplaceNextInText(Utf8OfWindows1252(text), selection, Utf8OfWindows1252(find),
                                           Utf8OfWindows1252(replacement));
    const std::size_t p = find.empty() ? kNone : Search(text, selection.start, find);
    if (find.empty()) {
      FUZZ_CHECK(r.outcome == FindOutcome::Nothing, where);
    } else if (p == kNone) {
      FUZZ_CHECK(r.outcome == FindOutcome::NotFound && r.message == NotFoundMessage(Utf8OfWindows1252(find)), where);
    } else {
      const std::string expected = text.substr(0, p) + replacement + text.substr(p + find.size());
      FUZZ_CHECK(r.outcome == FindOutcome::Found, where);
      FUZZ_CHECK(r.text == Utf8OfWindows1252(expected), where + ": replace gave " + Quoted(r.text));
      FUZZ_CHECK((r.replaced == TextSelection{p, find.size()}), where);
      FUZZ_CHECK((r.selection == TextSelection{p + replacement.size(), 0}), where);
    }
  } catch (const std::exception& e) {
    Fail(__FILE__, __LINE__, "replace failed", where + ": " + e.what());
  }

  // Replace all: a naive loop, left to right, never searching what it inserted.
  {
    std::string expected;
    std::size_t count = 0;
    std::size_t from = 0;
    for (std::size_t p; !find.empty() && (p = Search(text, from, find)) != kNone; from = p + find.size()) {
      expected.append(text, from, p - from);
      expected += replacement;
      ++count;
    }
    expected.append(text, std::min(from, text.size()));
    const ReplaceAllResult r =
        ReplaceAllInText(Utf8OfWindows1252(text), Utf8OfWindows1252(find), Utf8OfWindows1252(replacement));
    FUZZ_CHECK(r.replacements == count, where + ": " + std::to_string(r.replacements) +
                                            " replacements, not " + std::to_string(count));
    FUZZ_CHECK(r.changed == (count > 0), where);
    if (r.changed) FUZZ_CHECK(r.text == Utf8OfWindows1252(expected), where + ": replace all gave " + Quoted(r.text));
    const std::size_t end = r.changed ? expected.size() : text.size();
    FUZZ_CHECK((r.caret == TextSelection{end, 0}), where);
  }
}

}  // namespace quillarde::fuzz
