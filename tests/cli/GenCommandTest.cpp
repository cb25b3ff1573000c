// quillarde-gen run as a user runs it: the real executable over temporary trees and files.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../core/DerivedFormsTable.h"
#include "../core/TempTree.h"
#include "../core/Windows1252.h"
#include "common/BusyPointer.h"
#include "documents/Documents.h"
#include "documents/FileFormats.h"
#include "generation/FolderValues.h"
#include "generation/GenerationEngine.h"
#include "generation/HeadlessGenerationWindow.h"
#include "generation/ValuePreview.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"

namespace quillarde {
namespace {

using ::quillarde::testing::Cp1252;
using ::quillarde::testing::Cp1252Bytes;

using testing::TempTree;

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs a shell command line in `tree`'s root with `input` on standard input; `shell` is run
// with the command line as its script.
Result RunShell(const TempTree& tree, const std::string& shell, const std::string& script,
           const std::string& input) {
  const auto io = tree.Root() / ".io";
  std::filesystem::create_directories(io);
  WriteAll(io / "in", input);
  WriteAll(io / "script", script + "\n");
  const std::string command = "cd " + Quote(tree.Root().string()) + " && " + shell + " " +
                              Quote((io / "script").string()) + " <" + Quote((io / "in").string()) +
                              " >" + Quote((io / "out").string()) + " 2>" +
                              Quote((io / "err").string());
  const int raw = std::system(command.c_str());
  Result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadAll(io / "out");
  r.err = ReadAll(io / "err");
  std::filesystem::remove_all(io);
  return r;
}

// Runs the command in `tree`'s root with `input` on standard input.
Result Gen(const TempTree& tree, const std::vector<std::string>& args,
           const std::string& input = "") {
  std::string command = Quote(QUILLARDE_GEN);
  for (const auto& a : args) command += " " + Quote(a);
  return RunShell(tree, "sh", command, input);
}

class NoPrompts final : public Prompts {
 public:
  void Message(const std::string& t) override { ADD_FAILURE() << std::string(t); }
  bool Confirm(const std::string&) override { return true; }
  void Information(const std::string&) override {}
  void Error(const std::string&) override {}
  void ApplicationError(const std::string&) override {}
  std::optional<std::string> InputBox(const std::string&, const std::string&,
                                      const std::string&) override { return {}; }
  std::optional<std::string> ChooseFolder(const std::string&) override { return {}; }
  std::optional<std::string> ChooseFileToOpen(const std::string&) override { return {}; }
  std::optional<FileDialogAnswer> ChooseDocumentToOpen(const FileDialogRequest&) override {
    return {};
  }
  std::optional<FileDialogAnswer> ChooseDocumentToSave(const FileDialogRequest&) override {
    return {};
  }
};

// What the window gives for a run: the engine on the same request, in-process.
HeadlessGenerationWindow WindowRun(GenerationRequest request) {
  FolderValues folderValues;
  folderValues.SetParentFolder(request.parentFolder);
  folderValues.SetFilterOption(request.filterOption);
  if (request.filterOption) folderValues.SetFilterFileName(request.filterFileName);
  HeadlessGenerationWindow window(std::move(request));
  NoPrompts prompts;
  GenerateFinalScript(window, prompts, folderValues, NativeFileSystem());
  return window;
}

const std::string kBase = "md D:\\copie\\NomRep\r\ncopy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREP";

TEST(GenCommand, FolderModeGivesTheWindowsBytesAndStatus) {
  TempTree tree;
  for (const char* f : {"P/beta", "P/Alpha", "P/gamma/deeper", "P/.cache"}) tree.Folder(f);
  tree.File("P/f.txt");
  WriteAll(tree.Root() / "base.txt", kBase);
  const Result r = Gen(tree, {"--base", "base.txt", "--placeholder", "NOMREP", "--folder", "P"});
  ASSERT_EQ(r.status, 0) << r.err;
  GenerationRequest request;
  request.parentFolder = tree.Path("P");
  request.placeholder = "NOMREP";
  request.baseScript = kBase;
  const HeadlessGenerationWindow window = WindowRun(request);
  EXPECT_EQ(r.out, window.finalScript);
  EXPECT_EQ(r.out.rfind(
                "md D:\\copie\\.cache\r\ncopy C:\\travail\\.cache\\liste.txt D:\\copie\\.cache\r\n", 0),
            0u);
  EXPECT_NE(r.out.find("md D:\\copie\\Alpha\r\ncopy C:\\travail\\Alpha\\liste.txt D:\\copie\\Alpha\r\n"
                       "md D:\\copie\\beta\r\n"),
            std::string::npos);
  EXPECT_EQ(r.err, "Le script a été reproduit 4 fois et compte 8 lignes\n");
}

TEST(GenCommand, FolderModeWithAFilterCountsEachMatchingFile) {
  TempTree tree;
  tree.File("P/x.txt");
  tree.File("P/S1/x.txt");
  tree.Folder("P/S2");
  tree.File("P/S3/deeper/x.txt");
  tree.File("P/S4/a.txt");
  tree.File("P/S4/b.TXT");
  WriteAll(tree.Root() / "base.txt", "echo VALEUR\r\n");
  struct Case {
    std::string filter;
    std::string out;
  };
  for (const Case& c : std::vector<Case>{
           {"x.txt", "echo P\r\n\r\necho S1\r\n\r\n"},
           {"*.txt", "echo P\r\n\r\necho S1\r\n\r\necho S4\r\n\r\necho S4\r\n\r\n"},
           {"a.txt;b.txt", "echo S4\r\n\r\necho S4\r\n\r\n"},
       }) {
    const Result r = Gen(tree, {"--base", "base.txt", "--placeholder", "valeur", "--folder",
                                "P/", "--filter", c.filter, "--quiet"});
    EXPECT_EQ(r.status, 0) << c.filter << r.err;
    EXPECT_EQ(r.out, c.out) << c.filter;
    EXPECT_EQ(r.err, "") << c.filter;
  }
}

TEST(GenCommand, ListModeFromPlainAndBatchNamedFilesAndStandardInput) {
  TempTree tree;
  WriteAll(tree.Root() / "base.txt", "copy VALEUR\r\n");
  // A value list is read plain whatever its name: the DOS byte 0x82 stays as it is.
  const std::string list = "c\na\r\n\rb\x82\r\n";
  WriteAll(tree.Root() / "liste.txt", list);
  WriteAll(tree.Root() / "liste.bat", list);
  const std::string inOrder = "copy c\r\n\r\ncopy a\r\n\r\ncopy \r\n\r\ncopy b\x82\r\n\r\n";
  for (const char* file : {"liste.txt", "liste.bat", "-"}) {
    const Result r =
        Gen(tree, {"--base", "base.txt", "--placeholder", "VALEUR", "--list", file}, list);
    EXPECT_EQ(r.status, 0) << file << r.err;
    EXPECT_EQ(r.out, inOrder) << file;
    EXPECT_EQ(r.err, "Le script a été reproduit 4 fois et compte 8 lignes\n") << file;
  }
  const Result sorted =
      Gen(tree, {"--base", "base.txt", "--placeholder", "VALEUR", "--list", "liste.txt", "--sort"});
  EXPECT_EQ(sorted.out, "copy \r\n\r\ncopy a\r\n\r\ncopy b\x82\r\n\r\ncopy c\r\n\r\n");
}

TEST(GenCommand, BaseScriptFromStandardInputAndAppendingToAFinalScript) {
  TempTree tree;
  tree.Folder("P/un");
  tree.Folder("P/deux");
  WriteAll(tree.Root() / "final.txt", "ligne 1\r\nligne 2");
  const Result r = Gen(tree, {"--base", "-", "--placeholder", "NOMDOSSIER", "--folder", "P",
                              "--append", "final.txt", "--output", "final.txt"},
                       "rd nomdossier");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // The old text ends inside a line: each copy starts a new line and the script ends with the last.
  EXPECT_EQ(ReadAll(tree.Root() / "final.txt"), "ligne 1\r\nligne 2\r\nrd deux\r\nrd un");
  EXPECT_EQ(r.err, "Le script a été reproduit 2 fois et compte 4 lignes\n");
}

// The window's save of a final script, through the save command's own logic.
class FinalScriptTab final : public DocumentWindow {
 public:
  explicit FinalScriptTab(std::string t) : text(std::move(t)) {}
  std::string TabText(DocumentTab) override { return text; }
  void SetTabText(DocumentTab, std::string t) override { text = std::move(t); }
  void EmptyUndoSnapshot() override {}
  void SetStatusText(const std::string&) override {}
  std::string text;
};

TEST(GenCommand, EachFormatGivesTheBytesOfTheWindowsSave) {
  TempTree tree;
  tree.Folder("P/Été");
  tree.Folder("P/noël");
  const std::string base = std::string("rem Répertoire\r\nxcopy /s REPERTOIRE D:\\sauve\\répertoire");
  WriteAll(tree.Root() / "base.txt", base);
  GenerationRequest request;
  request.parentFolder = tree.Path("P");
  request.placeholder = "REPERTOIRE";
  request.baseScript = base;
  const std::string finalScript = WindowRun(request).finalScript;
  struct Case {
    std::string format;
    int entry;  // of the save dialog's list
  };
  for (const Case& c : std::vector<Case>{{"plain", 2}, {"batch", 1}, {"workspace", 5}, {"utf8", 3}}) {
    FinalScriptTab tab(finalScript);
    NoPrompts prompts;
    NoBusyPointer busy;
    DocumentDialogs dialogs;
    SaveFromTab(tab, prompts, busy, dialogs, DocumentTab::FinalScript,
                tree.Path("fenetre." + c.format), c.entry);
    const std::string saved = ReadAll(tree.Root() / ("fenetre." + c.format));
    const std::vector<std::string> args = {"--base", "base.txt", "--placeholder", "repertoire",
                                           "--folder", "P", "--format", c.format};
    std::vector<std::string> toFile = args;
    toFile.insert(toFile.end(), {"--output", "gen." + c.format});
    const Result written = Gen(tree, toFile);
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(ReadAll(tree.Root() / ("gen." + c.format)), saved) << c.format;
    const Result printed = Gen(tree, args);
    EXPECT_EQ(printed.out, saved) << c.format;
    EXPECT_EQ(printed.err, "Le script a été reproduit 2 fois et compte 4 lignes\n");
  }
  // The base script is read by its extension, as the open command reads it.
  WriteAll(tree.Root() / "base.bat", BatchBytesOf(base));
  WriteAll(tree.Root() / "base.wor", WorkspaceBytesOf(base));
  EXPECT_EQ(Gen(tree, {"--base", "base.wor", "--placeholder", "repertoire", "--folder", "P"}).out,
            Cp1252Bytes(finalScript));
  request.baseScript += "\r\n";  // batch reading ends every line, the last one too
  EXPECT_EQ(Gen(tree, {"--base", "base.bat", "--placeholder", "repertoire", "--folder", "P"}).out,
            Cp1252Bytes(WindowRun(request).finalScript));
  // UTF-8 out: the window's text as it is.
  EXPECT_EQ(Gen(tree, {"--base", "base.txt", "--placeholder", "repertoire", "--folder", "P",
                       "--format", "utf8"})
                .out,
            finalScript);
}

TEST(GenCommand, ABatchThatWouldChangeCharactersIsRefusedUnlessLossy) {
  TempTree tree;
  WriteAll(tree.Root() / "base.txt", std::string("echo VALEUR coûte 5 €\r\n"));
  WriteAll(tree.Root() / "liste.txt", std::string("a\r\nœuvre\r\n"));
  WriteAll(tree.Root() / "final.bat", "ancien\r\n");
  const std::vector<std::string> args = {"--base", "base.txt", "--placeholder", "VALEUR", "--list",
                                         "liste.txt", "--format", "batch", "--output", "final.bat"};
  const Result refused = Gen(tree, args);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "quillarde-gen: Ces caractères n'existent pas dans la page de codes DOS (entre "
            "parenthèses, la première ligne où chacun apparaît) :\n« € » devient « ? » (ligne 1)\n"
            "« œ » devient « o » (ligne 3)\nRien n'a été écrit ; --lossy les écrit changés.\n");
  // One character, in every copy: the singular.
  WriteAll(tree.Root() / "une.txt", "a\r\nb\r\n");
  std::vector<std::string> one = args;
  one[5] = "une.txt";
  const Result refusedOne = Gen(tree, one);
  EXPECT_EQ(refusedOne.status, 1);
  EXPECT_EQ(refusedOne.err,
            "quillarde-gen: Ce caractère n'existe pas dans la page de codes DOS (entre "
            "parenthèses, la première ligne où il apparaît) :\n« € » devient « ? » (ligne 1)\n"
            "Rien n'a été écrit ; --lossy l'écrit changé.\n");
  EXPECT_EQ(ReadAll(tree.Root() / "final.bat"), "ancien\r\n");
  std::vector<std::string> lossy = args;
  lossy.push_back("--lossy");
  const Result written = Gen(tree, lossy);
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(ReadAll(tree.Root() / "final.bat"),
            "echo a co\x96te 5 ?\r\n\r\necho ouvre co\x96te 5 ?\r\n\r\n");
}

TEST(GenCommand, EveryCheckHasTheWindowsMessageAndStatusOne) {
  TempTree tree;
  tree.Folder("P/A");
  tree.File("fichier");
  WriteAll(tree.Root() / "base.txt", "copy VALEUR\r\n");
  WriteAll(tree.Root() / "vide.txt", "\r\ncopy VALEUR\r\n");
  WriteAll(tree.Root() / "liste.txt", "\r\nA\r\n");
  const std::vector<std::string> base = {"--base", "base.txt", "--placeholder", "VALEUR"};
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> a = base;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  for (const Case& c : std::vector<Case>{
           {with({"--folder", ""}), "Vous devez localiser un dossier parent,\nrecommencez."},
           {with({"--folder", "absent/"}), "Le dossier absent/ est introuvable,\nvérifiez votre saisie."},
           {with({"--folder", "fichier"}), "Le dossier fichier est introuvable,\nvérifiez votre saisie."},
           {with({"--folder", "P", "--filter", ""}),
            "Il n'y a aucune valeur d'inscrite dans la zone de saisie\nvérifiez vos paramètres."},
           {{"--base", "base.txt", "--placeholder", "VAL", "--folder", "P"},
            "La valeur à remplacer dans le script est absente\nou comporte moins de 4 "
            "caractères,\nvérifiez votre saisie."},
           {{"--base", "base.txt", "--folder", "P"},
            "La valeur à remplacer dans le script est absente\nou comporte moins de 4 "
            "caractères,\nvérifiez votre saisie."},
           {{"--base", "base.txt", "--placeholder", "AUTRE", "--folder", "P"},
            "La valeur à remplacer est absente dans votre script de base\nvérifiez votre saisie."},
           {{"--base", "vide.txt", "--placeholder", "VALEUR", "--folder", "P"},
            "Le script doit comporter une valeur sur la première ligne\nvérifiez votre saisie."},
           {with({"--list", "liste.txt"}),
            "La liste doit comporter une valeur sur la première ligne\nvérifiez votre saisie."},
           {with({"--folder", "P", "--output", "absent/final.txt"}),
            "Impossible de créer le fichier \"" + tree.Root().string() + "/absent/final.txt\""},
           // A relative path is named whole and without "." or "..".
           {with({"--folder", "P", "--output", "./P/../absent/final.txt"}),
            "Impossible de créer le fichier \"" + tree.Root().string() + "/absent/final.txt\""},
           {with({"--folder", "P", "--append", "absent.txt"}),
            "Impossible d'ouvrir le fichier \"" + tree.Root().string() + "/absent.txt\""},
       }) {
    const Result r = Gen(tree, c.args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_EQ(r.err.rfind("quillarde-gen: " + c.message, 0), 0u) << r.err;
  }
}

TEST(GenCommand, BadUsageHasStatusTwoAndPointsToTheHelp) {
  TempTree tree;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--placeholder", "VALEUR", "--folder", "."},
           {"--base"},
           {"--base", "b", "--inconnue"},
           {"--base", "b", "--format", "doc"},
           {"--base", "b", "--folder", ".", "--list", "l"},
           {"--base", "b", "--list", "l", "--filter", "x"},
           {"--base", "-", "--list", "-"},
           {"--base", "b", "en trop"},
           {"--base", "b", "--quiet=oui"},
           {"list"},
           {"list", ".", "--depth", "101"},
           {"list", ".", "--depth", "deux"},
           {"list", ".", "--depth", "1", "--all"},
           {"list", ".", "--folders", "--files"},
           {"list", ".", "--folders", "--no-extension"},
           // Bytes that are no UTF-8 would come out as U+FFFD: a placeholder or a filter would
           // match the wrong text.
           {"--base", "b", "--placeholder", "\xE9t\xE9 \xE9t\xE9"},
           {"--base", "b", "--folder", "P", "--filter", "\xE9.txt"},
           {"list", "D", "--file-filter", "\xE9.txt"},
       }) {
    const Result r = Gen(tree, args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Essayez « quillarde-gen --help »"), std::string::npos) << r.err;
  }
  // Where the values come from is a usage error, naming both ways.
  const Result noValues = Gen(tree, {"--base", "b", "--placeholder", "VALEUR"});
  EXPECT_EQ(noValues.status, 2);
  EXPECT_EQ(noValues.err.rfind("quillarde-gen: les valeurs viennent de --folder DOSSIER ou de "
                               "--list FICHIER", 0),
            0u)
      << noValues.err;
  for (const char* option : {"--output=", "--base=", "--list=", "--append="}) {
    const Result empty = Gen(tree, {"--base", "b", "--folder", "P", option});
    EXPECT_EQ(empty.status, 2) << option;
    EXPECT_NE(empty.err.find(std::string("l'option ") + std::string(option).substr(0, std::strlen(option) - 1) +
                             " demande un nom de fichier"),
              std::string::npos)
        << empty.err;
  }
  const Result help = Gen(tree, {"--base", "b", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--placeholder TEXTE"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const Result version = Gen(tree, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.substr(0, version.out.find('\n')), "quillarde-gen (Quillarde) 4.2.0.0");
  for (const char* part : {"\nCopyright © ", "GPL version 3 ou ultérieure", "AUCUNE GARANTIE"})
    EXPECT_NE(version.out.find(part), std::string::npos) << part;
}

// French typography in the help: a no-break space after each « and before each », so that no
// line of it ends on an opening guillemet or starts with a closing one.
TEST(GenCommand, HelpKeepsGuillemetsWithTheirWords) {
  TempTree tree;
  const Result help = Gen(tree, {"--help"});
  ASSERT_EQ(help.status, 0);
  const std::string nbsp = "\u00A0";
  std::size_t opening = 0;
  std::size_t closing = 0;
  for (std::size_t at = help.out.find("«"); at != std::string::npos; at = help.out.find("«", at + 1), ++opening)
    EXPECT_EQ(help.out.compare(at + std::strlen("«"), nbsp.size(), nbsp), 0) << help.out.substr(at, 40);
  for (std::size_t at = help.out.find("»"); at != std::string::npos; at = help.out.find("»", at + 1), ++closing)
    EXPECT_TRUE(at >= nbsp.size() && help.out.compare(at - nbsp.size(), nbsp.size(), nbsp) == 0)
        << help.out.substr(at < 40 ? 0 : at - 40, 42);
  EXPECT_EQ(opening, closing);
  EXPECT_GT(opening, 0u);
}

// An option of the other command is named with the command it goes with, not as unknown; a
// value that looks like such an option stays a value.
TEST(GenCommand, AnOptionOfTheOtherCommandSaysWhichCommandTakesIt) {
  TempTree tree;
  WriteAll(tree.Root() / "base.txt", "echo VALEUR\r\n");
  WriteAll(tree.Root() / "liste.txt", "--all\r\n");
  const std::vector<std::string> generation = {"--base", "base.txt", "--placeholder", "VALEUR",
                                               "--list", "liste.txt", "--quiet"};
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), generation.begin(), generation.end());
    return more;
  };
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {with({"--depth", "2"}), "--depth ne s'emploie qu'avec list"},
           {with({"--depth=--all"}), "--depth ne s'emploie qu'avec list"},
           {with({"--dep", "-1"}), "--depth ne s'emploie qu'avec list"},
           {with({"--all"}), "--all ne s'emploie qu'avec list"},
           {with({"--files"}), "--files ne s'emploie qu'avec list"},
           {with({"--folders"}), "--folders ne s'emploie qu'avec list"},
           {with({"--folder-filter", "--quiet"}), "--folder-filter ne s'emploie qu'avec list"},
           {with({"--file-filter", "-o"}), "--file-filter ne s'emploie qu'avec list"},
           {with({"--no-path"}), "--no-path ne s'emploie qu'avec list"},
           {with({"--no-extension"}), "--no-extension ne s'emploie qu'avec list"},
           {{"list", ".", "--base", "--depth"}, "--base ne s'emploie pas avec list"},
           {{"list", ".", "--placeholder=--all"}, "--placeholder ne s'emploie pas avec list"},
           {{"list", ".", "--filter", "-h"}, "--filter ne s'emploie pas avec list"},
           {{"list", ".", "--list", "liste.txt"}, "--list ne s'emploie pas avec list"},
           {{"list", ".", "--sort"}, "--sort ne s'emploie pas avec list"},
           {{"list", ".", "--append", "-"}, "--append ne s'emploie pas avec list"},
           {{"list", ".", "--lf"}, "--lf ne s'emploie pas avec list"},
           {{"list", ".", "--encoding", "utf-8"}, "--encoding ne s'emploie pas avec list"},
           {{"list", ".", "--protect", "sh"}, "--protect ne s'emploie pas avec list"},
           {{"list", ".", "--derived"}, "--derived ne s'emploie pas avec list"},
           {{"list", ".", "--dry-run"}, "--dry-run ne s'emploie pas avec list"},
           // A prefix two options of the other command begin names neither.
           {with({"--no"}), "option inconnue : --no"},
           {with({"--inconnue"}), "option inconnue : --inconnue"},
       }) {
    const Result r = Gen(tree, c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_EQ(r.err.rfind("quillarde-gen: " + c.message + "\n", 0), 0u) << r.err;
  }
  // Their names as values are values.
  WriteAll(tree.Root() / "option.txt", "echo --depth\r\n");
  const Result value = Gen(tree, {"--base", "option.txt", "--placeholder", "--depth", "--list",
                                  "liste.txt", "--output", "--all", "--quiet"});
  EXPECT_EQ(value.status, 0) << value.err;
  EXPECT_EQ(ReadAll(tree.Root() / "--all"), "echo --all\r\n\r\n");
}

// Values that look like options are values; help and version are options only where an
// option stands.
TEST(GenCommand, ValuesThatLookLikeOptions) {
  TempTree tree;
  WriteAll(tree.Root() / "base.txt", "echo --version -v\r\n");
  WriteAll(tree.Root() / "liste.txt", "--help\r\n-h\r\n");
  const Result placeholder = Gen(tree, {"--base", "base.txt", "--placeholder", "--version",
                                        "--list", "liste.txt", "--quiet"});
  EXPECT_EQ(placeholder.status, 0) << placeholder.err;
  EXPECT_EQ(placeholder.out, "echo --help -v\r\n\r\necho -h -v\r\n\r\n");
  struct Output {
    std::vector<std::string> args;
    std::string file;
  };
  for (const Output& output : std::vector<Output>{{{"--output", "-h"}, "-h"},
                                                  {{"-o", "--help"}, "--help"},
                                                  {{"-o-v"}, "-v"},
                                                  {{"--out=--version"}, "--version"},
                                                  {{"--output", "-"}, "-"}}) {
    std::vector<std::string> args = {"--base", "base.txt", "--placeholder", "--version", "--list",
                                     "liste.txt", "--quiet"};
    args.insert(args.end(), output.args.begin(), output.args.end());
    const Result r = Gen(tree, args);
    EXPECT_EQ(r.status, 0) << output.file << r.err;
    if (output.file == "-") {
      EXPECT_EQ(r.out, placeholder.out);
    } else {
      EXPECT_EQ(r.out, "") << output.file;
      EXPECT_EQ(ReadAll(tree.Root() / output.file), placeholder.out) << output.file;
      std::filesystem::remove(tree.Root() / output.file);
    }
  }
  // A value list read from a file named like an option, sorted through an abbreviation.
  WriteAll(tree.Root() / "-v", "b\r\na\r\n");
  const Result sorted = Gen(tree, {"--base", "base.txt", "--plac", "--version", "--li", "-v",
                                   "--sor", "--qu"});
  EXPECT_EQ(sorted.status, 0) << sorted.err;
  EXPECT_EQ(sorted.out, "echo a -v\r\n\r\necho b -v\r\n\r\n");
  const Result listed = Gen(tree, {"list", ".", "--file-filter", "-v", "--no-path", "-o", "-h"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(ReadAll(tree.Root() / "-h"), "-v\r\n");
  const Result ambiguous = Gen(tree, {"--base", "base.txt", "--fo", "x"});
  EXPECT_EQ(ambiguous.status, 2);
  EXPECT_EQ(ambiguous.err.rfind("quillarde-gen: option ambiguë : --fo (--folder, --format)\n", 0),
            0u)
      << ambiguous.err;
}

// A bash command line in `tree`'s root, with $G the command, as a user types it.
Result Bash(const TempTree& tree, const std::string& script) {
  return RunShell(tree, "bash", "G=" + Quote(QUILLARDE_GEN) + "\n" + script, "");
}

// Pipes, process substitutions and devices are read to their end and written directly, as a
// shell tool reads and writes them.
TEST(GenCommand, PipesAndDevicesAreReadAndWrittenDirectly) {
  TempTree tree;
  tree.Folder("P/un");
  tree.Folder("P/deux");
  const std::string copies = "echo deux\r\n\r\necho un\r\n\r\n";
  const std::string base = "--base <(printf 'echo VALEUR\\r\\n') --placeholder VALEUR";
  struct Case {
    const char* name;
    std::string script;
    std::string out;
  };
  for (const Case& c : std::vector<Case>{
           {"base and list from process substitutions",
            "$G " + base + " --list <(printf 'un\\r\\ndeux\\r\\n') --quiet",
            "echo un\r\n\r\necho deux\r\n\r\n"},
           {"base from /dev/stdin, output to /dev/stdout",
            "printf 'echo VALEUR\\r\\n' | $G --base /dev/stdin --placeholder VALEUR --folder P "
            "-o /dev/stdout --quiet",
            copies},
           {"output into a process substitution",
            "{ $G " + base + " --folder P --quiet -o >(tr a-z A-Z); } | cat",
            "ECHO DEUX\r\n\r\nECHO UN\r\n\r\n"},
           {"output into a named pipe",
            // (a refusal opens the pipe once, so that the reader ends)
            "mkfifo tube; cat tube > lu.txt & $G " + base + " --folder P --quiet -o tube || "
            ": > tube; wait; cat lu.txt; rm tube lu.txt",
            copies},
           // /dev/stdout names the shell's own redirection: appending appends.
           {"/dev/stdout appended to twice",
            "for i in 1 2; do $G " + base + " --folder P --quiet -o /dev/stdout >> deux.txt; done; "
            "cat deux.txt; rm deux.txt",
            copies + copies},
           {"a batch base script through a named pipe keeps its format",
            "mkfifo base.bat; printf 'echo VALEUR \\x82\\r\\n' > base.bat & $G --base base.bat "
            "--placeholder VALEUR --folder P --quiet; wait; rm base.bat",
            "echo deux \xE9\r\n\r\necho un \xE9\r\n\r\n"},
       }) {
    const Result r = Bash(tree, c.script);
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
  const Result full = Bash(tree, "$G " + base + " --folder P -o /dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "quillarde-gen: Impossible d'écrire dans \"/dev/full\". Aucun espace "
                      "disponible sur le périphérique\n");
  const Result twice = Bash(tree, "$G --base /dev/stdin --placeholder VALEUR --list -");
  EXPECT_EQ(twice.status, 2) << twice.err;
}

// Standard input that cannot be read fails with the reason, instead of being read as empty.
TEST(GenCommand, StandardInputThatCannotBeReadIsAnError) {
  TempTree tree;
  tree.Folder("P/un");
  WriteAll(tree.Root() / "base.txt", "echo VALEUR\r\n");
  WriteAll(tree.Root() / "liste.txt", "un\r\n");
  struct Case {
    const char* input;
    const char* reason;
  };
  for (const Case& c : {Case{"<P", "Est un dossier"}, Case{"<&-", "Mauvais descripteur de fichier"}})
    for (const char* read : {"--base - --list liste.txt", "--base base.txt --list -",
                             "--base base.txt --list - --dry-run"}) {
      const Result r = Bash(tree, std::string("$G ") + read + " --placeholder VALEUR " + c.input);
      EXPECT_EQ(r.status, 1) << read << " " << c.input;
      EXPECT_EQ(r.err, std::string("quillarde-gen: Impossible de lire l'entrée standard. ") +
                           c.reason + "\n")
          << read << " " << c.input;
      EXPECT_EQ(r.out, "") << read << " " << c.input;
    }
}

// The order of a sorted list follows the user's locale: Danish puts Æ after Z, French reads it
// as "ae"; a soft hyphen stays beside the plain word in both.
// Standard output onto a regular file (">", ">>") is written as the copies are made; a character
// the code page lacks then cuts the file back to what it held. Written in its middle, or into a
// pipe, nothing goes out before every copy was looked at. Either way: "Rien n'a été écrit".
TEST(GenCommand, StandardOutputOntoAFileIsGivenBackWhatItHeld) {
  TempTree tree;
  WriteAll(tree.Root() / "base.txt", "echo VALEUR\r\n");
  // Ω comes after the first megabyte of copies: those are written before it is met.
  std::string lossy;
  for (int i = 0; i < 100000; ++i) lossy += "un\r\n";
  WriteAll(tree.Root() / "lossy.txt", lossy + "\u03A9\r\ntrois\r\n");
  WriteAll(tree.Root() / "plain.txt", "un\r\n\u0153uvre\r\n");
  const std::string g =
      Quote(QUILLARDE_GEN) + " --base base.txt --placeholder valeur --quiet --list ";
  struct Case {
    std::string script;  // out.txt holds "ancien\r\n" before
    int status;
    std::string out;
  };
  for (const Case& c : std::vector<Case>{
           {g + "lossy.txt > out.txt", 1, ""},
           {g + "lossy.txt >> out.txt", 1, "ancien\r\n"},
           {"exec 1<>out.txt; " + g + "lossy.txt", 1, "ancien\r\n"},
           {"{ " + g + "lossy.txt; echo $? > st; } | cat >> out.txt; exit $(cat st)", 1,
            "ancien\r\n"},
           {g + "plain.txt >> out.txt", 0, "ancien\r\necho un\r\n\r\necho \x9Cuvre\r\n\r\n"},
           {"exec 1<>out.txt; " + g + "plain.txt", 0, "echo un\r\n\r\necho \x9Cuvre\r\n\r\n"},
       }) {
    WriteAll(tree.Root() / "out.txt", "ancien\r\n");
    const Result r = RunShell(tree, "sh", c.script, "");
    EXPECT_EQ(r.status, c.status) << c.script << r.err;
    EXPECT_EQ(ReadAll(tree.Root() / "out.txt"), c.out) << c.script;
    if (c.status != 0) {
      EXPECT_NE(r.err.find("Rien n'a été écrit"), std::string::npos) << r.err;
    }
  }
  // Into a pipe, a first run looks for such characters and the copies then go as they are made:
  // the bytes a named file gets, the script appended to once.
  WriteAll(tree.Root() / "old.txt", "avant\r\n");
  WriteAll(tree.Root() / "both.txt", "un\r\n\u00E9t\u00E9\r\nR&D 50%\r\n");  // in both code pages
  for (const std::string more :
       {"", " --append old.txt", " --format batch", " --lf", " --protect sh --derived"}) {
    const Result named = RunShell(tree, "sh", g + "both.txt" + more + " -o named.txt", "");
    ASSERT_EQ(named.status, 0) << more << named.err;
    const Result piped = RunShell(tree, "sh", g + "both.txt" + more + " | cat > piped.txt", "");
    EXPECT_EQ(piped.err, "") << more;
    EXPECT_EQ(ReadAll(tree.Root() / "piped.txt"), ReadAll(tree.Root() / "named.txt")) << more;
  }
}

TEST(GenCommand, SortedListFollowsTheLocale) {
  TempTree tree;
  WriteAll(tree.Root() / "base.txt", "VALEUR\r\n");
  WriteAll(tree.Root() / "liste.txt", std::string("zebra\r\nÆble\r\nco-op\r\nco\u00ADop\r\nafrique\r\ncoop\r\n"));
  struct Case {
    const char* locale;
    std::vector<std::string> order;  // UTF-8
  };
  for (const Case& c : std::vector<Case>{
           {"fr_FR.UTF-8", {"Æble", "afrique", "coop", "co\u00ADop", "co-op", "zebra"}},
           {"da_DK.UTF-8", {"afrique", "coop", "co\u00ADop", "co-op", "zebra", "Æble"}},
       }) {
    const Result r = Bash(tree, std::string("LC_ALL=") + c.locale +
                                    " $G --base base.txt --placeholder VALEUR --list liste.txt "
                                    "--sort --quiet");
    std::string copies;
    for (const std::string& value : c.order) copies += Cp1252Bytes(value) + "\r\n\r\n";
    EXPECT_EQ(r.status, 0) << c.locale << r.err;
    EXPECT_EQ(r.out, copies) << c.locale;
  }
}

// "." and ".." name folders, never values: the parent's own name is that of the folder named.
TEST(GenCommand, FolderTextsEndingInDotsGiveTheNamesOfTheirFolders) {
  TempTree tree;
  tree.File("P/x.txt");
  tree.File("P/S1/x.txt");
  tree.Folder("P/S2");
  WriteAll(tree.Root() / "base.txt", "echo VALEUR\r\n");
  for (const char* folder : {"P/.", "P/./", "P/S1/..", "P/S2/../", "./P"}) {
    const Result r = Gen(tree, {"--base", "base.txt", "--placeholder", "valeur", "--folder",
                                folder, "--filter", "x.txt", "--quiet"});
    EXPECT_EQ(r.status, 0) << folder << r.err;
    EXPECT_EQ(r.out, "echo P\r\n\r\necho S1\r\n\r\n") << folder;
  }
  // Without a filter the values are the sub-folders' own names, whatever the text.
  const Result plain =
      Gen(tree, {"--base", "base.txt", "--placeholder", "valeur", "--folder", "P/S1/..", "--quiet"});
  EXPECT_EQ(plain.out, "echo S1\r\n\r\necho S2\r\n\r\n");
}

TEST(GenCommand, HelpOrVersionThatCannotBeWrittenFails) {
  TempTree tree;
  for (const char* option : {"--help", "--version"}) {
    const std::string err = (tree.Root() / "err").string();
    const int raw = std::system(
        (Quote(QUILLARDE_GEN) + " " + option + " >/dev/full 2>" + Quote(err)).c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << option;
    EXPECT_EQ(ReadAll(err).rfind("quillarde-gen: Impossible d'écrire sur la sortie standard. "
                                 "Aucun espace disponible sur le périphérique",
                                 0),
              0u)
        << ReadAll(err);
  }
}

// The installed bash completion, asked as bash asks it while the user types.
TEST(GenCommand, BashCompletionOffersTheOptionsAndTheirValues) {
  TempTree tree;
  tree.Folder("w/dossier");
  tree.File("w/fichier.txt");
  struct Case {
    std::vector<std::string> words;  // after the program's name; the last is being typed
    std::string offered;             // sorted, one per line
  };
  for (const Case& c : std::vector<Case>{
           {{"--fo"}, "--folder\n--format\n"},
           {{"--so"}, "--sort\n"},
           {{"--format", ""}, "batch\nplain\nutf8\nworkspace\n"},
           {{"--format", "=", "w"}, "workspace\n"},
           {{"--folder", ""}, "dossier\n"},
           {{"-o", "fi"}, "fichier.txt\n"},
           {{"--placeholder", "--"}, ""},  // a text of the user's own, even one like an option
           {{"list", "--fo"}, "--folder-filter\n--folders\n--format\n"},
           {{"list", "--dep"}, "--depth\n"},
           {{"list", ""}, "dossier\n"},
           {{"li"}, "list\n"},
       }) {
    std::string words = "quillarde-gen";
    for (const auto& w : c.words) words += " " + Quote(w);
    const std::string script = "cd w; source " + Quote(QUILLARDE_COMPLETION) + "; COMP_WORDS=(" + words +
                               "); COMP_CWORD=" + std::to_string(c.words.size()) +
                               "; _quillarde_gen; printf '%s\\n' \"${COMPREPLY[@]}\" | sort";
    const Result r = RunShell(tree, "LC_ALL=C bash", script, "");
    ASSERT_EQ(r.status, 0) << script << r.err;
    std::string offered = r.out;
    if (offered == "\n") offered.clear();
    EXPECT_EQ(offered, c.offered) << words;
  }
}

TEST(GenCommand, DryRunListsEachValueWithItsFlagsAndWritesNothing) {
  TempTree tree;
  tree.Folder("P");
  WriteAll(tree.Root() / "values.txt", "-rf\r\nAlpha\r\nbeta\r\nR&D 50%\r\n");
  WriteAll(tree.Root() / "base.txt", kBase + "S\r\necho \"nomrep\"");
  const Result r = Gen(tree, {"--base", "base.txt", "--placeholder", "nomrep", "--list", "values.txt",
                              "--dry-run", "--output", "final.txt", "--protect", "batch"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "numéro\tvaleur\técrite\tindicateurs\n"
            "1\t-rf\t-rf\tcommence par « - » : une commande peut la prendre pour une option\n"
            "2\tAlpha\tAlpha\t\n"
            "3\tbeta\tbeta\t\n"
            "4\tR&D 50%\tR^&D 50%% | R&D 50%%\tcaractères spéciaux protégés : « &% » ; modifiée par "
            "la protection\n");
  EXPECT_FALSE(std::filesystem::exists(tree.Root() / "final.txt"));
  EXPECT_EQ(r.err,
            "quillarde-gen: La valeur à remplacer « nomrep » fait partie d'un mot plus long à la "
            "ligne 2 : copy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREPS\n"
            "4 copies, 12 lignes dans le script final, la valeur à remplacer figure 4 fois dans le "
            "script de base ; protection : pour un fichier batch (cmd) ; caractères spéciaux "
            "protégés : 1 ; commence par - : 1 ; modifiée : 1\n");
  // A check that would stop the run stops the dry run with its message.
  const Result stopped = Gen(tree, {"--base", "base.txt", "--placeholder", "abc", "--folder", "P", "--dry-run"});
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(stopped.out, "");
  EXPECT_EQ(stopped.err.rfind("quillarde-gen: La valeur à remplacer dans le script est absente\n", 0), 0u)
      << stopped.err;
}

// In list mode the values come in the list's order, sorted only with --sort, as the copies do.
TEST(GenCommand, DryRunOfAListFollowsTheOrderOfTheCopies) {
  TempTree tree;
  WriteAll(tree.Root() / "base.txt", kBase);
  WriteAll(tree.Root() / "values.txt", Cp1252("zeta\r\n\x9Cuvre\r\nalpha\r\n"));
  const struct {
    const char* name;
    std::vector<std::string> extra;
    const char* listing;
  } rows[] = {
      {"as listed", {}, "1\tzeta\tzeta\t\n2\t\xC5\x93uvre\t\xC5\x93uvre\t\n3\talpha\talpha\t\n"},
      {"sorted", {"--sort"}, "1\talpha\talpha\t\n2\t\xC5\x93uvre\t\xC5\x93uvre\t\n3\tzeta\tzeta\t\n"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> args = {"--base", "base.txt", "--placeholder", "nomrep",
                                      "--list", "values.txt", "--dry-run"};
    args.insert(args.end(), row.extra.begin(), row.extra.end());
    const Result r = Gen(tree, args);
    ASSERT_EQ(r.status, 0) << row.name << ": " << r.err;
    EXPECT_EQ(r.out, "numéro\tvaleur\técrite\tindicateurs\n" + std::string(row.listing)) << row.name;
  }
}

// The dry run reads a list file the quick way when its bytes are its text already: its table
// and totals are those of the list read as the window reads it, whatever the list holds.
TEST(GenCommand, DryRunOfAListFileIsThatOfTheListAsTheWindowReadsIt) {
  TempTree tree;
  WriteAll(tree.Root() / "base.txt", "echo NOMREP \"NOMREP\"\r\n");
  const std::vector<std::string> lists = {
      "a\r\nB\r\nb\r\n-x\r\n x \r\n",
      "\xC3\xA9t\xC3\xA9\r\n\xC3\x89T\xC3\x89\r\na\xC2\xA0"
      "b\r\n\xC5\x93uvre\xC2\xB2\r\n\xE6\x97\xA5\xE6\x9C\xAC",
      "P\xE8re\r\npere\r\n\x9C"
      "ur\r\n",  // Windows-1252 bytes
      "\xEF\xBB\xBF"
      "avec marque\r\nx\r\n",                            // a byte-order mark
      "lf\nseul\rcr\r\n\r\ntab\tdedans\r\nR&D 50%\r\n",  // breaks of other programs
      "\xC3\xA9t\xC3\xA9\r\nmal \xE9\r\n",               // UTF-8 but for one byte
  };
  for (const std::string& list : lists)
    for (const std::vector<std::string>& options :
         std::vector<std::vector<std::string>>{{},
                                               {"--encoding", "cp1252"},
                                               {"--encoding", "utf-8"},
                                               {"--protect", "sh"},
                                               {"--format", "utf8"}}) {
      WriteAll(tree.Root() / "liste.txt", list);
      std::vector<std::string> args = {"--base", "base.txt",  "--placeholder", "nomrep",
                                       "--list", "liste.txt", "--dry-run"};
      args.insert(args.end(), options.begin(), options.end());
      const Result r = Gen(tree, args);
      ASSERT_EQ(r.status, 0) << r.err;

      std::optional<TextEncoding> encoding;
      ValuePreviewRequest request;
      request.generation.listMode = true;
      request.generation.placeholder = "nomrep";
      request.generation.baseScript = "echo NOMREP \"NOMREP\"\r\n";
      if (options == std::vector<std::string>{"--encoding", "cp1252"})
        encoding = TextEncoding::Windows1252;
      if (options == std::vector<std::string>{"--encoding", "utf-8"}) encoding = TextEncoding::Utf8;
      if (options == std::vector<std::string>{"--protect", "sh"})
        request.generation.protection = ValueProtection::Shell;
      request.encoding = options == std::vector<std::string>{"--format", "utf8"}
                             ? PreviewEncoding::Utf8
                             : PreviewEncoding::Windows1252;
      std::vector<std::string> values;
      CollectListValues(ScriptTextOf(list, DocumentFormat::Plain, encoding), values);
      const ValuePreview expected = PreviewValues(request, values);
      EXPECT_EQ(r.out, PreviewTable(expected))
          << ::testing::PrintToString(list) << " " << options.size();
      EXPECT_EQ(r.err, PreviewSummaryText(expected.summary) + "\n")
          << ::testing::PrintToString(list);
    }
}

// A backslash is doubled in the table, so that a value holding a backslash and a t, and one
// holding a tab, print as two different rows.
TEST(GenCommand, DryRunTellsABackslashFromATab) {
  TempTree tree;
  tree.Folder("P/a\tb");
  tree.Folder("P/a\\tb");
  WriteAll(tree.Root() / "base.txt", "echo NOMREP\r\n");
  WriteAll(tree.Root() / "values.txt",
           "a\\nb\r\nC:\\Donn\u00E9es\\\u0153\u00B2\u00A0\u65E5\u672C\\\r\nt\tx\\t\r\n\\\\\r\n"
           "Photos de l'\u00E9t\u00E9 2020\\nx\r\n");
  const char* header = "numéro\tvaleur\técrite\tindicateurs\n";
  const Result list = Gen(tree, {"--base", "base.txt", "--placeholder", "nomrep", "--list", "values.txt",
                                 "--dry-run", "--format", "utf8", "--quiet"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, std::string(header) +
                          "1\ta\\\\nb\ta\\\\nb\t\n"
                          "2\tC:\\\\Donn\u00E9es\\\\\u0153\u00B2\u00A0\u65E5\u672C\\\\\t"
                          "C:\\\\Donn\u00E9es\\\\\u0153\u00B2\u00A0\u65E5\u672C\\\\\t\n"
                          "3\tt\\tx\\\\t\tt\\tx\\\\t\t\n"
                          "4\t\\\\\\\\\t\\\\\\\\\t\n"
                          "5\tPhotos de l'\u00E9t\u00E9 2020\\\\nx\tPhotos de l'\u00E9t\u00E9 2020\\\\nx\t\n");
  const Result folder = Gen(tree, {"--base", "base.txt", "--placeholder", "nomrep", "--folder", "P",
                                   "--dry-run", "--format", "utf8", "--quiet"});
  ASSERT_EQ(folder.status, 0) << folder.err;
  EXPECT_NE(folder.out.find("\ta\\tb\ta\\tb\t"), std::string::npos) << folder.out;
  EXPECT_NE(folder.out.find("\ta\\\\tb\ta\\\\tb\t"), std::string::npos) << folder.out;
}

// Awkward characters reach the dry run's flags as the batch file would lose them: a name that
// is not valid UTF-8, letters the DOS code page lacks, a no-break space it has.
TEST(GenCommand, DryRunFlagsWhatTheBatchFileWouldLose) {
  TempTree tree;
  tree.Folder("P/caf\xE9");
  WriteAll(tree.Root() / "base.txt", "echo \"NOMREP\" NOMREP\r\n");
  WriteAll(tree.Root() / "values.txt", "a\u00A0b\r\n\u0153uvre\u00B2\r\n\u65E5\u672C\r\nx\u00A0\r\n");
  const char* header = "numéro\tvaleur\técrite\tindicateurs\n";
  const Result list = Gen(tree, {"--base", "base.txt", "--placeholder", "nomrep", "--list", "values.txt",
                                 "--dry-run", "--format", "batch", "--quiet"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, std::string(header) +
                          "1\ta\u00A0b\ta\u00A0b\t\n"
                          "2\t\u0153uvre\u00B2\t\u0153uvre\u00B2\tcaractères perdus à l'enregistrement : « \u0153 »\n"
                          "3\t\u65E5\u672C\t\u65E5\u672C\tcaractères perdus à l'enregistrement : « \u65E5\u672C »\n"
                          "4\tx\u00A0\tx\u00A0\tespaces au début ou à la fin\n");
  const Result utf8 = Gen(tree, {"--base", "base.txt", "--placeholder", "nomrep", "--list", "values.txt",
                                 "--dry-run", "--format", "utf8", "--quiet"});
  EXPECT_EQ(utf8.out.find("perdus"), std::string::npos) << utf8.out;
  const Result folder = Gen(tree, {"--base", "base.txt", "--placeholder", "nomrep", "--folder", "P",
                                   "--dry-run", "--protect", "sh", "--quiet"});
  ASSERT_EQ(folder.status, 0) << folder.err;
  EXPECT_EQ(folder.out, std::string(header) +
                            "1\tcaf\uFFFD\tcaf\uFFFD | 'caf\uFFFD'\tcaractères perdus à l'enregistrement : "
                            "« \uFFFD » ; non protégeable : sh lit avec elle le CR de la fin de ligne CR LF ; "
                            "modifiée par la protection\n");
}

// The engine's table of derived forms, through the real command.
TEST(GenCommand, DerivedFormsGiveTheEnginesTable) {
  TempTree tree;
  WriteAll(tree.Root() / "base.txt", testing::kDerivedFormsBase + "|NOMREP~i3");
  std::string list;
  std::string expected;
  std::size_t number = 0;
  for (const auto& row : testing::DerivedFormsRows()) {
    list += row.value + "\r\n";
    char counter[8];
    std::snprintf(counter, sizeof counter, "%03zu", ++number);
    expected += testing::DerivedFormsLine(row) + "|" + counter + "\r\n";
  }
  WriteAll(tree.Root() / "values.txt", list);
  const Result r = Gen(tree, {"--base", "base.txt", "--placeholder", "nomrep", "--list", "values.txt",
                              "--derived", "--quiet", "--output", "final.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(PlainTextOf(ReadAll(tree.Root() / "final.txt")), expected);
  // Numbering starts again for a run appended to the script of the first.
  const Result again = Gen(tree, {"--base", "base.txt", "--placeholder", "nomrep", "--list", "values.txt",
                                  "--derived", "--quiet", "--append", "final.txt", "--output", "final.txt"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(PlainTextOf(ReadAll(tree.Root() / "final.txt")), expected + expected);
  // Without the option a code is text.
  const Result off = Gen(tree, {"--base", "base.txt", "--placeholder", "nomrep", "--list", "values.txt",
                                "--quiet"});
  EXPECT_EQ(off.out.rfind("a.tar.gz~n|a.tar.gz~x|a.tar.gz~nx|a.tar.gz~p|a.tar.gz|a.tar.gz~i3\r\n", 0), 0u);
}

// sh runs what --protect sh wrote and prints back each value, options look-alikes included.
TEST(GenCommand, ProtectedForShTheShellReadsTheValuesBack) {
  TempTree tree;
  const std::vector<std::string> values = {"--help", "-v", "it's", "$HOME", "a b", "`id`", "*", "R&D", ""};
  std::string list;
  std::string printed;
  for (const auto& v : values) {
    list += v + "\n";
    printed += "[" + v + "][" + v + "][" + v + "]\n";
  }
  WriteAll(tree.Root() / "values.txt", list);
  WriteAll(tree.Root() / "base.txt", "printf '[%s]' NOMREP \"NOMREP\" 'NOMREP'; echo");
  const Result r = Gen(tree, {"--base", "base.txt", "--placeholder", "NOMREP", "--list", "values.txt",
                              "--protect", "sh", "--quiet", "--output", "copies.sh"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string out = (tree.Root() / "out").string();
  // The script's CR LF breaks turned into sh's.
  const std::string command = "tr -d '\\r' <" + Quote((tree.Root() / "copies.sh").string()) + " | sh >" + Quote(out);
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string shown = ReadAll(out);
  EXPECT_EQ(shown, printed);
}

// --lf writes a script sh runs as it is: here-documents and quoted words, the values
// (option-like, quotes, $, tabs, no-break space, œ, 日本, empty) back byte for byte from dash
// and bash, to a file (written as the copies come) and to standard output (written whole).
TEST(GenCommand, LfLineEndsGiveAScriptShRunsAsItIs) {
  TempTree tree;
  const std::vector<std::string> values = {"--help", "-v", "it's", "$HOME", "a\tb", "`id`", "\\", "R&D",
                                           "\u00A0x", "\u0153uvre", "\u65E5\u672C", "\"q\"", "",
                                           "x`id`y", "a\\\\b"};
  std::string list;
  std::string printed;
  for (const auto& v : values) {
    list += v + "\r\n";
    printed += "[" + v + "]\n" + v + "\n" + v + "\n" + v + "\n";
  }
  WriteAll(tree.Root() / "values.txt", list);
  WriteAll(tree.Root() / "base.txt",
           "printf '[%s]\\n' \"NOMREP\"\r\ncat <<EOF\r\nNOMREP\r\nEOF\r\ncat <<-'FIN'\r\n\tNOMREP\r\n\tFIN\r\n"
           "x=`printf '%s' NOMREP`; printf '%s\\n' \"$x\"");
  const std::vector<std::string> run = {"--base", "base.txt", "--placeholder", "NOMREP", "--list", "values.txt",
                                        "--protect", "sh", "--format", "utf8", "--lf", "--quiet"};
  std::vector<std::string> toFile = run;
  toFile.insert(toFile.end(), {"--output", "copies.sh"});
  const Result written = Gen(tree, toFile);
  ASSERT_EQ(written.status, 0) << written.err;
  const Result shown = Gen(tree, run);
  ASSERT_EQ(shown.status, 0) << shown.err;
  const std::string script = ReadAll(tree.Root() / "copies.sh");
  EXPECT_EQ(shown.out, script);
  EXPECT_EQ(script.find('\r'), std::string::npos);
  for (const char* shell : {"dash", "bash"}) {
    const Result r = RunShell(tree, shell, std::string(shell) + " copies.sh", "");
    EXPECT_EQ(r.out, printed) << shell << r.err;
  }
  // Windows-1252 onto standard output is looked at whole, then written whole.
  WriteAll(tree.Root() / "plain.txt", "it's\r\n$HOME\r\n\xE9t\xE9\r\n");
  const Result plain = Gen(tree, {"--base", "base.txt", "--placeholder", "NOMREP", "--list", "plain.txt",
                                  "--protect", "sh", "--lf", "--quiet"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out.find('\r'), std::string::npos);
  WriteAll(tree.Root() / "plain.sh", plain.out);
  EXPECT_EQ(RunShell(tree, "dash", "LC_ALL=C dash plain.sh", "").out,
            "[it's]\nit's\nit's\nit's\n[$HOME]\n$HOME\n$HOME\n$HOME\n[\xE9t\xE9]\n\xE9t\xE9\n\xE9t\xE9\n\xE9t\xE9\n");
  // The dry run knows the line ends: no value takes a CR; without --lf each one does.
  std::vector<std::string> dry = run;
  dry.push_back("--dry-run");
  EXPECT_EQ(Gen(tree, dry).out.find("fin de ligne CR LF"), std::string::npos);
  dry.erase(std::find(dry.begin(), dry.end(), "--lf"));
  EXPECT_NE(Gen(tree, dry).out.find("fin de ligne CR LF"), std::string::npos);
  for (const char* format : {"batch", "workspace"}) {
    const Result refused = Gen(tree, {"--base", "base.txt", "--placeholder", "NOMREP", "--list", "values.txt",
                                      "--format", format, "--lf"});
    EXPECT_EQ(refused.status, 2) << format;
    EXPECT_NE(refused.err.find("--lf ne s'emploie qu'avec --format plain ou utf8"), std::string::npos) << refused.err;
  }
}

TEST(GenCommand, ListBuildsTheListTheDialogBuilds) {
  TempTree tree;
  tree.File("D/plan.final.txt");
  tree.File("D/Projets/a.txt");
  tree.File("D/Projets/2020/a.txt");
  tree.File("D/Autre/notes.doc");
  const std::string d = tree.Root().string() + "/D";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  for (const Case& c : std::vector<Case>{
           // Paths are built from the folder's text as typed, less one trailing separator.
           {{"list", "D"}, "D/plan.final.txt\r\n"},
           {{"list", d}, d + "/plan.final.txt\r\n"},
           {{"list", "./D/"}, "./D/plan.final.txt\r\n"},
           {{"list", "D/Projets/.."}, "D/Projets/../plan.final.txt\r\n"},
           {{"list", "D", "--no-path", "--no-extension"}, "plan.final\r\n"},
           {{"list", "D", "--folders"}, "D/Autre/\r\nD/Projets/\r\n"},
           {{"list", "D/Projets/..", "--folders", "--no-path"}, "Autre\r\nProjets\r\n"},
           {{"list", "D", "--folders", "--no-path", "--all"}, "Autre\r\nProjets\r\n2020\r\n"},
           {{"list", "D", "--all", "--no-path", "--file-filter", "*.txt", "--folder-filter", "Projets"},
            "a.txt\r\na.txt\r\n"},
           {{"list", "D", "--depth", "1", "--file-filter", "*.doc;*.txt", "--no-path"},
            "notes.doc\r\nplan.final.txt\r\na.txt\r\n"},
       }) {
    const Result r = Gen(tree, c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out) << c.args.back();
  }
  const Result counted = Gen(tree, {"list", "D", "--folders"});
  EXPECT_EQ(counted.err, "Le nombre de lignes de la liste de valeurs est : 2\n");
  // Two files whose names differ only in letter case are two lines, each once though both
  // filters report it.
  tree.File("C/Note.txt");
  tree.File("C/note.txt");
  const Result cased = Gen(tree, {"list", "C", "--file-filter", "n*;N*"});
  EXPECT_EQ(cased.err, "Le nombre de lignes de la liste de valeurs est : 2\n");
  EXPECT_NE(cased.out.find("C/Note.txt\r\n"), std::string::npos) << cased.out;
  EXPECT_NE(cased.out.find("C/note.txt\r\n"), std::string::npos) << cased.out;
  const Result missing = Gen(tree, {"list", "absent"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "quillarde-gen: Le dossier spécifié n'existe pas\n");
  const Result badMask = Gen(tree, {"list", "D", "--folder-filter", "[x"});
  EXPECT_EQ(badMask.status, 1);
  EXPECT_EQ(badMask.out, "");
  EXPECT_EQ(badMask.err, "quillarde-gen: '*/[x/*' est un masque incorrect à (7)\n");
}

// The whole mask is shown in the message, whatever its characters.
TEST(GenCommand, ListBadMaskMessageShowsTheWholeMask) {
  TempTree tree;
  tree.File("D/a.txt");
  const struct {
    const char* filter;
    const char* err;
  } rows[] = {
      {"日本[", "quillarde-gen: '*/日本[/*' est un masque incorrect à (8)\n"},
      {"œ\u00A0²[", "quillarde-gen: '*/œ\u00A0²[/*' est un masque incorrect à (9)\n"},
      {"e\u0301t[", "quillarde-gen: '*/e\u0301t[/*' est un masque incorrect à (8)\n"},
      {"-rf;[", "quillarde-gen: '*/[/*' est un masque incorrect à (6)\n"},
  };
  for (const auto& row : rows) {
    const Result r = Gen(tree, {"list", "D", "--folder-filter", row.filter});
    EXPECT_EQ(r.status, 1) << row.filter;
    EXPECT_EQ(r.out, "") << row.filter;
    EXPECT_EQ(r.err, row.err) << row.filter;
  }
}

// A name Windows-1252 cannot spell must not silently become "?" (a wildcard) in the list.
TEST(GenCommand, ListOfNamesTheCodePageLacksIsRefusedUnlessUtf8OrLossy) {
  TempTree tree;
  for (const char* name : {"cœur", "a\u00A0b", "Łódź", "日本"}) tree.Folder(std::string("D/") + name);
  WriteAll(tree.Root() / "old.lst", "ancien\r\n");
  const std::vector<std::string> args = {"list", "D", "--folders", "--no-path", "--quiet"};
  for (const std::vector<std::string>& output :
       std::vector<std::vector<std::string>>{{}, {"-o", "old.lst"}}) {
    std::vector<std::string> refusedArgs = args;
    refusedArgs.insert(refusedArgs.end(), output.begin(), output.end());
    const Result refused = Gen(tree, refusedArgs);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    for (const char* lost : {"« Ł » devient « ? »", "« ź » devient « ? »", "« 日 » devient « ? »",
                             "« 本 » devient « ? »", "--format utf8 les écrit tous"})
      EXPECT_NE(refused.err.find(lost), std::string::npos) << lost << "\n" << refused.err;
    EXPECT_EQ(refused.err.find("œ"), std::string::npos) << refused.err;
  }
  EXPECT_EQ(ReadAll(tree.Root() / "old.lst"), "ancien\r\n");
  std::vector<std::string> utf8 = args;
  utf8.insert(utf8.end(), {"--format", "utf8"});
  const Result whole = Gen(tree, utf8);
  EXPECT_EQ(whole.status, 0) << whole.err;
  for (const char* name : {"cœur\r\n", "a\u00A0b\r\n", "Łódź\r\n", "日本\r\n"})
    EXPECT_NE(whole.out.find(name), std::string::npos) << name;
  std::vector<std::string> lossy = args;
  lossy.push_back("--lossy");
  const Result changed = Gen(tree, lossy);
  EXPECT_EQ(changed.status, 0) << changed.err;
  EXPECT_NE(changed.out.find("c\x9Cur\r\n"), std::string::npos);
  EXPECT_NE(changed.out.find("??\r\n"), std::string::npos);
  std::vector<std::string> batch = args;
  batch.insert(batch.end(), {"--format", "batch"});
  EXPECT_EQ(Gen(tree, batch).status, 2);
}

// French and awkward names and values through the command line, into Windows-1252 bytes.
TEST(GenCommand, EncodingOfTheInputsAsTheWindowReadsThemOrAsTold) {
  TempTree tree;
  WriteAll(tree.Root() / "base.txt", "echo VALEUR\r\n");
  WriteAll(tree.Root() / "cp1252.txt", "P\xE8re No\xEBl\r\n");
  WriteAll(tree.Root() / "utf8.txt", "P\xC3\xA8re No\xC3\xABl\r\n");
  struct Case {
    const char* list;
    std::vector<std::string> encoding;
    std::string out;  // --format utf8
  };
  for (const Case& c : std::vector<Case>{
           {"cp1252.txt", {}, "echo Père Noël\r\n\r\n"},
           {"utf8.txt", {}, "echo Père Noël\r\n\r\n"},
           {"cp1252.txt", {"--encoding", "auto"}, "echo Père Noël\r\n\r\n"},
           {"utf8.txt", {"--encoding", "cp1252"}, "echo PÃ¨re NoÃ«l\r\n\r\n"},
           {"cp1252.txt", {"--encoding", "utf-8"}, "echo P\uFFFDre No\uFFFDl\r\n\r\n"},
           {"cp1252.txt", {"--encoding", "UTF8"}, "echo P\uFFFDre No\uFFFDl\r\n\r\n"},
           {"utf8.txt", {"--encoding", "Windows-1252"}, "echo PÃ¨re NoÃ«l\r\n\r\n"},
           {"-", {"--encoding", "cp1252"}, "echo Père Noël\r\n\r\n"},
       }) {
    std::vector<std::string> args = {"--base", "base.txt", "--placeholder", "VALEUR", "--list",
                                      c.list, "--format", "utf8", "--quiet"};
    args.insert(args.end(), c.encoding.begin(), c.encoding.end());
    const Result r = Gen(tree, args, "P\xE8re No\xEBl\r\n");
    EXPECT_EQ(r.status, 0) << c.list << r.err;
    EXPECT_EQ(r.out, c.out) << c.list << " " << (c.encoding.empty() ? "" : c.encoding[1]);
  }
  const Result bad = Gen(tree, {"--base", "base.txt", "--placeholder", "VALEUR", "--list",
                                "utf8.txt", "--encoding", "latin9"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("codage inconnu : latin9 (auto, cp1252 ou utf-8)"), std::string::npos);
}

TEST(GenCommand, ArgumentsInAnyScriptAreTexts) {
  TempTree tree;
  tree.Folder("P/日本");
  tree.Folder("P/Ωmega");
  WriteAll(tree.Root() / "base.txt", "echo Ωmegа ΩMEGA\r\n");
  const Result r = Gen(tree, {"--base", "base.txt", "--placeholder", "ωmega", "--folder", "P",
                              "--format", "utf8", "--quiet"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Greek letters fold as Latin ones do; the Cyrillic "а" at the end of the first word is
  // another letter.
  EXPECT_EQ(r.out, "echo Ωmegа Ωmega\r\n\r\necho Ωmegа 日本\r\n\r\n");
  const Result plain = Gen(tree, {"--base", "base.txt", "--placeholder", "ωmega", "--folder", "P"});
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.out, "");
  EXPECT_NE(plain.err.find("« Ω » devient « ? » (ligne 1)"), std::string::npos) << plain.err;
}

// A Linux name is bytes: a path that is no UTF-8 is opened, walked and written as find or cp
// would, while the values and the messages show its bad bytes as U+FFFD (and say so).
TEST(GenCommand, PathsThatAreNoUtf8AreOpenedByTheirBytes) {
  TempTree tree;
  const std::string cafe = "caf\xE9";  // Windows-1252 bytes: no UTF-8
  const std::string shown = "caf\uFFFD";
  tree.Folder(cafe + "/a\u00A0\u0153");
  tree.Folder(cafe + "/\u65E5\u672C");
  WriteAll(tree.Root() / cafe / "base.txt", "echo NOMREP NOMREP~f\r\n");
  WriteAll(tree.Root() / cafe / "liste.txt", "un\r\ndeux\r\n");
  const std::string found = "1 nom de fichier ou de dossier apparaît avec \"\uFFFD\" à la place\n"
                            "d'octets qui ne sont pas du texte UTF-8, ou \"?\" à la place d'un saut "
                            "de ligne :\n";
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
  };
  const std::string base = cafe + "/base.txt";
  for (const Case& c : std::vector<Case>{
           {{"--base", base, "--placeholder", "nomrep", "--list", cafe + "/liste.txt", "-o",
             "sortie " + cafe + ".txt"},
            "",
            "Le script a été reproduit 2 fois et compte 4 lignes\n"},
           // ~f joins the value to the folder's text.
           {{"--base", base, "--placeholder", "nomrep", "--folder", cafe, "--derived", "--format", "utf8"},
            "echo a\u00A0\u0153 " + shown + "/a\u00A0\u0153\r\n\r\necho \u65E5\u672C " + shown +
                "/\u65E5\u672C\r\n\r\n",
            "quillarde-gen: " + found + shown + "\nLe script a été reproduit 2 fois et compte 4 lignes\n"},
           // A file directly in the folder gives the folder's own name as the value.
           {{"--base", base, "--placeholder", "nomrep", "--folder", cafe + "/", "--filter", "*.txt",
             "--format", "utf8", "--quiet"},
            "echo " + shown + " " + shown + "~f\r\n\r\necho " + shown + " " + shown + "~f\r\n\r\n",
            ""},
           {{"list", cafe, "--format", "utf8", "--quiet"},
            shown + "/base.txt\r\n" + shown + "/liste.txt\r\n",
            ""},
           {{"--base", base, "--placeholder", "nomrep", "--list", cafe + "/absent.txt"},
            "",
            "quillarde-gen: Impossible d'ouvrir le fichier \"" + tree.Root().string() + "/" + shown +
                "/absent.txt\". Aucun fichier ou dossier de ce type\n"},
       }) {
    const Result r = Gen(tree, c.args);
    EXPECT_EQ(r.status, c.err.find("Impossible") == std::string::npos ? 0 : 1) << c.args[1] << r.err;
    EXPECT_EQ(r.out, c.out) << c.args.back();
    EXPECT_EQ(r.err, c.err) << c.args.back();
  }
  EXPECT_EQ(ReadAll(tree.Root() / ("sortie " + cafe + ".txt")), "echo un un~f\r\n\r\necho deux deux~f\r\n\r\n");
  // The list builder names the folder as it walked it, whole.
  const Result listed = Gen(tree, {"list", cafe, "--format", "utf8", "--depth", "0"});
  EXPECT_EQ(listed.err, "quillarde-gen: " + found + tree.Root().string() + "/" + shown +
                            "\nLe nombre de lignes de la liste de valeurs est : 2\n");
}

// --quiet leaves out the whole report of a run that went through, its notices included; what
// stops a run is still told.
TEST(GenCommand, QuietLeavesOutTheReportNotTheErrors) {
  TempTree tree;
  tree.Folder("P/caf\xE9");
  tree.Folder("P/\u00E9t\u00E9");
  WriteAll(tree.Root() / "base.txt", "echo NOMREPS NOMREP\r\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> told;  // without --quiet
    bool toldWhenQuiet;
  };
  const std::string notice = "1 nom de fichier ou de dossier apparaît avec";
  for (const Case& c : std::vector<Case>{
           {{"--base", "base.txt", "--placeholder", "nomrep", "--folder", "P", "--format", "utf8"},
            0, {notice, "Le script a été reproduit 2 fois"}, false},
           {{"--base", "base.txt", "--placeholder", "nomrep", "--folder", "P", "--dry-run"},
            0, {notice, "fait partie d'un mot plus long", "2 copies, "}, false},
           {{"list", "P", "--folders", "--format", "utf8"}, 0, {notice, "Le nombre de lignes"}, false},
           {{"--base", "base.txt", "--placeholder", "nomrep", "--folder", "P"},
            1, {"Rien n'a été écrit"}, true},
           {{"--base", "base.txt", "--placeholder", "nomrep", "--folder", "absent", "--dry-run"},
            1, {"Le dossier absent est introuvable"}, true},
       }) {
    for (const bool quiet : {false, true}) {
      std::vector<std::string> args = c.args;
      if (quiet) args.push_back("--quiet");
      const Result r = Gen(tree, args);
      EXPECT_EQ(r.status, c.status) << args[1] << r.err;
      if (quiet && !c.toldWhenQuiet) {
        EXPECT_EQ(r.err, "") << args[1];
        continue;
      }
      for (const std::string& told : c.told)
        EXPECT_NE(r.err.find(told), std::string::npos) << told << "\n" << r.err;
    }
  }
}

TEST(GenCommand, AwkwardCharactersReachTheScriptAsWindows1252) {
  TempTree tree;
  const std::vector<std::string> names = {"Élodie", "cœur", "a\u00A0b", "x¹²³", "ªº", "ecole",
                                          "école", "Ω"};
  for (const auto& n : names) tree.Folder("P/" + n);
  tree.Folder("P/\xE9t\xE9");  // not UTF-8
  WriteAll(tree.Root() / "base.txt", std::string("écho «NOMRÉPERTOIRE»\r\n"));
  const Result r = Gen(tree, {"--base", "base.txt", "--placeholder", "nomrépertoire", "--folder",
                              "P", "--quiet", "--lossy"});
  ASSERT_EQ(r.status, 0) << r.err;
  GenerationRequest request;
  request.parentFolder = tree.Path("P");
  request.placeholder = std::string("nomrépertoire");
  request.baseScript = std::string("écho «NOMRÉPERTOIRE»\r\n");
  EXPECT_EQ(r.out, Cp1252Bytes(WindowRun(request).finalScript));
  for (const auto& n : names)
    EXPECT_NE(r.out.find(Cp1252Bytes("écho «" + n + "»")), std::string::npos) << n;
  EXPECT_NE(r.out.find(Cp1252Bytes("écho «?»")), std::string::npos);  // Ω has no byte
  // The name is no UTF-8: U+FFFD in the text, "?" in the file.
  EXPECT_NE(r.out.find(Cp1252Bytes("écho «?t?»")), std::string::npos);
}

}  // namespace
}  // namespace quillarde
