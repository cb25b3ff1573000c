// The value preview: the flags of each value, the totals, and the check that would stop a run.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generation/ValuePreview.h"
#include "platform/CaseMapping.h"
#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"

namespace quillarde {
namespace {

std::string T(std::string_view utf8) { return std::string(utf8); }

ValuePreviewRequest ListRequest(std::string base, std::string list,
                                ValueProtection protection = ValueProtection::None) {
  ValuePreviewRequest r;
  r.generation.listMode = true;
  r.generation.placeholder = "NOMREP";
  r.generation.baseScript = std::move(base);
  r.generation.valueList = std::move(list);
  r.generation.protection = protection;
  return r;
}

class Folders final : public ValueSource {
 public:
  explicit Folders(std::vector<std::string> names) : names_(std::move(names)) {}
  void Collect(std::vector<std::string>& values) override { values = names_; }

 private:
  std::vector<std::string> names_;
};

std::uint32_t Flags(std::initializer_list<ValueFlag> flags) {
  std::uint32_t bits = 0;
  for (const ValueFlag f : flags) bits |= 1U << static_cast<unsigned>(f);
  return bits;
}

using F = ValueFlag;

TEST(ValuePreview, FlagsOfEachValue) {
  const struct {
    const char* name;
    ValueProtection protection;
    PreviewEncoding encoding;
    std::string value;
    std::uint32_t flags;
    std::vector<std::string> written;
  } rows[] = {
      {"plain", ValueProtection::None, PreviewEncoding::Windows1252, "Alpha", 0, {"Alpha"}},
      {"empty", ValueProtection::None, PreviewEncoding::Windows1252, "", Flags({F::Empty}), {""}},
      {"spaces", ValueProtection::None, PreviewEncoding::Windows1252, " a", Flags({F::Spaces}), {" a"}},
      {"trailing no-break space", ValueProtection::None, PreviewEncoding::Windows1252, T("a\xC2\xA0"),
       Flags({F::Spaces}), {T("a\xC2\xA0")}},
      {"option-like", ValueProtection::Shell, PreviewEncoding::Windows1252, "--help", Flags({F::LeadingDash}),
       {"--help"}},
      {"lost in the DOS code page", ValueProtection::None, PreviewEncoding::DosCodePage, T("œuvre²"),
       Flags({F::Lost}), {T("œuvre²")}},
      {"kept in Windows-1252", ValueProtection::None, PreviewEncoding::Windows1252, T("œuvre²"), 0, {T("œuvre²")}},
      {"no protection, no special", ValueProtection::None, PreviewEncoding::Windows1252, "R&D", 0, {"R&D"}},
      {"batch handles % and &", ValueProtection::Batch, PreviewEncoding::DosCodePage, "50% R&D",
       Flags({F::Special, F::Changed}), {"50%% R^&D", "50%% R&D"}},
      {"batch cannot handle a quote", ValueProtection::Batch, PreviewEncoding::DosCodePage, "say \"50%\"",
       Flags({F::Unsafe}), {"say \"50%\""}},
      {"sh quotes", ValueProtection::Shell, PreviewEncoding::Windows1252, "it's",
       Flags({F::Special, F::Changed}), {"'it'\\''s'", "it's"}},
      {"not valid text", ValueProtection::None, PreviewEncoding::Utf8, "caf\uFFFD", Flags({F::Lost}),
       {"caf\uFFFD"}},
      {"not valid text in Windows-1252", ValueProtection::None, PreviewEncoding::Windows1252, "caf\uFFFD",
       Flags({F::Lost}), {"caf\uFFFD"}},
      {"outside Windows-1252", ValueProtection::None, PreviewEncoding::Windows1252, "日本", Flags({F::Lost}),
       {"日本"}},
      {"kept in UTF-8", ValueProtection::None, PreviewEncoding::Utf8, "日本 œ²", 0, {"日本 œ²"}},
      {"sh leaves a plain word", ValueProtection::Shell, PreviewEncoding::Windows1252, "a-b.c", 0, {"a-b.c"}},
  };
  for (const auto& r : rows) {
    // Once outside quotes, once inside double quotes.
    ValuePreviewRequest request = ListRequest("echo NOMREP \"NOMREP\"", r.value + "\r\n", r.protection);
    request.encoding = r.encoding;
    request.crLfLineEnds = false;  // the value's own characters only
    const ValuePreview preview = PreviewValues(request, {r.value});
    ASSERT_EQ(preview.rows.size(), 1u) << r.name;
    EXPECT_EQ(preview.rows[0].flags, r.flags) << r.name;
    EXPECT_EQ(preview.rows[0].written, r.written) << r.name;
  }
}

TEST(ValuePreview, CharactersOfTheFlags) {
  ValuePreviewRequest request = ListRequest("echo NOMREP", "", ValueProtection::Batch);
  request.encoding = PreviewEncoding::DosCodePage;
  const ValuePreview preview = PreviewValues(request, {T("œ&%&€"), "a!%", "x", "X"});
  EXPECT_EQ(preview.rows[0].specialCharacters, "&%");
  EXPECT_EQ(preview.rows[0].lostCharacters, T("œ€"));
  EXPECT_EQ(preview.rows[1].unsafeCharacters, "!%");
  EXPECT_EQ(preview.rows[1].specialCharacters, "");
  EXPECT_EQ(preview.rows[3].duplicateOf, 3u);
  EXPECT_EQ(RowFlagTexts(preview.rows[3]), std::vector<std::string>{"doublon de la valeur 3"});
}

TEST(ValuePreview, DuplicatesIgnoreCaseAsTheSearchDoes) {
  const ValuePreview preview =
      PreviewValues(ListRequest("NOMREP", ""), {T("École"), T("éCOLE"), "ecole", T("ÉCOLE"), ""});
  std::vector<std::size_t> duplicateOf;
  for (const auto& row : preview.rows) duplicateOf.push_back(row.duplicateOf);
  EXPECT_EQ(duplicateOf, (std::vector<std::size_t>{0, 1, 0, 1, 0}));
  // The Kelvin sign folds to k, as the placeholder's search folds it.
  EXPECT_EQ(PreviewValues(ListRequest("NOMREP", ""), {"kelvin", "\u212Aelvin"}).rows[1].duplicateOf, 1u);
  EXPECT_EQ(preview.summary.flagCounts[static_cast<std::size_t>(F::Duplicate)], 2u);
}

// The line count is the one the run reports, fresh or appended, whatever the copies end with,
// and whatever protection or a derived form writes around a CR or LF of the base.
TEST(ValuePreview, TotalsAreThoseOfTheRun) {
  const struct {
    const char* name;
    std::string base;
    std::string finalScript;
    bool append;
    std::vector<std::string> values;
    ValueProtection protection = ValueProtection::None;
    bool derived = false;
  } rows[] = {
      {"one line", "echo NOMREP", "", false, {"a", "b", "c"}},
      {"base ends with a break", "a NOMREP\r\nb\r\n", "", false, {"x", "y"}},
      {"append after a break", "NOMREP", "1\r\n2\r\n3\r\n", true, {"x", "y"}},
      {"append inside a line", "NOMREP", "1\r\n2", true, {"x", "y"}},
      {"empty copies", "NOMREP", "", false, {"", ""}},
      {"empty copies inside a line", "NOMREP", "z", true, {"", "", "q"}},
      {"values with breaks", "<NOMREP>", "", false, {"a\r\nb", "\r\n", "c\r"}},
      {"a break made across the value's edges", "x\rNOMREP\rNOMREP\nNOMREP", "", false,
       {"\n", "\r", "", "\n\r", "\r\n\r"}},
      {"the value ends the copy with a break", "a\r\nNOMREP", "b", true, {"\r\n", "\r", "\n", "x"}},
      {"the base is a lone CR", "\r", "", false, {"a", "b"}},
      {"empty placeholder pieces", "NOMREPNOMREP", "\r", true, {"\r", "\n", ""}},
      {"protection doubles a break's neighbour", "x\rNOMREP \"NOMREP\"\n", "", false,
       {"\n&", "a b", "-\r"}, ValueProtection::Batch},
      {"shell quotes around a break", "NOMREP\r\n'NOMREP'", "", false, {"\n", "a\r", ""},
       ValueProtection::Shell},
      {"derived forms and numbers", "NOMREP~n\rNOMREP~x\nNOMREP~i3\r\nNOMREP~p", "", false,
       {T("d\\f.\r"), "\n.txt", "a/b.c", ""}, ValueProtection::None, true},
      {"derived forms protected", "NOMREP~nx\r\n\"NOMREP~n\"\rNOMREP", "", false,
       {"a&b.\n", T("é x.y")}, ValueProtection::Batch, true},
  };
  for (const auto& r : rows) {
    ValuePreviewRequest request = ListRequest(r.base, "", r.protection);
    request.generation.appendOption = r.append;
    request.generation.finalScript = r.finalScript;
    request.generation.derivedForms = r.derived;
    const ValuePreview preview = PreviewValues(request, r.values);
    CopyOptions options;
    options.protection = r.protection;
    options.derivedForms = r.derived;
    std::string finalScript = r.append ? r.finalScript : "";
    for (std::size_t i = 0; i < r.values.size(); ++i)
      AppendLine(finalScript, MakeCopy(r.base, "NOMREP", r.values[i], options, i + 1));
    EXPECT_EQ(preview.summary.finalLines, CountLines(finalScript)) << r.name;
    EXPECT_EQ(preview.summary.copies, r.values.size()) << r.name;
  }
}

// Rows handed out one at a time, in the one row made again for each value, are the rows kept:
// nothing of a row with flags, characters or two written forms stays in the next.
TEST(ValuePreview, RowsHandedOutOneAtATimeAreTheRowsKept) {
  const std::vector<std::string> values = {"R&D", "plain", T("œ²"), "", "-x", T("r&d"), "a\tb ", "plain"};
  for (const ValueProtection protection : {ValueProtection::None, ValueProtection::Batch, ValueProtection::Shell}) {
    const ValuePreviewRequest request = ListRequest("echo NOMREP \"NOMREP\"", "", protection);
    const ValuePreview kept = PreviewValues(request, values);
    std::string table = PreviewTableHeader();
    std::vector<std::vector<std::string>> flags;
    const PreviewSummary summary = PreviewValueRows(request, values, [&](const PreviewRow& row) {
      AppendPreviewTableRow(table, row);
      flags.push_back(RowFlagTexts(row));
    });
    EXPECT_EQ(table, PreviewTable(kept));
    ASSERT_EQ(flags.size(), kept.rows.size());
    for (std::size_t i = 0; i < flags.size(); ++i) EXPECT_EQ(flags[i], RowFlagTexts(kept.rows[i])) << i;
    EXPECT_EQ(PreviewSummaryText(summary), PreviewSummaryText(kept.summary));
  }
}

TEST(ValuePreview, PlaceholderInsideALongerWord) {
  const std::string base = T("md NOMREP\r\ncopy NOMREPS x\r\necho éNOMREP NOMREP2\r\necho \"NOMREP\" NOMREP~n");
  const ValuePreview preview = PreviewValues(ListRequest(base, ""), {"v"});
  ASSERT_EQ(preview.summary.inWord.size(), 2u);
  EXPECT_EQ(preview.summary.inWord[0].line, 2u);
  EXPECT_EQ(preview.summary.inWord[0].text, "copy NOMREPS x");
  EXPECT_EQ(preview.summary.inWord[1].line, 3u);
  EXPECT_EQ(preview.summary.occurrences, 6u);
  EXPECT_EQ(PlaceholderInWordText(preview.summary, "NOMREP"),
            T("La valeur à remplacer « NOMREP » fait partie d'un mot plus long à la ligne 2 : copy "
              "NOMREPS x (et 1 autre ligne)"));
  EXPECT_EQ(PlaceholderInWordText(PreviewValues(ListRequest(base + "\r\nNOMREPS", ""), {"v"}).summary, "NOMREP"),
            T("La valeur à remplacer « NOMREP » fait partie d'un mot plus long à la ligne 2 : copy "
              "NOMREPS x (et 2 autres lignes)"));
  EXPECT_EQ(PlaceholderInWordText(PreviewValues(ListRequest("a NOMREP-b", ""), {"v"}).summary, "NOMREP"), "");
  EXPECT_EQ(PreviewValues(ListRequest("日本NOMREP", ""), {"v"}).summary.inWord.size(), 1u);
  // The occurrence ends where the text's match ends, not a placeholder's length after its start.
  ValuePreviewRequest kelvin = ListRequest("a \u212AELVIN.b", "");
  kelvin.generation.placeholder = "KELVIN";
  const ValuePreview k = PreviewValues(kelvin, {"v"});
  EXPECT_EQ(k.summary.occurrences, 1u);
  EXPECT_TRUE(k.summary.inWord.empty());
}

TEST(ValuePreview, ACheckThatWouldStopGivesItsMessage) {
  const struct {
    const char* name;
    GenerationRequest request;
  } rows[] = {
      {"no parent folder", {}},
      {"short placeholder", [] {
         GenerationRequest r;
         r.listMode = true;
         r.placeholder = "abc";
         return r;
       }()},
      {"empty first line of the list", [] {
         GenerationRequest r;
         r.listMode = true;
         r.placeholder = "NOMREP";
         r.baseScript = "NOMREP";
         r.valueList = "\r\nb";
         return r;
       }()},
  };
  Folders none({});
  for (const auto& r : rows) {
    ValuePreviewRequest request;
    request.generation = r.request;
    const ValuePreview preview = PreviewGeneration(request, NativeFileSystem(), none);
    EXPECT_EQ(preview.checkMessage, CheckGenerationRequest(r.request, NativeFileSystem())) << r.name;
    EXPECT_TRUE(preview.checkMessage.has_value()) << r.name;
    EXPECT_TRUE(preview.rows.empty()) << r.name;
  }
}

TEST(ValuePreview, ValuesInTheOrderOfTheCopies) {
  ValuePreviewRequest request;
  request.generation.parentFolder = "/";
  request.generation.placeholder = "NOMREP";
  request.generation.baseScript = "cd NOMREP~f";
  request.generation.derivedForms = true;
  Folders folders({"gamma", "Alpha", "beta"});
  const ValuePreview preview = PreviewGeneration(request, NativeFileSystem(), folders);
  ASSERT_FALSE(preview.checkMessage) << *preview.checkMessage;
  std::vector<std::string> values;
  for (const auto& row : preview.rows) values.push_back(row.value);
  EXPECT_EQ(values, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(PreviewCopy(request, preview.rows[1]), "cd /beta");

  const ValuePreview list = PreviewGeneration(ListRequest("NOMREP~i2", "c\r\na\r\nb"), NativeFileSystem(), folders);
  ASSERT_EQ(list.rows.size(), 3u);
  EXPECT_EQ(list.rows[2].value, "b");
}

TEST(ValuePreview, TableForTheCommandLine) {
  ValuePreviewRequest request = ListRequest("echo NOMREP \"NOMREP\"", "", ValueProtection::Batch);
  const ValuePreview preview = PreviewValues(request, {"R&D", "a\tb", "-x"});
  EXPECT_EQ(PreviewTable(preview),
            T("numéro\tvaleur\técrite\tindicateurs\n"
              "1\tR&D\tR^&D | R&D\tcaractères spéciaux protégés : « & » ; modifiée par la protection\n"
              "2\ta\\tb\ta\\tb\t\n"
              "3\t-x\t-x\tcommence par « - » : une commande peut la prendre pour une option\n"));
  EXPECT_EQ(PreviewSummaryText(preview.summary),
            T("3 copies, 3 lignes dans le script final, la valeur à remplacer figure 2 fois dans le "
              "script de base ; protection : pour un fichier batch (cmd) ; caractères spéciaux "
              "protégés : 1 ; commence par - : 1 ; modifiée : 1"));
}

// A value list looked at where it stands gives the rows of its collected values: any breaks,
// empty lines, no final break, letters that fold alike.
TEST(ValuePreview, ListRowsAreTheRowsOfTheCollectedValues) {
  const std::vector<std::string> lists = {
      "a\r\nb\r\n",
      "a\r\nb",
      "x\r\n\r\n",
      "y\r\n\r\n\r\nx\r\n",
      "a\rb\r\nc\nd\r\n",
      "end\r",
      "\r\r\n\n",
      "x\r\n-y\r\n x\r\nX\r\n",
      T("\u00C9t\u00E9\r\n\u00E9T\u00C9\r\nete\r\n\u212Aelvin\r\nkelvin\r\nSS\r\n\u00DF\r\n"),
      T("a\u00A0b\r\n\u0153uvre\u00B2\r\n\u65E5\u672C\r\n\uFFFD\r\n"),
      "1234567\r\n12345678\r\n123456789\r\n1234567\r\n",
      "one value without a break at all, longer than a word"};
  for (const std::string& list : lists)
    for (const bool sort : {false, true})
      for (const ValueProtection protection : {ValueProtection::None, ValueProtection::Shell}) {
        ValuePreviewRequest request = ListRequest("echo NOMREP \"NOMREP\"\r\n", "", protection);
        request.generation.sortAtRun = sort;
        std::vector<std::string> values;
        CollectListValues(list, values);
        if (sort) SortCollectedValues(values);
        const ValuePreview kept = PreviewValues(request, values);
        std::string table = PreviewTableHeader();
        const ValuePreview streamed =
            PreviewListRows(request, list, NativeFileSystem(),
                            [&](const PreviewRow& row) { AppendPreviewTableRow(table, row); });
        ASSERT_FALSE(streamed.checkMessage) << *streamed.checkMessage;
        EXPECT_EQ(table, PreviewTable(kept)) << ::testing::PrintToString(list) << sort;
        EXPECT_EQ(PreviewSummaryText(streamed.summary), PreviewSummaryText(kept.summary))
            << ::testing::PrintToString(list);
      }
  // The run's check looks at the list's first line.
  const ValuePreview stopped = PreviewListRows(ListRequest("echo NOMREP", ""), "\r\nx\r\n",
                                               NativeFileSystem(), [](const PreviewRow&) {});
  EXPECT_EQ(
      stopped.checkMessage,
      std::optional<std::string>(
          "La liste doit comporter une valeur sur la première ligne\r\nvérifiez votre saisie."));
}

// Many values, many of them the same but for letter case: each row names the first one, as a
// comparison of the folded values finds it (the table of slots fills and wraps around).
TEST(ValuePreview, EveryDuplicateNamesItsFirstRow) {
  const std::vector<std::string> stems = {"dossier",
                                          T("\u00E9t\u00E9"),
                                          T("\u212Aelvin"),
                                          "kelvin",
                                          T("\u00DF"),
                                          "ss",
                                          T("\u65E5\u672C"),
                                          "x",
                                          "",
                                          "Longer than one word of bytes"};
  std::vector<std::string> values;
  std::string list;
  for (std::size_t i = 0; i < 40000; ++i) {
    std::string value = stems[i % stems.size()] + std::to_string((i * 7919) % 9000);
    if (i % 3 == 1) value = UpperText(value);
    values.push_back(value);
    list += value + "\r\n";
  }
  std::map<std::string, std::size_t> firstOf;
  std::vector<std::size_t> expected;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto [at, fresh] = firstOf.emplace(FoldedText(values[i]).folded(), i + 1);
    expected.push_back(fresh ? 0 : at->second);
  }
  std::vector<std::size_t> found;
  const ValuePreview preview =
      PreviewListRows(ListRequest("echo NOMREP", ""), list, NativeFileSystem(),
                      [&](const PreviewRow& row) { found.push_back(row.duplicateOf); });
  EXPECT_EQ(found, expected);
  std::vector<std::size_t> kept;
  for (const PreviewRow& row : PreviewValues(ListRequest("echo NOMREP", ""), values).rows)
    kept.push_back(row.duplicateOf);
  EXPECT_EQ(kept, expected);
}

}  // namespace
}  // namespace quillarde
