#include "platform/Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/SortKeys.h"

namespace quillarde {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

std::string SortKey(std::string_view value) {
  std::string key;
  AppendSortKey(value, key);
  return key;
}

// Both directions of the comparison and the keys must agree.
void ExpectOrder(const std::string& a, const std::string& b, int expected, const char* name) {
  EXPECT_EQ(Sign(CompareValues(a, b)), expected) << name;
  EXPECT_EQ(Sign(CompareValues(b, a)), -expected) << name;
  EXPECT_EQ(Sign(SortKey(a).compare(SortKey(b))), expected) << name;
}

struct Pair {
  const char* name;
  const char* a;  // UTF-8, converted to Windows-1252
  const char* b;
};

TEST(Collation, OrderedPairsInFrench) {
  const ScopedCollationLocale french("fr_FR");
  const Pair pairs[] = {
      {"empty before space", "", " "},
      {"empty before hyphen alone", "", "-"},
      {"empty before control character", "", "\x01"},
      {"case ignored for order", "Alpha", "beta"},
      {"plain before accented", "e", "é"},
      {"acute before grave", "é", "è"},
      {"upper acute before grave", "É", "è"},
      {"letters before accents", "éa", "eb"},
      {"accent decides when letters equal", "cote", "côte"},
      {"accented before longer", "côte", "coter"},
      {"space before full stop", "co op", "co.op"},
      {"full stop before underscore", "co.op", "co_op"},
      {"underscore before letter", "co_op", "coop"},
      {"space before letters", "a b", "ab"},
      {"symbol before digit", ">", "0"},
      {"punctuation before digit", "a_", "a0"},
      {"digit before letter", "9", "a"},
      {"digits one by one", "10", "9"},
      {"digits one by one in names", "file10", "file9"},
      {"without hyphen first", "coop", "co-op"},
      {"hyphen only breaks ties", "co-op", "coopa"},
      {"space counts where hyphen does not", "co op", "co-op"},
      {"without apostrophe first", "leau", "l'eau"},
      {"apostrophe only breaks ties", "l'eau", "leaux"},
      {"right single quote breaks ties", "leau", "l’eau"},
      {"en dash breaks ties", "coop", "co–op"},
      {"em dash breaks ties", "coop", "co—op"},
      {"soft hyphen breaks ties", "coop", "co\u00ADop"},
      // The soft hyphen is invisible: a word holding one stays beside its plain form.
      {"soft hyphen first among the marks", "co\u00ADop", "co'op"},
      {"soft hyphen before a hyphen", "co\u00ADop", "co-op"},
      {"soft hyphen before a dash", "co\u00ADop", "co–op"},
      {"accents decide before hyphens", "co-op", "coöp"},
      {"one hyphen before two", "co-op", "co--op"},
      {"ligature with its letters", "œuvre", "oeuvres"},
      {"sharp s with its letters", "strasse", "straßez"},
      // Accents weigh from the end of the word, as French dictionaries order them.
      {"French accents: cote, côte", "cote", "côte"},
      {"French accents: côte, coté", "côte", "coté"},
      {"French accents: coté, côté", "coté", "côté"},
      {"French accents: upper case too", "CÔTE", "coté"},
      // Compatibility forms are other values than their plain characters, and come after them.
      {"digit before superscript one", "1", "¹"},
      {"digit before superscript two", "plan2.txt", "plan².txt"},
      {"digit before superscript three", "3", "³"},
      {"a before feminine ordinal", "a", "ª"},
      {"o before masculine ordinal", "No", "Nº"},
      {"space before no-break space", "a b", "a\u00A0b"},
      {"three full stops before ellipsis", "a...", "a…"},
      {"upper case superscript after digit", "PLAN2", "plan²"},
      {"hyphens weigh less than compatibility forms", "plan-2", "plan²"},
      // Only letter case makes two values equal: a ligature and its letters, or a character
      // the collator skips, make another value, next to the plain one and after it.
      {"letters before their ligature", "oeuvre", "œuvre"},
      {"letters before their upper ligature", "OEUVRE", "Œuvre"},
      {"ae before its ligature", "aether", "Æther"},
      {"ss before sharp s", "STRASSE", "straße"},
      {"ligature still next to its letters", "œuvre", "oeuvres"},
      {"a control character the collator skips still counts", "a\x01b", "ab"},
  };
  for (const Pair& p : pairs) ExpectOrder(std::string(p.a), std::string(p.b), -1, p.name);

  // The platform's order of the ASCII punctuation, all before digits.
  const std::string chain = " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>0";
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    const std::string name = "punctuation " + chain.substr(i, 2);
    ExpectOrder("x" + chain.substr(i, 1), "x" + chain.substr(i + 1, 1), -1, name.c_str());
  }
}

TEST(Collation, EqualValuesInFrench) {
  const ScopedCollationLocale french("fr_FR");
  const Pair pairs[] = {
      {"empty", "", ""},
      {"case only", "Alpha", "aLPHA"},
      {"accented case only", "é", "É"},
      {"hyphenated case only", "Co-Op", "cO-oP"},
      {"oe ligature in either case", "Œuvre", "œUVRE"},
      {"accented capitals", "ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸÆŒ", "àâäçéèêëîïôöùûüÿæœ"},
      {"other capitals", "ÁÃÅÌÍÑÒÓÕØÚÝÞÐŠŽ", "áãåìíñòóõøúýþðšž"},
      {"no-break spaces in either case", "Été\u00A0²", "éTÉ\u00A0²"},
      {"ordinals in either case", "Nº 1ª", "nº 1ª"},
  };
  for (const Pair& p : pairs) {
    const std::string a = std::string(p.a);
    const std::string b = std::string(p.b);
    EXPECT_EQ(CompareValues(a, b), 0) << p.name;
    EXPECT_EQ(SortKey(a), SortKey(b)) << p.name;
  }
  // Different marks are different values, even where the rest is equal.
  EXPECT_NE(CompareValues("co-op", "co'op"), 0);
  EXPECT_NE(SortKey("co-op"), SortKey("co'op"));
  EXPECT_NE(CompareValues("co-op", "coo-p"), 0);
}

TEST(Collation, AccentsFromTheStartOutsideFrench) {
  const ScopedCollationLocale english("en_US");
  const char* order[] = {"cote", "coté", "côte", "côté"};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    ExpectOrder(std::string(order[i]), std::string(order[i + 1]), -1, order[i]);
  ExpectOrder("2", std::string("²"), -1, "superscript");
  EXPECT_EQ(CompareValues(std::string("É"), std::string("é")), 0);
}

TEST(Collation, LocaleRulesKeepWordSortTailoring) {
  const ScopedCollationLocale french("fr_FR");
  const std::string oUmlaut = std::string("ö");
  EXPECT_LT(CompareValues(oUmlaut, "z"), 0);
  {
    const ScopedCollationLocale swedish("sv_SE");
    EXPECT_GT(CompareValues(oUmlaut, "z"), 0);  // Swedish puts ö after z
    EXPECT_LT(CompareValues("co.op", "co_op"), 0);
    EXPECT_LT(CompareValues("oe", std::string("œ")), 0);
    EXPECT_LT(CompareValues("coop", "co-op"), 0);
  }
  EXPECT_LT(CompareValues(oUmlaut, "z"), 0);  // back to French
  const ScopedCollationLocale root("");
  EXPECT_LT(CompareValues("co.op", "co_op"), 0);
  EXPECT_LT(CompareValues("10", "9"), 0);
}

// "ae" for æ is a French rule; Danish and Swedish put Æ after Z.
TEST(Collation, LigatureAeFollowsTheLocale) {
  struct Case {
    const char* locale;
    const char* a;
    const char* b;
  };
  const Case cases[] = {
      {"fr_FR", "Æble", "afrique"},
      {"fr_CA", "Æble", "afrique"},
      {"da_DK", "zebra", "Æble"},
      {"da_DK", "zebra", "æble"},
      {"sv_SE", "zebra", "Ærlig"},
  };
  for (const Case& c : cases) {
    const ScopedCollationLocale locale(c.locale);
    ExpectOrder(std::string(c.a), std::string(c.b), -1, c.locale);
  }
}

TEST(Collation, LocaleIdFromEnvironment) {
  struct Case {
    const char* name;
    const char* lcAll;
    const char* lcCollate;
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {
      {"nothing set", nullptr, nullptr, nullptr, ""},
      {"LC_ALL first", "fr_FR.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", "fr_FR"},
      {"empty LC_ALL skipped", "", "de_DE.UTF-8", "en_US", "de_DE"},
      {"LANG last", nullptr, "", "sv_SE.ISO-8859-1", "sv_SE"},
      {"modifier stripped", "fr_FR@euro", nullptr, nullptr, "fr_FR"},
      {"code set and modifier stripped", "fr_BE.UTF-8@euro", nullptr, nullptr, "fr_BE"},
      {"C is root", "C", "fr_FR.UTF-8", nullptr, ""},
      {"C.UTF-8 is root", nullptr, nullptr, "C.UTF-8", ""},
      {"POSIX is root", nullptr, "POSIX", "fr_FR", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CollationLocaleId(c.lcAll, c.lcCollate, c.lang), c.expected) << c.name;
}

// The shared sort keeps values that compare equal in the order they came, a repeated value
// sharing its key included.
TEST(Collation, SortKeysKeepEqualValuesInOrder) {
  const ScopedCollationLocale french("fr_FR");
  const char* values[] = {"b", "B", "ss", "ß", "", "A", "A", "a", "Straße", "STRASSE", "É", "é"};
  SortKeys keys;
  for (std::size_t i = 0; i < std::size(values); ++i) {
    if (i > 0 && std::string(values[i]) == values[i - 1])
      keys.AddSameAsLast();
    else
      keys.Add(std::string(values[i]));
  }
  ASSERT_EQ(keys.size(), std::size(values));
  EXPECT_EQ(keys.Order(), (std::vector<std::uint32_t>{4, 5, 6, 7, 0, 1, 10, 11, 2, 3, 9, 8}));
  EXPECT_FALSE(keys.Equal(2, 3));  // ss and its sharp s are two values
  EXPECT_TRUE(keys.Equal(10, 11));  // É and é
  EXPECT_TRUE(keys.Equal(5, 7));
  EXPECT_FALSE(keys.Equal(0, 2));
  std::vector<std::string> sorted = {"b", "a", "B", "A"};
  SortValues(sorted);
  EXPECT_EQ(sorted, (std::vector<std::string>{"a", "A", "b", "B"}));
}

// Keys looked at where their owner keeps them sort and compare as copied keys do, mixed with
// them in any proportion.
TEST(Collation, KeysLookedAtInPlaceSortLikeCopiedKeys) {
  const ScopedCollationLocale french("fr_FR");
  const std::string pieces[] = {"/", "a", "B", "é", "e", "-", " ", "1", "œ", "oe", "ß", "\u00A0", "日本", "²"};
  std::mt19937 random(11);
  std::vector<std::string> values;
  for (int i = 0; i < 5000; ++i) {
    std::string v = i % 3 == 0 ? "/srv/partage/" : "";
    for (int k = static_cast<int>(random() % 6); k > 0; --k) v += pieces[random() % std::size(pieces)];
    values.push_back(v);
  }
  SortKeys copied;
  for (const std::string& v : values) copied.Add(v);
  const std::vector<std::uint32_t> expected = copied.Order();
  for (const unsigned every : {1u, 2u, 7u}) {
    std::deque<std::string> owned;  // stays in place
    SortKeys mixed;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i % every == 0) {
        owned.emplace_back();
        AppendSortKey(values[i], owned.back());
        mixed.AddKeyView(owned.back());
      } else {
        mixed.Add(values[i]);
      }
    }
    EXPECT_EQ(mixed.Order(), expected) << "every " << every;
    for (std::size_t i = 0; i + 1 < expected.size(); ++i)
      ASSERT_EQ(mixed.Equal(expected[i], expected[i + 1]), copied.Equal(expected[i], expected[i + 1]))
          << values[expected[i]] << " | " << values[expected[i + 1]];
  }
}

// Many values are sorted on threads, in runs apart in memory: the order is the one thread's,
// equal values (letter case, a repeated value) in the order they came.
TEST(Collation, SortOnThreadsGivesTheOrderOfOneThread) {
  const ScopedCollationLocale french("fr_FR");
  const std::string pieces[] = {"/", "a", "A", "é", "É", "e", "-", " ", "1", "œ", "oe", "ß", "\u00A0", "日本", "x"};
  std::mt19937 random(5);
  SortKeys keys;
  std::vector<std::string> values;
  for (int i = 0; i < 100000; ++i) {
    std::string v = i % 4 == 0 ? "/srv/partage/" : i % 4 == 1 ? "/srv/partage/docs/" : "";
    for (int k = static_cast<int>(random() % 5); k > 0; --k) v += pieces[random() % std::size(pieces)];
    values.push_back(v);
    keys.Add(v);
  }
  const std::vector<std::uint32_t> one = keys.Order(1);
  for (const unsigned threads : {2u, 3u, 16u}) EXPECT_EQ(keys.Order(threads), one) << threads << " threads";
  for (std::size_t i = 0; i + 1 < one.size(); i += 97)
    ASSERT_LE(CompareValues(values[one[i]], values[one[i + 1]]), 0) << values[one[i]] << " | " << values[one[i + 1]];
}

TEST(Collation, SortValuesAgreesWithCompareValues) {
  const ScopedCollationLocale french("fr_FR");
  std::vector<std::string> values;
  for (const char* v :
       {"",      "",       "b",      "B",       "a",     "co op",  "co.op",  "co_op", "coop",
        "co-op", "Co-Op",  "coopa",  "l'eau",   "leau",  "file10", "file9",  "10",    "9",
        "œuvre", "oeuvre", "côte",   "cote",    "coter", "e",      "é",      "É",     "è",
        "éa",    "eb",     "straße", "strasse", "-",     "--",     "co--op", "co'op"})
    values.push_back(std::string(v));
  // Generated paths mixing the characters that the rules care about, many under one long
  // shared folder so that the sort has to look deep into the keys.
  const std::string pieces[] = {"/", "a", "B", "é", "È", "-",  "'", " ", "_", ".",  "1",
                                "9", "œ", "oe", "ss", "ß", "~", "+", "ô", "²", "ª", "\u00A0",
                                "A", "º", "o", "2", "z"};
  std::mt19937 random(7);
  for (int i = 0; i < 3000; ++i) {
    std::string v = i % 2 == 0 ? "/home/projets/archives/" : "";
    const int length = static_cast<int>(random() % 8);
    for (int k = 0; k < length; ++k) v += std::string(pieces[random() % std::size(pieces)]);
    values.push_back(v);
  }
  std::shuffle(values.begin(), values.end(), random);
  std::vector<std::string> sorted = values;
  SortValues(sorted);

  ASSERT_EQ(sorted.size(), values.size());
  EXPECT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), values.begin()));
  EXPECT_EQ(sorted[0], "");
  EXPECT_EQ(sorted[1], "");
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
    EXPECT_LE(CompareValues(sorted[i], sorted[i + 1]), 0) << sorted[i] << " | " << sorted[i + 1];
    EXPECT_EQ(Sign(CompareValues(sorted[i], sorted[i + 1])),
              Sign(SortKey(sorted[i]).compare(SortKey(sorted[i + 1]))))
        << sorted[i] << " | " << sorted[i + 1];
  }
}

}  // namespace
}  // namespace quillarde
