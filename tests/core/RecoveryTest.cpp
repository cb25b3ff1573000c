#include "documents/Recovery.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempTree.h"
#include "support/AsUser.h"

namespace quillarde {
namespace {

using testing::InChildProcess;
using testing::TempTree;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

const std::string kAwkward = std::string("a\0b\r\n\xC2\xA0n\xC2\xB0\xC2\xB2 \xC5\x93 \xE6\x97\xA5\xE6\x9C\xAC\r\n", 24) +
                             "end\nfile 3\n";  // looks like the format's own lines

struct SnapshotCase {
  const char* name;
  Snapshot snapshot;
};

void PrintTo(const SnapshotCase& snapshotCase, std::ostream* out) { *out << snapshotCase.name; }

class SnapshotBytesTest : public ::testing::TestWithParam<SnapshotCase> {};

// Every byte comes back, and a snapshot cut short anywhere is no snapshot at all.
TEST_P(SnapshotBytesTest, RoundTripsAndRefusesEveryCutShortCopy) {
  const Snapshot& snapshot = GetParam().snapshot;
  const std::string bytes = SnapshotBytes(snapshot);
  const auto back = ParseSnapshot(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->tab, snapshot.tab);
  EXPECT_EQ(back->fileName, snapshot.fileName);
  EXPECT_EQ(back->text, snapshot.text);
  EXPECT_EQ(back->format, snapshot.format);
  for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_FALSE(ParseSnapshot(std::string_view(bytes).substr(0, cut))) << cut;
  EXPECT_FALSE(ParseSnapshot(bytes + "x"));
}

INSTANTIATE_TEST_SUITE_P(
    Recovery, SnapshotBytesTest,
    ::testing::Values(
        SnapshotCase{"empty", {DocumentTab::BaseScript, "", "", DocumentFormat::Plain}},
        SnapshotCase{"awkward", {DocumentTab::FinalScript, "/tmp/d\xC3\xA9j\xC3\xA0\n2.bat", kAwkward,
                                 DocumentFormat::Batch}},
        SnapshotCase{"values", {DocumentTab::ValueList, "liste.txt", "un\r\ndeux\r\n",
                                DocumentFormat::Utf8}},
        SnapshotCase{"marked", {DocumentTab::BaseScript, "bom.txt", "\xEF\xBB\xBF" "a\r\n",
                                DocumentFormat::Utf8Marked}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Recovery, StateFolderFollowsTheBaseDirectoryRules) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* state = std::getenv("XDG_STATE_HOME");
  const std::string saved = state ? state : "";
  setenv("XDG_STATE_HOME", "/srv/\xC3\xA9tat", 1);
  EXPECT_EQ(DefaultRecoveryFolder(), "/srv/\xC3\xA9tat/quillarde");
  setenv("XDG_STATE_HOME", "relative/state", 1);  // ignored, as the rules say
  setenv("HOME", "/home/\xC5\x93uvre", 1);
  EXPECT_EQ(DefaultRecoveryFolder(), "/home/\xC5\x93uvre/.local/state/quillarde");
  setenv("HOME", home.c_str(), 1);
  if (state) setenv("XDG_STATE_HOME", saved.c_str(), 1); else unsetenv("XDG_STATE_HOME");
}

// A second instance keeps its hands off the first one's snapshots; the first one's earlier
// snapshots stay apart from those it writes itself.
TEST(Recovery, LockAndEarlierSnapshots) {
  TempTree tree;
  const std::string folder = tree.Path("state/quillarde");
  {
    RecoveryFolder run(folder);
    ASSERT_TRUE(run.Open());
    ASSERT_TRUE(run.Write({DocumentTab::BaseScript, "", "avant", DocumentFormat::Plain}));
  }
  RecoveryFolder first(folder);
  ASSERT_TRUE(first.Open());
  RecoveryFolder second(folder);
  EXPECT_FALSE(second.Open());
  EXPECT_TRUE(second.Earlier().empty());
  EXPECT_FALSE(second.Write({DocumentTab::BaseScript, "", "autre", DocumentFormat::Plain}));
  ASSERT_EQ(first.Earlier().size(), 1u);
  // This run's own snapshot of the same tab does not touch the earlier one.
  ASSERT_TRUE(first.Write({DocumentTab::BaseScript, "", "maintenant", DocumentFormat::Plain}));
  ASSERT_EQ(first.Earlier().size(), 1u);
  EXPECT_EQ(first.Earlier()[0].text, "avant");
  first.ForgetEarlier();
  EXPECT_FALSE(first.HasEarlier());
  first.Remove(DocumentTab::BaseScript);
  EXPECT_FALSE(std::filesystem::exists(first.PathOf(DocumentTab::BaseScript)));
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

// A write that dies half way, by a full disk or by a crash, leaves the previous snapshot whole.
TEST(Recovery, InterruptedWriteLeavesThePreviousSnapshot) {
  TempTree tree;
  const std::string folder = tree.Path("quillarde");
  const Snapshot previous{DocumentTab::FinalScript, "f.bat", kAwkward, DocumentFormat::Batch};
  const Snapshot larger{DocumentTab::FinalScript, "f.bat", std::string(1 << 20, 'x'),
                        DocumentFormat::Batch};
  for (const bool crash : {false, true}) {
    int status = 0;
    const std::string said = InChildProcess(
        [&]() -> std::string {
          RecoveryFolder run(folder);
          if (!run.Open()) return "no lock";
          if (!run.Write(previous)) return "no first snapshot";
          // The file-size limit stops the next write part way: with SIGXFSZ at its default the
          // process dies there, as in a crash; ignored, the write fails.
          ::signal(SIGXFSZ, crash ? SIG_DFL : SIG_IGN);
          const rlimit limit{64 * 1024, 64 * 1024};
          ::setrlimit(RLIMIT_FSIZE, &limit);
          return run.Write(larger) ? "written" : "failed";
        },
        false, &status);
    if (crash)
      EXPECT_TRUE(WIFSIGNALED(status)) << said;
    else
      EXPECT_EQ(said, "failed");
    const auto kept = ParseSnapshot(FileBytes(folder + "/final.snapshot"));
    ASSERT_TRUE(kept) << crash;
    EXPECT_EQ(kept->text, previous.text);
    // A crash leaves its half-written copy behind; a failed write does not.
    EXPECT_EQ(std::filesystem::exists(folder + "/final.snapshot.part"), crash);
    // The next run takes it back whole, and clears the half-written copy away.
    RecoveryFolder next(folder);
    ASSERT_TRUE(next.Open());
    EXPECT_FALSE(std::filesystem::exists(folder + "/final.snapshot.part"));
    const auto earlier = next.Earlier();
    ASSERT_EQ(earlier.size(), 1u) << crash;
    EXPECT_EQ(earlier[0].text, previous.text);
    next.ForgetEarlier();
  }
}

// The writer's thread: the requests for a tab in their order, the newest of those not begun
// winning; everything asked is on the disk when it goes, and nothing half written is left.
TEST(Recovery, WriterKeepsEachTabsRequestsInOrder) {
  struct Step {
    DocumentTab tab;
    const char* text;  // nullptr: Remove
  };
  const std::string big(8 << 20, 'x');  // long enough to be written while the next come
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::array<const char*, 3> kept;  // final, base, values; nullptr: no snapshot
  } rows[] = {
      {"newest write wins",
       {{DocumentTab::BaseScript, "big"}, {DocumentTab::BaseScript, "a"}, {DocumentTab::BaseScript, "b"}},
       {nullptr, "b", nullptr}},
      {"removed after a write in flight",
       {{DocumentTab::BaseScript, "big"}, {DocumentTab::BaseScript, nullptr}},
       {nullptr, nullptr, nullptr}},
      {"written again after a removal",
       {{DocumentTab::FinalScript, "big"}, {DocumentTab::FinalScript, nullptr}, {DocumentTab::FinalScript, "c"}},
       {"c", nullptr, nullptr}},
      {"each tab its own",
       {{DocumentTab::ValueList, "big"}, {DocumentTab::FinalScript, "f"}, {DocumentTab::BaseScript, "big"},
        {DocumentTab::ValueList, "v"}, {DocumentTab::BaseScript, nullptr}},
       {"f", nullptr, "v"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TempTree tree;
    RecoveryFolder folder(tree.Path("quillarde"));
    ASSERT_TRUE(folder.Open());
    int failures = 0;
    {
      SnapshotWriter writer(folder, [&](DocumentTab, bool written) { failures += !written; });
      for (const Step& step : row.steps) {
        if (step.text == nullptr)
          writer.Remove(step.tab);
        else
          writer.Write({step.tab, "f.txt", std::string(step.text) == "big" ? big : kAwkward + step.text,
                        DocumentFormat::Utf8});
      }
    }  // gone: everything asked is done
    EXPECT_EQ(failures, 0);
    for (std::size_t t = 0; t < 3; ++t) {
      const std::string path = folder.PathOf(static_cast<DocumentTab>(t));
      EXPECT_FALSE(std::filesystem::exists(path + ".part")) << path;
      if (row.kept[t] == nullptr) {
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
        continue;
      }
      const auto snapshot = ParseSnapshot(FileBytes(path));
      ASSERT_TRUE(snapshot) << path;
      EXPECT_EQ(snapshot->text, kAwkward + row.kept[t]);
      EXPECT_EQ(snapshot->fileName, "f.txt");
    }
  }
}

// A write that fails is told to the one who asked, and the previous snapshot stays whole;
// Finish returns once the writer has nothing left.
TEST(Recovery, WriterTellsAFailedWrite) {
  TempTree tree;
  const std::string folderPath = tree.Path("quillarde");
  const std::string said = InChildProcess(
      [&]() -> std::string {
        RecoveryFolder folder(folderPath);
        if (!folder.Open()) return "no lock";
        std::string told;
        SnapshotWriter writer(folder, [&](DocumentTab tab, bool written) {
          told += (tab == DocumentTab::BaseScript ? "base " : "other ") + std::string(written ? "written;" : "failed;");
        });
        writer.Write({DocumentTab::BaseScript, "", kAwkward, DocumentFormat::Plain});
        writer.Finish();
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        writer.Write({DocumentTab::BaseScript, "", std::string(1 << 20, 'x'), DocumentFormat::Plain});
        writer.Finish();
        return told;
      },
      false);
  EXPECT_EQ(said, "base written;base failed;");
  const auto kept = ParseSnapshot(FileBytes(folderPath + "/base.snapshot"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->text, kAwkward);
  EXPECT_FALSE(std::filesystem::exists(folderPath + "/base.snapshot.part"));
}

}  // namespace
}  // namespace quillarde
