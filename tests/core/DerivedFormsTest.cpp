// Derived forms: the code after the placeholder, its forms, numbering, and protection of each.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DerivedFormsTable.h"
#include "generation/GenerationEngine.h"
#include "platform/DirectoryListing.h"
#include "generation/HeadlessGenerationWindow.h"
#include "support/NoFolderValues.h"
#include "support/ScriptedPrompts.h"

namespace quillarde {
namespace {

CopyOptions Derived(ValueProtection protection = ValueProtection::None, std::string_view parent = {}) {
  CopyOptions options;
  options.derivedForms = true;
  options.protection = protection;
  options.parentFolder = parent;
  return options;
}

TEST(DerivedForms, EachCodeGivesItsForm) {
  for (const auto& r : testing::DerivedFormsRows())
    EXPECT_EQ(MakeCopy(testing::kDerivedFormsBase, "nomrep", r.value, Derived(), 1),
              testing::DerivedFormsLine(r))
        << r.name;
}

TEST(DerivedForms, CodesAfterThePlaceholder) {
  const struct {
    const char* name;
    std::string base;
    std::size_t number;
    std::string copy;
  } rows[] = {
      {"letter case ignored", "NomRep~N NOMREP~NX nomrep~X", 1, "a.b a.b.c .c"},
      {"longest code wins", "NOMREP~nxy", 1, "a.b.cy"},
      {"tilde twice is no code", "NOMREP~~n", 1, "a.b.c~~n"},
      {"unknown code left as it stands", "NOMREP~q NOMREP~", 1, "a.b.c~q a.b.c~"},
      {"tilde away from the placeholder", "x~n NOMREP ~n", 1, "x~n a.b.c ~n"},
      {"copy number", "NOMREP~i", 12, "12"},
      {"zero-padded", "NOMREP~i3 NOMREP~I9", 12, "012 000000012"},
      {"number wider than its width", "NOMREP~i1", 123, "123"},
      {"one digit of width only", "NOMREP~i12 NOMREP~i0", 4, "42 40"},
      {"occurrence wins over a code", "NOMREP~NOMREP", 1, "a.b.c~a.b.c"},
      {"full path in list mode is the value", "NOMREP~f", 1, "a.b.c"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(MakeCopy(r.base, "NOMREP", "a.b.c", Derived(), r.number), r.copy) << r.name;
}

TEST(DerivedForms, FullPathJoinsTheParentFolder) {
  const struct {
    std::string parent;
    std::string full;
  } rows[] = {
      {"/data/P", "/data/P/v"}, {"/data/P/", "/data/P/v"}, {"D:\\P", "D:\\P\\v"}, {"D:\\", "D:\\v"}, {"P", "P/v"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(MakeCopy("NOMREP~f", "NOMREP", "v", Derived(ValueProtection::None, r.parent), 1), r.full)
        << r.parent;
}

TEST(DerivedForms, EachFormIsProtected) {
  const std::string base = "cp NOMREP \"NOMREP~n.bak\" NOMREP~p";
  EXPECT_EQ(MakeCopy(base, "NOMREP", "d/it's a.txt", Derived(ValueProtection::Shell), 1),
            "cp 'd/it'\\''s a.txt' \"it's a.bak\" d/");
  EXPECT_EQ(MakeCopy("copy NOMREP NOMREP~n_%NOMREP~x", "NOMREP", "R&D 50%.txt",
                     Derived(ValueProtection::Batch), 1),
            "copy R^&D 50%%.txt R^&D 50%%_%.txt");
  // Without the option a code is text like any other.
  EXPECT_EQ(MakeCopy("NOMREP~n", "NOMREP", "a.b", CopyOptions{}, 1), "a.b~n");
}

TEST(DerivedForms, NumberingStartsAtOneForEachRun) {
  HeadlessGenerationWindow window;
  window.request.listMode = true;
  window.request.placeholder = "NOMREP";
  window.request.baseScript = "NOMREP~i2 NOMREP~n";
  window.request.valueList = "a.x\r\nb.y\r\n";
  window.request.derivedForms = true;
  ScriptedPrompts prompts;
  NoFolderValues folders;
  GenerateFinalScript(window, prompts, folders, NativeFileSystem());
  window.request.appendOption = true;
  GenerateFinalScript(window, prompts, folders, NativeFileSystem());
  EXPECT_EQ(window.finalScript, "01 a\r\n02 b\r\n01 a\r\n02 b\r\n");
}

}  // namespace
}  // namespace quillarde
