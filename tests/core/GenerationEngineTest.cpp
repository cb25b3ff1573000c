#include "generation/GenerationEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "common/Failure.h"
#include "support/ScriptedPrompts.h"
#include "platform/CodePage.h"
#include "Windows1252.h"

namespace quillarde {
namespace {

using ::quillarde::testing::Cp1252;
using ::quillarde::testing::Cp1252Bytes;

// Knows which folders exist; lists nothing.
class FolderSet : public FileSystem {
 public:
  std::set<std::string> folders;
  std::unique_ptr<DirectoryListing> List(const std::string&, const std::string&) override {
    return nullptr;
  }
  std::unique_ptr<OpenFolder> OpenWalk(const std::string&) override { return nullptr; }
  bool FolderExists(const std::string& path) override { return folders.count(path) > 0; }
};

class FixedValues : public ValueSource {
 public:
  std::vector<std::string> values;
  std::function<void()> whileCollecting = [] {};
  std::string notice;
  std::string Notice() const override { return notice; }
  void Collect(std::vector<std::string>& out) override {
    whileCollecting();
    out.insert(out.end(), values.begin(), values.end());
  }
};

class FakeWindow : public GenerationWindow {
 public:
  GenerationRequest request;
  std::string finalScript;
  std::string status = "before";
  bool finalTabShown = false;
  int finalWrites = 0;

  GenerationRequest ReadRequest() override {
    GenerationRequest r = request;
    r.finalScript = finalScript;
    return r;
  }
  std::string ReadBaseScript() override { return request.baseScript; }
  std::string ReadFinalScript() override { return finalScript; }
  void ClearFinalScript() override { finalScript.clear(); }
  void ShowFinalScriptTab() override { finalTabShown = true; }
  void SetFinalScript(const std::string& text) override {
    finalScript = text;
    ++finalWrites;
  }
  void Redraw() override {}
  void SetStatusText(const std::string& text) override { status = text; }
  FinalScriptStream* FinalScriptStreamed() override { return stream; }
  FinalScriptPieces* FinalScriptInPieces() override { return pieces; }
  FinalScriptStream* stream = nullptr;
  FinalScriptPieces* pieces = nullptr;
};

// Hands the pieces of a run to the window's final script, as an editor taking them would, in
// pieces of a few bytes; notes how it was started and finished.
class PiecesIntoWindow : public FinalScriptPieces {
 public:
  explicit PiecesIntoWindow(FakeWindow& window) : window_(window) {}
  void Start(std::size_t) override {
    ++starts;
    window_.finalScript.clear();
  }
  void Write(std::string_view bytes) override {
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(finishes, 0);
    window_.finalScript.append(bytes);
  }
  void Finish() override { ++finishes; }
  std::size_t PieceSize() const override { return 5; }
  int starts = 0;
  int finishes = 0;

 private:
  FakeWindow& window_;
};

// Keeps what a streamed run writes, in pieces of a given size.
class CollectingStream : public FinalScriptStream {
 public:
  explicit CollectingStream(std::size_t pieceSize) : pieceSize_(pieceSize) {}
  void Write(std::string_view bytes) override {
    EXPECT_FALSE(bytes.empty());
    text.append(bytes);
  }
  std::size_t PieceSize() const override { return pieceSize_; }
  std::string text;

 private:
  std::size_t pieceSize_;
};

// Counts the busy pointers shown, and how many are up at the moment.
class CountingPointer : public BusyPointer {
 public:
  int shows = 0;
  int up = 0;
  void Show() override {
    ++shows;
    ++up;
  }
  void Restore() override { --up; }
};

// Notes how many busy pointers were up when a box came.
class PointerWatchingPrompts : public ScriptedPrompts {
 public:
  explicit PointerWatchingPrompts(const CountingPointer& pointer) : pointer_(pointer) {}
  std::vector<int> upAtBoxes;
  void Message(const std::string& text) override {
    upAtBoxes.push_back(pointer_.up);
    ScriptedPrompts::Message(text);
  }
  void ApplicationError(const std::string& text) override {
    upAtBoxes.push_back(pointer_.up);
    ScriptedPrompts::ApplicationError(text);
  }

 private:
  const CountingPointer& pointer_;
};

struct GenerationRun {
  CountingPointer pointer;
  FakeWindow window;
  PointerWatchingPrompts prompts{pointer};
  FixedValues folderValues;
  FolderSet fileSystem;

  GenerationRun() { fileSystem.folders = {"C:\\Data\\", "C:\\Data"}; }
  void Generate(std::size_t maxLength = kMaxTextLength) {
    RunCommand(prompts, [&] {
      GenerateFinalScript(window, prompts, folderValues, fileSystem, pointer, maxLength);
    });
  }
};

GenerationRequest FolderRequest() {
  GenerationRequest r;
  r.parentFolder = "C:\\Data\\";
  r.placeholder = "NOMREP";
  r.baseScript = "md D:\\copie\\NomRep";
  return r;
}

TEST(CheckGenerationRequest, FirstFailingCheckGivesItsMessage) {
  struct Case {
    const char* name;
    void (*change)(GenerationRequest&);
    const char* message;  // UTF-8; nullptr when the request passes
  };
  const Case cases[] = {
      {"passes", [](GenerationRequest&) {}, nullptr},
      {"no parent folder", [](GenerationRequest& r) { r.parentFolder.clear(); r.placeholder.clear(); },
       "Vous devez localiser un dossier parent,\r\nrecommencez."},
      {"missing folder, as typed", [](GenerationRequest& r) { r.parentFolder = "C:\\Nulle\\"; },
       "Le dossier C:\\Nulle\\ est introuvable,\r\nvérifiez votre saisie."},
      {"filter ticked without a name", [](GenerationRequest& r) { r.filterOption = true; },
       "Il n'y a aucune valeur d'inscrite dans la zone de saisie\r\nvérifiez vos paramètres."},
      {"filter unticked ignores the name", [](GenerationRequest& r) { r.filterFileName.clear(); }, nullptr},
      {"placeholder of 3", [](GenerationRequest& r) { r.placeholder = "NOM"; r.baseScript.clear(); },
       "La valeur à remplacer dans le script est absente\r\nou comporte moins de 4 caractères,\r\n"
       "vérifiez votre saisie."},
      {"placeholder of 4 spaces passes", [](GenerationRequest& r) { r.placeholder = "    "; r.baseScript = "a    b"; }, nullptr},
      {"placeholder absent", [](GenerationRequest& r) { r.placeholder = "NOMREPX"; },
       "La valeur à remplacer est absente dans votre script de base\r\nvérifiez votre saisie."},
      {"accented placeholder in other case", [](GenerationRequest& r) {
         r.placeholder = std::string("ÉTÉS"); r.baseScript = std::string("les étés");
       }, nullptr},
      {"first line empty", [](GenerationRequest& r) { r.baseScript = "\r\nmd NOMREP"; },
       "Le script doit comporter une valeur sur la première ligne\r\nvérifiez votre saisie."},
      {"first line of spaces passes", [](GenerationRequest& r) { r.baseScript = "  \r\nmd NOMREP"; }, nullptr},
      {"list mode skips folder checks", [](GenerationRequest& r) {
         r.listMode = true; r.parentFolder.clear(); r.filterOption = true; r.valueList = "a";
       }, nullptr},
      {"list mode, first value line empty", [](GenerationRequest& r) {
         r.listMode = true; r.valueList = "\r\nb\r\n";
       }, "La liste doit comporter une valeur sur la première ligne\r\nvérifiez votre saisie."},
      {"list mode, empty list", [](GenerationRequest& r) { r.listMode = true; },
       "La liste doit comporter une valeur sur la première ligne\r\nvérifiez votre saisie."},
  };
  FolderSet fs;
  fs.folders = {"C:\\Data\\"};
  for (const auto& c : cases) {
    GenerationRequest r = FolderRequest();
    c.change(r);
    const auto message = CheckGenerationRequest(r, fs);
    if (c.message == nullptr) {
      EXPECT_FALSE(message.has_value()) << c.name << ": " << std::string(message.value_or(""));
    } else {
      EXPECT_EQ(std::string(message.value_or("")), c.message) << c.name;
    }
  }
}

TEST(MakeCopy, ReplacesEveryOccurrenceWithoutRegardToCase) {
  struct Case {
    const char* base;
    const char* placeholder;
    const char* value;
    const char* copy;
  };
  const std::string cases_1252[][2] = {{Cp1252("\xC9t\xE9 \xE9T\xC9"), Cp1252("\xE9t\xE9")},
                                       {Cp1252("\xFF\x9F"), Cp1252("\x9F")}};
  const Case cases[] = {
      {"copy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREP", "NOMREP", "Alpha",
       "copy C:\\travail\\Alpha\\liste.txt D:\\copie\\Alpha"},
      {"xx xX Xx\r\nXX-xx", "xX", "v", "v v v\r\nv-v"},
      {"AAAAA", "AAAA", "b", "bA"},
      {"a NOMREP b", "NOMREP", "NOMREP!", "a NOMREP! b"},
      {"a NOMREP b", "nomrep", "", "a  b"},
      {"rien", "NOMREP", "x", "rien"},
      {cases_1252[0][0].c_str(), cases_1252[0][1].c_str(), "x", "x x"},  // Windows-1252 accents, both cases
      {cases_1252[1][0].c_str(), cases_1252[1][1].c_str(), "y", "yy"},   // ÿ pairs with Ÿ
  };
  for (const auto& c : cases) EXPECT_EQ(MakeCopy(c.base, c.placeholder, c.value), c.copy) << c.base;
}

TEST(GenerationStatusText, HasNoSingularForm) {
  EXPECT_EQ(std::string(GenerationStatusText(1, 1)), "Le script a été reproduit 1 fois et compte 1 lignes");
  EXPECT_EQ(std::string(GenerationStatusText(100000, 300000)),
            "Le script a été reproduit 100000 fois et compte 300000 lignes");
}

TEST(GenerateFinalScript, WorkedExampleInFolderMode) {
  GenerationRun run;
  run.window.request = FolderRequest();
  run.window.request.baseScript =
      "md D:\\copie\\NomRep\r\ncopy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREP";
  run.window.finalScript = "old";
  run.folderValues.values = {"beta", "Alpha"};
  run.Generate();
  EXPECT_EQ(run.window.finalScript,
            "md D:\\copie\\Alpha\r\ncopy C:\\travail\\Alpha\\liste.txt D:\\copie\\Alpha\r\n"
            "md D:\\copie\\beta\r\ncopy C:\\travail\\beta\\liste.txt D:\\copie\\beta\r\n");
  EXPECT_EQ(std::string(run.window.status), "Le script a été reproduit 2 fois et compte 4 lignes");
  EXPECT_TRUE(run.window.finalTabShown);
  EXPECT_TRUE(run.prompts.asked.empty());
}

// A folder scan that met names shown with "?" says so once the final script is written; list
// mode has no scan and says nothing.
TEST(GenerateFinalScript, FolderNoticeAtTheEnd) {
  for (const bool listMode : {false, true}) {
    GenerationRun run;
    run.window.request = FolderRequest();
    run.window.request.listMode = listMode;
    run.window.request.valueList = "a\r\n";
    run.folderValues.values = {"caf?"};
    run.folderValues.notice = "1 nom";
    run.Generate();
    EXPECT_NE(run.window.status, "before");
    if (listMode) {
      EXPECT_TRUE(run.prompts.asked.empty());
    } else {
      ASSERT_EQ(run.prompts.asked.size(), 1u);
      EXPECT_EQ(run.prompts.asked[0].kind, ScriptedPrompts::Kind::Information);
      EXPECT_EQ(run.prompts.asked[0].text, "1 nom");
    }
  }
}

TEST(GenerateFinalScript, LineCountsAndOrderInListMode) {
  struct Case {
    const char* name;
    const char* base;
    const char* values;
    bool append;
    const char* before;
    const char* finalScript;
    const char* status;
  };
  const Case cases[] = {
      {"one-line base, three values", "x NOMREP", "c\r\na\r\nc", false, "old",
       "x c\r\nx a\r\nx c\r\n", "3 fois et compte 3 lignes"},
      {"base ending with a break", "a NOMREP\r\nb\r\n", "1\r\n2\r\n", false, "",
       "a 1\r\nb\r\n\r\na 2\r\nb\r\n\r\n", "2 fois et compte 6 lignes"},
      {"append after three lines", "NOMREP", "d\r\ne", true, "a\r\nb\r\nc\r\n",
       "a\r\nb\r\nc\r\nd\r\ne\r\n", "2 fois et compte 5 lignes"},
      {"append after an open line", "NOMREP", "d\r\ne", true, "a", "a\r\nd\r\ne",
       "2 fois et compte 3 lignes"},
      {"empty line is a value", "<NOMREP>", "a\r\n\r\nb", false, "", "<a>\r\n<>\r\n<b>\r\n",
       "3 fois et compte 3 lignes"},
      {"append after a lone CR", "NOMREP", "d", true, "a\r", "a\r\r\nd", "1 fois et compte 2 lignes"},
      {"base with lone CR and LF", "\rNOMREP\n", "a\r\nb", false, "", "\ra\n\r\n\rb\n\r\n",
       "2 fois et compte 2 lignes"},
  };
  for (const auto& c : cases) {
    // The whole text in one step, then written as it is made, in pieces of every size.
    for (const std::size_t piece : {0u, 1u, 2u, 3u, 1u << 20}) {
      GenerationRun run;
      run.window.request.listMode = true;
      run.window.request.placeholder = "NOMREP";
      run.window.request.baseScript = c.base;
      run.window.request.valueList = c.values;
      run.window.request.appendOption = c.append;
      run.window.finalScript = c.before;
      CollectingStream stream(piece);
      if (piece != 0) run.window.stream = &stream;
      run.Generate();
      EXPECT_EQ(piece != 0 ? stream.text : run.window.finalScript, c.finalScript)
          << c.name << ", pieces of " << piece;
      EXPECT_EQ(std::string(run.window.status), std::string("Le script a été reproduit ") + c.status)
          << c.name << ", pieces of " << piece;
    }
  }
}

TEST(GenerateFinalScript, ACheckFailureChangesNothing) {
  GenerationRun run;
  run.window.request = FolderRequest();
  run.window.request.placeholder = "NOM";
  run.window.finalScript = "previous run\r\n";
  run.Generate();
  ASSERT_EQ(run.prompts.asked.size(), 1u);
  EXPECT_EQ(run.prompts.asked[0].kind, ScriptedPrompts::Kind::Message);
  EXPECT_EQ(run.window.finalScript, "previous run\r\n");
  EXPECT_EQ(run.window.status, "before");
  EXPECT_FALSE(run.window.finalTabShown);
}

// A scan that finds nothing is no failure: the final script is emptied unless appending, its
// tab is shown and the status counts what it holds.
TEST(GenerateFinalScript, NoValueEmptiesTheFinalScript) {
  for (const bool append : {false, true}) {
    GenerationRun run;
    run.window.request = FolderRequest();
    run.window.request.appendOption = append;
    run.window.finalScript = "old\r\nolder";
    run.Generate();
    EXPECT_EQ(run.window.finalScript, append ? "old\r\nolder" : "") << append;
    EXPECT_TRUE(run.window.finalTabShown) << append;
    EXPECT_TRUE(run.prompts.asked.empty()) << append;
    EXPECT_EQ(std::string(run.window.status), std::string("Le script a été reproduit 0 fois et compte ") +
                                             (append ? "2" : "0") + " lignes")
        << append;
  }
}

TEST(GenerateFinalScript, ARefusedInsertionKeepsEarlierCopies) {
  GenerationRun run;
  run.window.request.listMode = true;
  run.window.request.placeholder = "NOMREP";
  run.window.request.baseScript = "NOMREP";
  run.window.request.valueList = "aaa\r\nbbb\r\nccc";
  run.Generate(12);
  EXPECT_EQ(run.window.finalScript, "aaa\r\nbbb\r\n");
  EXPECT_EQ(run.window.status, "before");
  ASSERT_EQ(run.prompts.asked.size(), 1u);
  EXPECT_EQ(run.prompts.asked[0].kind, ScriptedPrompts::Kind::ApplicationError);
  EXPECT_EQ(run.prompts.asked[0].text, "Erreur d'insertion de ligne RichEdit.");
}

void ListRun(GenerationRun& run, const char* base, const char* values) {
  run.window.request.listMode = true;
  run.window.request.placeholder = "NOMREP";
  run.window.request.baseScript = base;
  run.window.request.valueList = values;
}

// A window whose editor takes the copies in pieces ends every run as one given the whole text:
// the same final script, status text and messages, the longest length refusing the same copy.
TEST(GenerateFinalScript, PiecesGiveWhatTheWholeTextGives) {
  struct Case {
    const char* name;
    void (*set)(GenerationRun&);
    std::size_t maxLength;
  };
  const Case cases[] = {
      {"three-line base",
       [](GenerationRun& run) { ListRun(run, "md NOMREP\r\ncopy a NomRep\r\necho nomrep", "un\r\ndeux\r\ntrois"); },
       kMaxTextLength},
      {"base ending with a line break, an empty value",
       [](GenerationRun& run) { ListRun(run, "cd NOMREP\r\n", "a\r\n\r\nb\r\n"); }, kMaxTextLength},
      {"appended to a text without a final line break",
       [](GenerationRun& run) {
         ListRun(run, "x NOMREP", "c\xC5\x93ur\r\n\xE6\x97\xA5\xE6\x9C\xAC");
         run.window.request.appendOption = true;
         run.window.finalScript = "avant\r\nfin";
       },
       kMaxTextLength},
      {"appended to a text ending with CR",
       [](GenerationRun& run) {
         ListRun(run, "x NOMREP", "a\r\nb");
         run.window.request.appendOption = true;
         run.window.finalScript = "avant\r";
       },
       kMaxTextLength},
      {"protected values and derived forms",
       [](GenerationRun& run) {
         ListRun(run, "echo \"NOMREP\" NOMREP~n NOMREP~i",
              "50%\xC2\xA0&\xC2\xB2\r\nC:\\d\xC3\xA9j\xC3\xA0\\e\xCC\x81t\xC3\xA9.txt\r\na|b");
         run.window.request.protection = ValueProtection::Batch;
         run.window.request.derivedForms = true;
       },
       kMaxTextLength},
      {"a refused copy", [](GenerationRun& run) { ListRun(run, "NOMREP", "aaa\r\nbbb\r\nccc"); }, 12},
      {"a refused copy with its value protected",
       [](GenerationRun& run) {
         ListRun(run, "NOMREP", "a%\r\nb%\r\nc%");
         run.window.request.protection = ValueProtection::Batch;
       },
       11},
      {"a refused first copy after the text appended to",
       [](GenerationRun& run) {
         ListRun(run, "NOMREP", "aaa");
         run.window.request.appendOption = true;
         run.window.finalScript = "0123456789";
       },
       12},
      {"folder mode with a notice",
       [](GenerationRun& run) {
         run.window.request = FolderRequest();
         run.folderValues.values = {"caf?", "B\xC3\xA9"};
         run.folderValues.notice = "1 nom";
       },
       kMaxTextLength},
      {"folder mode without values",
       [](GenerationRun& run) { run.window.request = FolderRequest(); }, kMaxTextLength},
  };
  for (const Case& c : cases) {
    GenerationRun whole;
    c.set(whole);
    whole.Generate(c.maxLength);
    GenerationRun inPieces;
    c.set(inPieces);
    PiecesIntoWindow pieces(inPieces.window);
    inPieces.window.pieces = &pieces;
    inPieces.Generate(c.maxLength);
    EXPECT_EQ(inPieces.window.finalScript, whole.window.finalScript) << c.name;
    EXPECT_EQ(inPieces.window.status, whole.window.status) << c.name;
    ASSERT_EQ(inPieces.prompts.asked.size(), whole.prompts.asked.size()) << c.name;
    for (std::size_t i = 0; i < whole.prompts.asked.size(); ++i) {
      EXPECT_EQ(inPieces.prompts.asked[i].kind, whole.prompts.asked[i].kind) << c.name;
      EXPECT_EQ(inPieces.prompts.asked[i].text, whole.prompts.asked[i].text) << c.name;
    }
    EXPECT_EQ(pieces.starts, 1) << c.name;
    EXPECT_EQ(pieces.finishes, 1) << c.name;
    EXPECT_EQ(inPieces.pointer.up, 0) << c.name;
  }
}

TEST(GenerateFinalScript, SortsOnlyWhenAsked) {
  GenerationRun run;
  run.window.request.listMode = true;
  run.window.request.placeholder = "NOMREP";
  run.window.request.baseScript = "NOMREP";
  run.window.request.valueList = "c\r\na\r\nb";
  run.Generate();
  EXPECT_EQ(run.window.finalScript, "c\r\na\r\nb\r\n");
  run.window.request.sortAtRun = true;
  run.Generate();
  EXPECT_EQ(run.window.finalScript, "a\r\nb\r\nc\r\n");
}

// The busy pointer shows from the end of the checks to the end of the run, whichever way it
// ends; a refused run shows its message under the ordinary pointer.
TEST(GenerateFinalScript, BusyPointerWhileTheRunWorks) {
  struct Case {
    const char* name;
    const char* placeholder;
    std::size_t maxLength;
    int shows;
    std::size_t boxes;
  };
  const Case cases[] = {
      {"run", "NOMREP", kMaxTextLength, 1, 0},
      {"refused by a check", "NOM", kMaxTextLength, 0, 1},
      {"ended by a refused insertion", "NOMREP", 3, 1, 1},
  };
  for (const auto& c : cases) {
    GenerationRun run;
    run.window.request = FolderRequest();
    run.window.request.placeholder = c.placeholder;
    run.folderValues.values = {"a", "b"};
    int upWhileScanning = -1;
    run.folderValues.whileCollecting = [&] { upWhileScanning = run.pointer.up; };
    run.Generate(c.maxLength);
    EXPECT_EQ(run.pointer.shows, c.shows) << c.name;
    EXPECT_EQ(run.pointer.up, 0) << c.name;
    EXPECT_EQ(upWhileScanning, c.shows > 0 ? 1 : -1) << c.name;
    for (int up : run.prompts.upAtBoxes) EXPECT_EQ(up, 0) << c.name;
    EXPECT_EQ(run.prompts.upAtBoxes.size(), c.boxes) << c.name;
  }
}

}  // namespace
}  // namespace quillarde
