// The two kinds of filter the list builder applies to names from any file system: search
// patterns (the file filter, matched by the directory listing) against a glob of their own, and
// folder filters (cut at ";", each piece wrapped into a mask and compared with the folder part
// of a path) against a split of their own and the reference mask matcher. The input bytes are
// Windows-1252 characters, given to the program as its UTF-8 texts.

#include <optional>
#include <string>
#include <vector>

#include "AwkwardText.h"
#include "FuzzSupport.h"
#include "ReferenceCase.h"
#include "ReferenceMask.h"
#include "common/PathStyle.h"
#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "values/FolderFilter.h"
#include "values/Mask.h"

namespace quillarde::fuzz {

namespace {

// "*" any run, "?" one character, letters without regard to case, every other character itself.
class Glob {
 public:
  Glob(std::string_view pattern, std::string_view name)
      : pattern_(pattern), name_(name), tried_((pattern.size() + 1) * (name.size() + 1), false) {}

  bool Match(std::size_t p = 0, std::size_t n = 0) {
    const std::size_t key = p * (name_.size() + 1) + n;
    if (tried_[key]) return false;
    tried_[key] = true;
    if (p == pattern_.size()) return n == name_.size();
    if (pattern_[p] == '*') return Match(p + 1, n) || (n < name_.size() && Match(p, n + 1));
    return n < name_.size() && (pattern_[p] == '?' || reference::SameLetter(pattern_[p], name_[n])) &&
           Match(p + 1, n + 1);
  }

 private:
  std::string_view pattern_;
  std::string_view name_;
  std::vector<bool> tried_;
};

bool SearchPatternMatches(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return false;
  if (pattern == "*.*") return true;
  if (Glob(pattern, name).Match()) return true;
  // A final ".*" may also meet the end of the name.
  return pattern.ends_with(".*") && Glob(pattern.substr(0, pattern.size() - 2), name).Match();
}

std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> pieces;
  if (text.find(';') == std::string_view::npos) return {std::string(text)};
  while (!text.empty()) {
    const std::size_t semicolon = text.find(';');
    pieces.emplace_back(text.substr(0, semicolon));
    text = semicolon == std::string_view::npos ? std::string_view{} : text.substr(semicolon + 1);
  }
  return pieces;
}

// Selected, not selected, or the mask fails (nothing).
using Verdict = std::optional<bool>;

Verdict FolderSelected(const std::vector<std::string>& pieces, std::string_view path) {
  for (const auto& piece : pieces) {
    const auto m = reference::MatchesMask("*\\" + piece + "\\*", std::string(path) + "\\");
    if (!m) return std::nullopt;
    if (*m) return true;
  }
  return false;
}

Verdict FileSelected(const std::vector<std::string>& pieces, std::string_view path) {
  const std::size_t cut = path.find_last_of("\\:");
  const std::string folder(cut == std::string_view::npos ? std::string_view{} : path.substr(0, cut + 1));
  for (const auto& piece : pieces) {
    const auto m = reference::MatchesMask("*\\" + piece + "\\*", folder);
    if (!m) return std::nullopt;
    if (*m) return true;
    if (folder.size() == 3) {
      const auto root = reference::MatchesMask(piece + "\\*", folder);
      if (!root) return std::nullopt;
      if (*root) return true;
    }
  }
  return false;
}

template <class Selected>
Verdict Run(Selected&& selected) {
  try {
    return selected();
  } catch (const EMaskException&) {
    return std::nullopt;
  }
}

std::string Said(Verdict v) { return !v ? "a mask failure" : *v ? "selected" : "not selected"; }

}  // namespace

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  const auto seed = [&](std::string_view pattern, std::string_view filter, std::string_view path) {
    seeds.push_back(SeedWriter().Text(pattern).Text(filter).Rest(path).bytes());
  };
  seed("*.txt", "Projets", "C:\\Projets\\2020\\liste.txt");
  seed("x.*", ";", "\\\\serveur\\partage\\x");
  seed("[a].?", "a;b;", "C:\\a\\[a].b");
  seed("*.*", "*", "C:\\fichier");
  seed("\xC9T\xC9*", " a;[x", "D:\\\xE9t\xE9\\\xE9t\xE9.doc");
  seed("*a*b*c*?", "Projets\\2020", "C:\\Projets\\2020\\abc");
  for (const auto& awkward : testing::AwkwardTexts()) {
    const std::string text = Windows1252OfUtf8(awkward.text);
    if (text.size() < 80)
      seed("*" + text.substr(0, 3) + "*", text.substr(0, 4), "C:\\" + text + "\\" + text);
  }
  return seeds;
}

void TestOneInput(FuzzInput& input) {
  const std::string pattern = input.Text(40);
  const std::string filter = input.Text(60);
  std::string path = input.Rest();
  if (path.size() > 200) path.resize(200);

  // The file name is the path's last part, as the listing gives it.
  const std::size_t slash = path.find_last_of("\\:");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const bool matched = MatchesSearchPattern(Utf8OfWindows1252(pattern), Utf8OfWindows1252(name));
  FUZZ_CHECK(matched == SearchPatternMatches(pattern, name),
             "pattern " + Quoted(pattern) + (matched ? " matches " : " does not match ") + Quoted(name));

  const std::vector<std::string> pieces = Split(filter);
  std::vector<std::string> texts;
  for (const auto& piece : pieces) texts.push_back(Utf8OfWindows1252(piece));
  FUZZ_CHECK(SplitFolderFilter(Utf8OfWindows1252(filter)) == texts,
             "the folder filter " + Quoted(filter) + " was cut wrong");
  const std::string where = "folder filter " + Quoted(filter) + " and path " + Quoted(path);
  const Verdict folder =
      Run([&] { return FolderEntrySelected(texts, Utf8OfWindows1252(path), PathStyle::Windows()); });
  FUZZ_CHECK(folder == FolderSelected(pieces, path),
             where + ": the folder entry is " + Said(folder) + ", not " + Said(FolderSelected(pieces, path)));
  const Verdict file =
      Run([&] { return FileEntrySelected(texts, Utf8OfWindows1252(path), PathStyle::Windows()); });
  FUZZ_CHECK(file == FileSelected(pieces, path),
             where + ": the file entry is " + Said(file) + ", not " + Said(FileSelected(pieces, path)));
}

}  // namespace quillarde::fuzz
