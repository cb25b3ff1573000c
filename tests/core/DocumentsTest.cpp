#include "documents/Documents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "TempTree.h"
#include "common/Failure.h"
#include "support/ScriptedPrompts.h"
#include "common/TextLines.h"
#include "platform/CodePage.h"
#include "Windows1252.h"

namespace quillarde {
namespace {

using ::quillarde::testing::Cp1252;
using ::quillarde::testing::Cp1252Bytes;

using testing::TempTree;

class FakeDocuments final : public DocumentWindow {
 public:
  std::map<DocumentTab, std::string> texts;
  bool snapshotEmptied = false;
  std::vector<std::string> statuses;
  int replacements = 0;

  std::string TabText(DocumentTab tab) override { return texts[tab]; }
  bool TabIsEmpty(DocumentTab tab) override { return texts[tab].empty(); }
  void SetTabText(DocumentTab tab, std::string text) override {
    texts[tab] = std::move(text);
    ++replacements;
  }
  void EmptyUndoSnapshot() override { snapshotEmptied = true; }
  void SetStatusText(const std::string& text) override { statuses.push_back(text); }
  void SetTabEncoding(DocumentTab tab, TextEncoding encoding) override { encodings[tab] = encoding; }
  TextEncoding TabEncoding(DocumentTab tab) override { return encodings[tab]; }
  std::map<DocumentTab, TextEncoding> encodings;
};

void PutBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Count(int lines) {
  return "Le nombre de lignes de la liste de valeurs est : " + std::to_string(lines);
}

constexpr DocumentTab kTabs[] = {DocumentTab::FinalScript, DocumentTab::BaseScript,
                                 DocumentTab::ValueList};

class Documents : public ::testing::Test {
 protected:
  void Open(DocumentTab tab, const std::string& relative) {
    OpenIntoTab(window, prompts, busy, tab, tree.Path(relative));
  }
  void Save(DocumentTab tab, const std::string& relative, int entry) {
    SaveFromTab(window, prompts, busy, dialogs, tab, tree.Path(relative), entry);
  }

  TempTree tree;
  FakeDocuments window;
  ScriptedPrompts prompts;
  NoBusyPointer busy;
  DocumentDialogs dialogs;
};

TEST(DocumentRules, ExtensionOfAName) {
  struct Row {
    const char* name;
    const char* extension;
  };
  const Row rows[] = {{"RUN.BAT", ".BAT"},
                      {"a.b.wor", ".wor"},
                      {"C:\\dir.old\\run", ""},
                      {"/home/dir.old/run", ""},
                      {"c:run.x", ".x"},
                      {"c:.x\\", ""},
                      {"x:y.", "."},
                      {"noext", ""},
                      {".profile", ".profile"},
                      {"d.x:stream", ""}};
  for (const Row& row : rows) EXPECT_EQ(FileExtension(row.name), row.extension) << row.name;
  EXPECT_TRUE(HasExtension("run.Bat", ".bat"));
  EXPECT_TRUE(HasExtension("X.WOR", ".wor"));
  EXPECT_FALSE(HasExtension("x.bat2", ".bat"));
  EXPECT_FALSE(HasExtension("bat", ".bat"));
}

TEST(DocumentRules, DialogTitlesListsAndMemory) {
  EXPECT_EQ(ScriptSaveFilter(),
            "Fichier Batch (*.bat)|*.bat|Fichier texte (*.txt)|*.txt|Texte UTF-8 (*.txt)|*.txt|"
            "Fichier Script WinHex (*.whs)|*.whs|Workspace (*.wor)|*.wor|Tous les fichiers "
            "(*.*)|*.*|Autocad Script (*.scr)|*.scr");
  struct Row {
    DocumentTab tab;
    const char* openTitle;
    std::string openFilter;
    const char* saveTitle;
    std::string saveFilter;
  };
  const Row rows[] = {
      {DocumentTab::FinalScript, "Ouvrir un script final", "Tous les fichiers (*.*)|*.*",
       "Enregistrer un script final", ScriptSaveFilter()},
      {DocumentTab::BaseScript, "Ouvrir un script de base", "Tous les fichiers (*.*)|*.*",
       "Enregistrer un script de base", ScriptSaveFilter()},
      {DocumentTab::ValueList, "Ouvrir une liste de valeurs", "Fichier texte (*.txt)|*.txt",
       "Enregistrer une liste de valeurs", "Fichier texte (*.txt)|*.txt|Texte UTF-8 (*.txt)|*.txt"},
  };
  DocumentDialogs dialogs;
  dialogs.open = {"/d/opened.txt", 3};
  dialogs.save = {"/d/saved.bat", 5};
  dialogs.saveDefaultExtension = "wor";
  for (const Row& row : rows) {
    const FileDialogRequest open = OpenDialogRequest(row.tab, dialogs);
    EXPECT_EQ(open.title, row.openTitle);
    EXPECT_EQ(open.filter, row.openFilter);
    EXPECT_EQ(open.fileName, "/d/opened.txt");
    EXPECT_EQ(open.entry, 3);
    const FileDialogRequest save = SaveDialogRequest(row.tab, dialogs);
    EXPECT_EQ(save.title, row.saveTitle);
    EXPECT_EQ(save.filter, row.saveFilter);
    EXPECT_EQ(save.fileName, "/d/saved.bat");
    EXPECT_EQ(save.entry, 5);  // unchanged, even where the list has one entry
    EXPECT_EQ(save.defaultExtension, "wor");
  }
  const DocumentDialogs start;
  EXPECT_EQ(SaveDialogRequest(DocumentTab::FinalScript, start).entry, 1);
  EXPECT_EQ(SaveDialogRequest(DocumentTab::FinalScript, start).defaultExtension, "txt");
  EXPECT_EQ(OpenDialogRequest(DocumentTab::FinalScript, start).fileName, "");
}

TEST_F(Documents, OpeningIntoAnEmptyTabAsksNothing) {
  PutBytes(tree.Root() / "a.txt", "un\r\ndeux\r\n");
  for (const DocumentTab tab : kTabs) {
    window.texts.clear();
    window.statuses.clear();
    Open(tab, "a.txt");
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(window.texts[tab], "un\r\ndeux\r\n");
    EXPECT_EQ(window.statuses,
              (std::vector<std::string>{"Chargement en cours",
                                        Count(tab == DocumentTab::ValueList ? 2 : 0)}));
    EXPECT_FALSE(window.snapshotEmptied);
  }
}

TEST_F(Documents, OverwriteConfirmationPerTab) {
  PutBytes(tree.Root() / "a.txt", "nouveau");
  const char* captions[] = {"Script final", "Script de base", "Liste de valeurs"};
  for (int i = 0; i < 3; ++i) {
    const DocumentTab tab = kTabs[i];
    for (const std::string before : {" ", "\r\n", "a\r\nb"}) {
      SCOPED_TRACE(captions[i] + (": " + before));
      window = FakeDocuments();
      window.texts[tab] = before;
      window.texts[DocumentTab::ValueList] = tab == DocumentTab::ValueList ? before : "a\r\nb\r\n";
      prompts = ScriptedPrompts();
      prompts.confirmAnswers = {false};
      Open(tab, "a.txt");
      ASSERT_EQ(prompts.asked.size(), 1u);
      EXPECT_EQ(std::string(prompts.asked[0].text),
                std::string("Vous allez écraser le texte qui apparaît dans l'onglet \"") +
                    captions[i] + "\",\r\ndésirez-vous continuer ?");
      // "&Non": nothing read, nothing emptied, and still the value list's count.
      EXPECT_EQ(window.texts[tab], before);
      EXPECT_FALSE(window.snapshotEmptied);
      EXPECT_EQ(window.statuses, (std::vector<std::string>{Count(static_cast<int>(
                                     CountLines(window.texts[DocumentTab::ValueList])))}));

      prompts.confirmAnswers = {true};
      window.statuses.clear();
      Open(tab, "a.txt");
      EXPECT_EQ(window.texts[tab], "nouveau");
      EXPECT_EQ(window.snapshotEmptied, tab == DocumentTab::ValueList);
      EXPECT_EQ(window.statuses.front(), "Chargement en cours");
    }
  }
}

TEST_F(Documents, FormatByTabAndExtension) {
  const std::string oem = "echo caf\x82\r\nfin";  // the file's bytes
  const std::string workspace =
      "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\nrun\r\n!keep";
  for (const char* name : {"RUN.BAT", "run.bat", "run.Bat"}) PutBytes(tree.Root() / name, oem);
  PutBytes(tree.Root() / "x.WOR", workspace);
  PutBytes(tree.Root() / "bat", oem);
  struct Row {
    DocumentTab tab;
    const char* file;
    std::string text;
  };
  const Row rows[] = {
      {DocumentTab::FinalScript, "RUN.BAT", Cp1252("echo caf\xE9\r\nfin\r\n")},
      {DocumentTab::BaseScript, "run.bat", Cp1252("echo caf\xE9\r\nfin\r\n")},
      {DocumentTab::BaseScript, "run.Bat", Cp1252("echo caf\xE9\r\nfin\r\n")},
      {DocumentTab::ValueList, "RUN.BAT", Cp1252(oem)},
      {DocumentTab::ValueList, "run.bat", Cp1252(oem)},
      {DocumentTab::ValueList, "run.Bat", Cp1252(oem)},
      {DocumentTab::FinalScript, "x.WOR", "run\r\n!keep"},
      {DocumentTab::BaseScript, "x.WOR", "run\r\n!keep"},
      {DocumentTab::ValueList, "x.WOR", workspace},
      {DocumentTab::FinalScript, "bat", Cp1252(oem)},
  };
  for (const Row& row : rows) {
    window.texts.clear();
    Open(row.tab, row.file);
    EXPECT_EQ(window.texts[row.tab], row.text) << row.file;
  }
}

TEST_F(Documents, BatchFileReplacesAFortyLineScriptAndCountsTheValueList) {
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "ligne\r\n";
  window.texts[DocumentTab::FinalScript] = forty;
  window.texts[DocumentTab::ValueList] = "a\r\nb\r\n";
  PutBytes(tree.Root() / "court.bat", "x\r\ny");
  Open(DocumentTab::FinalScript, "court.bat");
  EXPECT_EQ(window.texts[DocumentTab::FinalScript], "x\r\ny\r\n");
  EXPECT_EQ(window.statuses.back(), Count(2));
}

TEST_F(Documents, MissingFileLeavesTheTextAndTheLoadingStatus) {
  window.texts[DocumentTab::ValueList] = "garder\r\n";
  prompts.confirmAnswers = {true};
  try {
    Open(DocumentTab::ValueList, "absent.txt");
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "Impossible d'ouvrir le fichier \"" +
                                          std::string(tree.Path("absent.txt")) +
                                          "\". Aucun fichier ou dossier de ce type");
  }
  EXPECT_EQ(window.texts[DocumentTab::ValueList], "garder\r\n");
  EXPECT_EQ(window.statuses.back(), "Chargement en cours");
  EXPECT_TRUE(window.snapshotEmptied);  // emptied before the read, and stays so
}

TEST_F(Documents, SaveFormatByTabAndEntry) {
  const std::string text = Cp1252("a\xE9\r\nb");
  // The files' bytes.
  const std::string plain = "a\xE9\r\nb";
  const std::string batch = "a\x82\r\nb\r\n";
  const std::string workspace = "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\n" + plain;
  const std::string& utf8 = text;
  struct Row {
    DocumentTab tab;
    int entry;
    std::string bytes;
    const char* defaultExtension;
  };
  const Row rows[] = {
      {DocumentTab::FinalScript, 1, batch, "bat"},  {DocumentTab::FinalScript, 2, plain, "txt"},
      {DocumentTab::FinalScript, 3, utf8, "txt"},   {DocumentTab::FinalScript, 4, plain, "whs"},
      {DocumentTab::FinalScript, 5, workspace, "wor"},
      {DocumentTab::FinalScript, 6, plain, ""},     {DocumentTab::FinalScript, 7, plain, "scr"},
      {DocumentTab::BaseScript, 1, batch, "bat"},   {DocumentTab::BaseScript, 3, utf8, "txt"},
      {DocumentTab::BaseScript, 5, plain, "wor"},   {DocumentTab::BaseScript, 6, plain, ""},
      {DocumentTab::ValueList, 1, plain, "bat"},    {DocumentTab::ValueList, 2, utf8, "txt"},
      {DocumentTab::ValueList, 5, plain, "wor"},    {DocumentTab::FinalScript, 8, plain, "keep"},
      {DocumentTab::FinalScript, 0, plain, "keep"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(static_cast<int>(row.tab)) + " entry " + std::to_string(row.entry));
    window = FakeDocuments();
    window.texts[row.tab] = text;
    dialogs.saveDefaultExtension = "keep";
    // The name plays no part: report.bat under entry 2 is plain, notes.txt under 1 is batch.
    Save(row.tab, row.entry == 1 ? "notes.txt" : "report.bat", row.entry);
    EXPECT_EQ(Bytes(tree.Root() / (row.entry == 1 ? "notes.txt" : "report.bat")), row.bytes);
    EXPECT_EQ(window.texts[row.tab], text);  // the text itself never changes
    EXPECT_EQ(window.statuses.size(), 0u);
    EXPECT_EQ(dialogs.saveDefaultExtension, row.defaultExtension);
  }
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(Documents, LossyBatchSaveAsksAndWritesOnlyOnYes) {
  window.texts[DocumentTab::BaseScript] = std::string("echo 5 €\r\necho “fin”");
  prompts.confirmAnswers = {false};
  Save(DocumentTab::BaseScript, "perte.bat", 1);
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0].kind, ScriptedPrompts::Kind::Confirm);
  EXPECT_NE(std::string(prompts.asked[0].text).find("« € » devient « ? » (ligne 1)"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(tree.Root() / "perte.bat"));
  EXPECT_EQ(dialogs.saveDefaultExtension, "bat");

  prompts.confirmAnswers = {true};
  Save(DocumentTab::BaseScript, "perte.bat", 1);
  EXPECT_EQ(Bytes(tree.Root() / "perte.bat"), "echo 5 ?\r\necho \"fin\"\r\n");
  // Plain formats keep every character: no question.
  Save(DocumentTab::BaseScript, "perte.txt", 2);
  EXPECT_EQ(prompts.asked.size(), 2u);
}

// A file of another program (UTF-8) opens as it is, the status says so, and its save proposes
// the UTF-8 entry, which writes every character; a Windows-1252 file afterwards proposes the
// entry last chosen again.
TEST_F(Documents, AUtf8FileIsToldAndSavedBackAsUtf8) {
  const std::string utf8 = "echo Père Noël 日本\r\n";
  PutBytes(tree.Root() / "autre.txt", utf8);
  PutBytes(tree.Root() / "nous.txt", "echo P\xE8re\r\n");
  prompts.openAnswers = {FileDialogAnswer{tree.Path("autre.txt"), 1, true}};
  OpenCommand(window, prompts, busy, dialogs, DocumentTab::BaseScript);
  EXPECT_EQ(window.texts[DocumentTab::BaseScript], utf8);
  EXPECT_EQ(window.statuses.back(), "Le nombre de lignes de la liste de valeurs est : 0 (UTF-8)");
  const auto request = [&](DocumentTab tab) {
    return SaveDialogRequest(tab, dialogs, window.TabEncoding(tab)).entry;
  };
  EXPECT_EQ(request(DocumentTab::BaseScript), kScriptUtf8Entry);
  EXPECT_EQ(request(DocumentTab::FinalScript), 1);
  Save(DocumentTab::BaseScript, "copie.txt", kScriptUtf8Entry);
  EXPECT_EQ(Bytes(tree.Root() / "copie.txt"), utf8);
  EXPECT_TRUE(prompts.asked.size() == 1);  // the dialog only: UTF-8 loses nothing
  // Saved as Windows-1252 instead, 日 and 本 are named, and nothing is written on "&Non".
  prompts.confirmAnswers = {false};
  Save(DocumentTab::BaseScript, "perte.txt", 2);
  ASSERT_EQ(prompts.asked.size(), 2u);
  EXPECT_NE(prompts.asked[1].text.find("page de codes Windows-1252"), std::string::npos);
  EXPECT_NE(prompts.asked[1].text.find("« 日 » devient « ? » (ligne 1)"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(tree.Root() / "perte.txt"));
  prompts.openAnswers = {FileDialogAnswer{tree.Path("nous.txt"), 1, true}};
  prompts.confirmAnswers = {true};
  OpenCommand(window, prompts, busy, dialogs, DocumentTab::BaseScript);
  EXPECT_EQ(window.texts[DocumentTab::BaseScript], "echo Père\r\n");
  EXPECT_EQ(window.statuses.back(), "Le nombre de lignes de la liste de valeurs est : 0");
  EXPECT_EQ(request(DocumentTab::BaseScript), 1);
}

TEST_F(Documents, FailedSaveKeepsTheTextAndHasSetTheDefaultExtension) {
  tree.Folder("dossier.wor");
  window.texts[DocumentTab::FinalScript] = "a";
  EXPECT_THROW(Save(DocumentTab::FinalScript, "dossier.wor", 5), Failure);
  EXPECT_EQ(window.texts[DocumentTab::FinalScript], "a");
  EXPECT_EQ(dialogs.saveDefaultExtension, "wor");
}

TEST_F(Documents, CommandsRememberWhatEachDialogAccepted) {
  PutBytes(tree.Root() / "in.txt", "x\r\n");
  const std::string saved = tree.Path("out.scr");
  window.texts[DocumentTab::BaseScript] = "base";

  prompts.openAnswers = {FileDialogAnswer{tree.Path("in.txt"), 1, true}};
  OpenCommand(window, prompts, busy, dialogs, DocumentTab::FinalScript);
  prompts.saveAnswers = {FileDialogAnswer{saved, 7, true}};
  SaveCommand(window, prompts, busy, dialogs, DocumentTab::BaseScript);
  // Cancelled dialogs change nothing.
  OpenCommand(window, prompts, busy, dialogs, DocumentTab::ValueList);
  SaveCommand(window, prompts, busy, dialogs, DocumentTab::ValueList);

  ASSERT_EQ(prompts.fileDialogs.size(), 4u);
  EXPECT_EQ(prompts.fileDialogs[0].fileName, "");
  EXPECT_EQ(prompts.fileDialogs[1].fileName, "");  // never the name last opened
  EXPECT_EQ(prompts.fileDialogs[1].entry, 1);
  EXPECT_EQ(prompts.fileDialogs[1].defaultExtension, "txt");
  EXPECT_EQ(prompts.fileDialogs[2].fileName, tree.Path("in.txt"));
  EXPECT_EQ(prompts.fileDialogs[2].title, "Ouvrir une liste de valeurs");
  EXPECT_EQ(prompts.fileDialogs[3].fileName, saved);
  EXPECT_EQ(prompts.fileDialogs[3].entry, 7);
  EXPECT_EQ(prompts.fileDialogs[3].defaultExtension, "scr");
  EXPECT_EQ(window.texts[DocumentTab::FinalScript], "x\r\n");
  EXPECT_EQ(Bytes(tree.Root() / "out.scr"), "base");
}

TEST_F(Documents, SaveDialogAsksBeforeReplacingAFile) {
  PutBytes(tree.Root() / "existe.txt", "ancien");
  window.texts[DocumentTab::BaseScript] = "nouveau";
  prompts.saveAnswers = {FileDialogAnswer{tree.Path("existe.txt"), 2, true},
                         FileDialogAnswer{tree.Path("existe.txt"), 2, true}};
  prompts.confirmAnswers = {false, true};
  SaveCommand(window, prompts, busy, dialogs, DocumentTab::BaseScript);
  EXPECT_EQ(Bytes(tree.Root() / "existe.txt"), "ancien");
  SaveCommand(window, prompts, busy, dialogs, DocumentTab::BaseScript);
  EXPECT_EQ(Bytes(tree.Root() / "existe.txt"), "nouveau");
  ASSERT_EQ(prompts.asked.size(), 4u);
  EXPECT_EQ(prompts.asked[1].kind, ScriptedPrompts::Kind::ReplaceFile);
  EXPECT_EQ(prompts.asked[1].text, tree.Path("existe.txt"));
}

TEST_F(Documents, NameOutsideWindows1252IsRefusedClearly) {
  window.texts[DocumentTab::BaseScript] = "garder";
  prompts.openAnswers = {FileDialogAnswer{"/tmp/?mega.txt", 1, false}};
  prompts.saveAnswers = {FileDialogAnswer{"/tmp/?mega.txt", 2, false}};
  try {
    OpenCommand(window, prompts, busy, dialogs, DocumentTab::BaseScript);
    FAIL();
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "Impossible d'ouvrir le fichier \"/tmp/?mega.txt\". Son nom contient des caractères "
              "que ce programme ne sait pas représenter");
  }
  EXPECT_THROW(SaveCommand(window, prompts, busy, dialogs, DocumentTab::BaseScript), Failure);
  EXPECT_EQ(window.texts[DocumentTab::BaseScript], "garder");
  EXPECT_TRUE(window.statuses.empty());
  EXPECT_FALSE(std::filesystem::exists("/tmp/?mega.txt"));
  EXPECT_EQ(dialogs.open.fileName, "");
}

}  // namespace
}  // namespace quillarde
