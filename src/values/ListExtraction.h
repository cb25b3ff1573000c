#pragma once
// The list builder's run ("Lancer") without a window: walk a folder tree, keep the entries that
// pass the folder filter, sort them, reduce them to the requested form and write them into the
// value list.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/BusyPointer.h"
#include "common/PathStyle.h"
#include "common/Prompts.h"
#include "platform/DirectoryListing.h"
#include "platform/SortKeys.h"
#include "values/Scrute.h"
#include "values/ValueListHost.h"

namespace quillarde {

enum class OutputMode { FoldersOnly, FilesOnly };

// Everything the dialog's controls hold for a run, with their initial values.
struct ListExtractionSettings {
  std::string folder;              // Edit3, the folder to analyse
  std::string folderFilter = "*";  // Edit1
  std::string fileFilter = "*.*";  // Edit2
  bool includeSubFolders = true;   // CheckBox1
  bool allLevels = false;          // CheckBox2 "Tous"
  bool allLevelsEnabled = true;
  std::int32_t depth = 0;          // SpinEdit1
  bool depthEnabled = true;
  OutputMode outputMode = OutputMode::FilesOnly;  // RadioButton2 / RadioButton3
  bool extractLastFolder = false;  // CheckBox3
  bool withoutPath = false;        // CheckBox4
  bool withoutExtension = false;   // CheckBox5
  bool addToCurrentList = false;   // CheckBox6
};

// What the run shows in its dialog while it works.
class ListExtractionView {
 public:
  virtual ~ListExtractionView() = default;
  virtual void SetUpperLine(const std::string& text) = 0;  // Label6
  virtual void SetLowerLine(const std::string& text) = 0;  // Label5
  virtual void RepaintNow() = 0;
  virtual void ShowStopButton() = 0;  // show "Arrêter" and give it the focus
  virtual void HideStopButton() = 0;
  virtual void FocusBrowseButton() = 0;  // "..."
  // The run wrote a default into the folder filter or the file filter.
  virtual void FiltersChanged(const ListExtractionSettings& settings) = 0;
};

// A view that shows nothing, for runs without a window.
class NoListExtractionView final : public ListExtractionView {
 public:
  void SetUpperLine(const std::string&) override {}
  void SetLowerLine(const std::string&) override {}
  void RepaintNow() override {}
  void ShowStopButton() override {}
  void HideStopButton() override {}
  void FocusBrowseButton() override {}
  void FiltersChanged(const ListExtractionSettings&) override {}
};

// The dialog's upper line: "Nombre de valeurs dans la liste : " and the count.
[[nodiscard]] std::string ValueCountLine(std::size_t count);

// Width of a text in the lower progress line's font, in pixels.
using TextWidth = std::function<int(const std::string&)>;

inline constexpr int kProgressPathWidth = 400;

// The deepest level the list builder walks to ("all levels"); a depth asked for is brought into
// 0 to this.
inline constexpr std::int32_t kDeepestLevel = 100;

// The scanner's depth limit for the settings; `previous` stands when no rule applies.
[[nodiscard]] std::int32_t DepthLimit(const ListExtractionSettings& settings, std::int32_t previous);

// The output form of one result entry (a folder entry ends with the separator).
[[nodiscard]] std::string OutputForm(std::string entry, const ListExtractionSettings& settings,
                                     PathStyle style);
// The same form as a part of `entry` (every form is one).
[[nodiscard]] std::string_view OutputFormView(std::string_view entry, const ListExtractionSettings& settings,
                                              PathStyle style);

// `path` shortened until it is at most `maxWidth` wide or nothing is left to cut:
// C:\a\b\c, C:\...\b\c, C:\...\c, ...\c, c.
[[nodiscard]] std::string ShortenPathForDisplay(std::string_view path, int maxWidth,
                                                const TextWidth& width, PathStyle style);

class ListExtraction {
 public:
  ListExtraction(ValueListHost& host, Prompts& prompts, ListExtractionView& view,
                 BusyPointer& pointer, FileSystem& fileSystem = NativeFileSystem(),
                 PathStyle style = PathStyle::Native());
  ListExtraction(const ListExtraction&) = delete;
  ListExtraction& operator=(const ListExtraction&) = delete;

  // "Lancer". Reads the settings once at its start (changes made during the walk wait for the
  // next run) and writes back the defaults it gives to empty filters. Does nothing while a run
  // is in progress. A failure (an invalid folder-filter mask) ends the walk, tidies the dialog
  // and passes to the caller with the value list left as it was.
  void Run(ListExtractionSettings& settings);
  // "Arrêter": the walk ends at the scanner's next check.
  void Stop() { ScruteDossier1.Arret = true; }
  [[nodiscard]] bool Running() const { return running_; }

  // Processes pending user-interface events during the walk.
  void SetYield(std::function<void()> yield) { yield_ = std::move(yield); }
  // The steady clock that paces the progress line (tests give their own).
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // The lower progress line shows the folder being explored at most once a slice; the path is
  // measured and shortened only when it is shown.
  static constexpr std::chrono::milliseconds kFolderLineSlice{15};
  // Measures the lower progress line; without it, paths are shown whole.
  void SetTextWidth(TextWidth width) { textWidth_ = std::move(width); }

  TScruteDossier ScruteDossier1;
  // From this many entries on, the list's text is written on a few threads.
  static constexpr std::size_t kEntriesOnThreads = 1 << 16;

  void ScruteDossier1Execute(TScruteDossier& Sender);
  void ScruteDossier1FinExecute(TScruteDossier& Sender);
  void ScruteDossier1Dossier(TScruteDossier& Sender, const std::string& Nom);
  void ScruteDossier1Fichier(TScruteDossier& Sender, const std::string& Nom);

 private:
  void Walk();
  void EndOfRun();
  void ShowFolder();
  // The sort key is computed as the entry comes, during the walk where the yields are, so the
  // end of the run only sorts keys.
  void Add(std::string_view entry) {
    keys_.Add(entry);
    Keep(entry);
  }
  // The entry's output form, after the others, and what tells its path from another one equal
  // to it but for letter case.
  void Keep(std::string_view entry) {
    found_.Append(OutputFormView(entry, settings_, style_));
    foundPaths_.push_back(PathHash(entry));
  }
  [[nodiscard]] static std::size_t PathHash(std::string_view entry) { return std::hash<std::string_view>{}(entry); }
  // An entry kept by the walk's threads: "K", the size of its key (4 bytes), the hash of its
  // path (PathHash), the key and its output form; "N" for an entry the folder filter leaves
  // out; nothing when the report must decide. Appended to `out`.
  void Prepare(bool folder, const std::string& nom, std::string& out) const;
  [[nodiscard]] bool FileSelectedOnThisThread(std::string_view nom) const;
  // Whether the prepared answer settled the entry (and added it when kept).
  bool AddPrepared(std::string_view prepared);
  // Appends the entries order[begin, end) in their output forms, each on a line, rid of
  // repeats; `begin` starts a run of equal keys. Returns the lines appended.
  std::size_t AppendEntries(const std::vector<std::uint32_t>& order, std::size_t begin, std::size_t end,
                            std::string& text) const;

  ValueListHost& host_;
  Prompts& prompts_;
  FileSystem& fileSystem_;
  ListExtractionView& view_;
  BusyPointer& pointer_;
  PathStyle style_;
  TextWidth textWidth_;
  std::function<void()> yield_;
  Clock clock_ = CoarseNow;
  // The steady clock read to a few milliseconds, which is all the progress line needs and far
  // cheaper: it is read at every report.
  static std::chrono::steady_clock::time_point CoarseNow();
  std::string folder_;  // the folder last reported, until the lower line shows it
  bool folderPending_ = false;
  std::chrono::steady_clock::time_point nextFolderShow_ = std::chrono::steady_clock::time_point::min();

  bool running_ = false;
  std::uint64_t run_ = 0;  // tells this run's answers from those of any other
  ListExtractionSettings settings_;  // frozen at the start of a run
  ListExtractionSettings* liveSettings_ = nullptr;
  std::vector<std::string> pieces_;  // folder filter pieces
  std::int32_t depthLimit_ = 0;
  // Entries (their output forms) in the order reported, and their keys; sorted and rid of
  // repeats when the walk ends, which gives the same list as keeping it sorted throughout, at a
  // fraction of the cost. Those the walk's threads prepared are looked at where the scanner
  // keeps them: the thread that takes the reports copies nothing for them.
  TextList found_;
  // A hash of each entry's path. Paths equal but for letter case are different files on this
  // system's disks and both stay; only a path reported twice (by two file filters) goes.
  std::vector<std::size_t> foundPaths_;
  SortKeys keys_;
  // The folder part of the file last tested, and whether it passed the folder filter.
  std::string lastFolderPart_;
  bool lastFolderPartValid_ = false;
  bool lastFolderSelected_ = false;
  const std::string pathEnds_{style_.separator};
  const std::string pathEndsWithDrive_{style_.separator, ':'};
};

}  // namespace quillarde
