// Value comparison in three locales: a strict weak order (irreflexive, antisymmetric,
// transitive, equality only for values whose letters fold alike, the empty value first), sort
// keys whose byte order is the comparison's, and sorts that follow it stably.

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "AwkwardText.h"
#include "FuzzSupport.h"
#include "platform/CaseMapping.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "platform/SortKeys.h"

namespace quillarde::fuzz {

namespace {

const char* const kLocales[] = {"fr_FR", "en_US", "sv_SE"};

int Sign(int v) { return (v > 0) - (v < 0); }
int Sign(std::string_view a, std::string_view b) { return Sign(a.compare(b)); }

std::string SortKey(std::string_view value) {
  std::string key;
  AppendSortKey(value, key);
  return key;
}

// Pinning a locale rebuilds the collator: keep the pin while inputs ask for the same one. The
// last pin is never ended: at exit the collator's own statics may already be gone.
void UseLocale(const char* id) {
  static ScopedCollationLocale* pinned = nullptr;
  static const char* current = nullptr;
  if (current == id) return;
  delete pinned;
  pinned = new ScopedCollationLocale(id);
  current = id;
}

}  // namespace

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  const auto& table = testing::AwkwardTexts();
  const std::vector<std::string> triples[] = {
      {"cote", "c\xF4te", "cot\xE9"}, {"\x9C" "uvre", "oeuvre", "OEUVRE"},
      {"plan\xB2", "plan2", "PLAN\xB2"}, {"a-b", "ab", "a'b"}, {"", " ", "\xA0"},
      {"\xE9" "cole", "\xC9" "COLE", "ecole"}, {"stra\xDF" "e", "strasse", "STRASSE"},
      {"10", "9", "1\xA0" "0"}, {"\xE5r", "ar", "zr"}};
  for (unsigned locale = 0; locale < 3; ++locale) {
    for (const auto& t : triples)
      seeds.push_back(SeedWriter().Byte(locale).Text(t[0]).Text(t[1]).Rest(t[2]).bytes());
    for (std::size_t i = 0; i + 2 < table.size(); ++i)
      if (table[i].text.size() < 200)
        seeds.push_back(SeedWriter().Byte(locale).Text(table[i].text).Text(table[i + 1].text)
                            .Rest(UpperText(table[i].text)).bytes());
  }
  return seeds;
}

void TestOneInput(FuzzInput& input) {
  const char* locale = kLocales[input.Byte() % 3];
  std::vector<std::string> values;
  // Texts are UTF-8; a byte that is not becomes U+FFFD, as in a name read from the disk.
  values.push_back(ValidUtf8(input.Text(100)));
  values.push_back(ValidUtf8(input.Text(100)));
  values.push_back(ValidUtf8(input.Rest().substr(0, 100)));
  values.push_back(UpperText(values[0]));
  UseLocale(locale);
  const std::size_t n = values.size();
  const auto name = [&](std::size_t i) { return Quoted(values[i]); };
  const std::string in = std::string(" in ") + locale;

  std::vector<std::vector<int>> order(n, std::vector<int>(n));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) order[i][j] = Sign(CompareValues(values[i], values[j]));

  std::vector<std::string> keys;
  for (const auto& v : values) keys.push_back(SortKey(v));
  for (std::size_t i = 0; i < n; ++i) {
    FUZZ_CHECK(order[i][i] == 0, name(i) + " is not equal to itself" + in);
    std::string appended = "prefix";
    AppendSortKey(values[i], appended);
    FUZZ_CHECK(appended == "prefix" + keys[i], "AppendSortKey of " + name(i) + in);
    if (!values[i].empty())
      FUZZ_CHECK(CompareValues("", values[i]) < 0, "the empty value after " + name(i) + in);
    for (std::size_t j = 0; j < n; ++j) {
      FUZZ_CHECK(order[i][j] == -order[j][i], name(i) + " and " + name(j) + " both ways" + in);
      const bool sameLetters = FoldedText(values[i]).folded() == FoldedText(values[j]).folded();
      FUZZ_CHECK((order[i][j] == 0) == sameLetters,
                 name(i) + (sameLetters ? " differs from " : " equals ") + name(j) + in);
      FUZZ_CHECK(Sign(keys[i], keys[j]) == order[i][j],
                 "the sort keys of " + name(i) + " and " + name(j) + " say " +
                     std::to_string(Sign(keys[i], keys[j])) + ", the comparison " +
                     std::to_string(order[i][j]) + in);
      for (std::size_t k = 0; k < n; ++k)
        if (order[i][j] <= 0 && order[j][k] <= 0)
          FUZZ_CHECK(order[i][k] <= 0 && (order[i][k] == 0) == (order[i][j] == 0 && order[j][k] == 0),
                     name(i) + " <= " + name(j) + " <= " + name(k) + " but not " + name(i) +
                         " <= " + name(k) + in);
    }
  }

  // The sorts: stable, ascending by the comparison.
  std::vector<std::size_t> expected(n);
  std::iota(expected.begin(), expected.end(), 0);
  std::stable_sort(expected.begin(), expected.end(),
                   [&](std::size_t a, std::size_t b) { return order[a][b] < 0; });
  SortKeys sortKeys;
  for (const auto& v : values) sortKeys.Add(v);
  const std::vector<std::uint32_t> sorted = sortKeys.Order();
  FUZZ_CHECK(std::equal(sorted.begin(), sorted.end(), expected.begin(), expected.end()),
             "SortKeys order of " + name(0) + " " + name(1) + " " + name(2) + in);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      FUZZ_CHECK(sortKeys.Equal(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j)) ==
                     (order[i][j] == 0),
                 "SortKeys equality of " + name(i) + " and " + name(j) + in);
  std::vector<std::string> byValue = values;
  SortValues(byValue);
  for (std::size_t i = 0; i < n; ++i)
    FUZZ_CHECK(byValue[i] == values[expected[i]], "SortValues place " + std::to_string(i) + in);
}

}  // namespace quillarde::fuzz
