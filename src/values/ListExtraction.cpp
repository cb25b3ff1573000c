#include "values/ListExtraction.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <utility>

#include "common/TabTexts.h"
#include "common/TextLines.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "platform/WorkerThreads.h"
#include "values/FolderFilter.h"

namespace quillarde {

namespace {

// A path cut for display: drive, folder part (a leading separator, "..." for what was cut,
// the folder names left) and last name.
struct DisplayPath {
  std::string drive;
  bool leadingSeparator = false;
  bool elided = false;
  std::vector<std::string> folders;
  std::string name;
  char separator = '\\';

  [[nodiscard]] std::string Text() const {
    std::string text = drive;
    if (leadingSeparator) text += separator;
    if (elided) {
      text += "...";
      text += separator;
    }
    for (const auto& folder : folders) {
      text += folder;
      text += separator;
    }
    text += name;
    return text;
  }

  // One cut; false when nothing is left to cut.
  bool Cut() {
    if (leadingSeparator && elided && folders.empty()) {  // \...\ becomes ...\ without drive
      drive.clear();
      leadingSeparator = false;
    } else if (!folders.empty()) {
      folders.erase(folders.begin());
      elided = true;
    } else if (elided) {
      elided = false;
    } else if (!drive.empty()) {
      drive.clear();
    } else if (leadingSeparator) {
      leadingSeparator = false;
    } else {
      return false;
    }
    return true;
  }
};

DisplayPath ParseDisplayPath(std::string_view path, PathStyle style) {
  DisplayPath parts;
  parts.separator = style.separator;
  if (style.drivePrefixes && path.size() >= 2 && path[1] == ':') {
    parts.drive = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
  const std::size_t last = path.rfind(style.separator);
  if (last == std::string_view::npos) {
    parts.name = std::string(path);
    return parts;
  }
  parts.name = std::string(path.substr(last + 1));
  std::string_view folderPart = path.substr(0, last + 1);
  if (folderPart.front() == style.separator) {
    parts.leadingSeparator = true;
    folderPart.remove_prefix(1);
  }
  while (!folderPart.empty()) {
    const std::size_t sep = folderPart.find(style.separator);
    parts.folders.emplace_back(folderPart.substr(0, sep));
    folderPart.remove_prefix(sep + 1);
  }
  return parts;
}

}  // namespace

std::string ValueCountLine(std::size_t count) {
  return "Nombre de valeurs dans la liste : " + std::to_string(count);
}

std::int32_t DepthLimit(const ListExtractionSettings& settings, std::int32_t previous) {
  if (!settings.includeSubFolders) return 0;
  if (settings.allLevels && settings.allLevelsEnabled) return kDeepestLevel;
  if (!settings.allLevels && settings.depthEnabled)
    return std::clamp(settings.depth, 0, kDeepestLevel);
  return previous;
}

std::string OutputForm(std::string entry, const ListExtractionSettings& settings,
                       PathStyle style) {
  return std::string(OutputFormView(entry, settings, style));
}

std::string_view OutputFormView(std::string_view entry, const ListExtractionSettings& settings,
                                PathStyle style) {
  const char sep = style.separator;
  if (settings.outputMode == OutputMode::FoldersOnly) {
    if (settings.extractLastFolder) {
      if (!entry.empty() && entry.back() == sep) entry.remove_suffix(1);
      const std::size_t last = entry.rfind(sep);
      if (last != std::string_view::npos) entry.remove_prefix(last + 1);
    }
    return entry;
  }
  // The path's ends, and a dot after them for the extension.
  const char ends[] = {sep, ':'};
  const std::string_view pathEnds(ends, style.drivePrefixes ? 2 : 1);
  const char endsWithDot[] = {sep, style.drivePrefixes ? ':' : '.', '.'};
  const std::string_view pathEndsOrDot(endsWithDot, style.drivePrefixes ? 3 : 2);
  if (settings.withoutPath) {
    const std::size_t last = entry.find_last_of(pathEnds);
    if (last != std::string_view::npos) entry.remove_prefix(last + 1);
  }
  if (settings.withoutExtension) {
    const std::size_t last = entry.find_last_of(pathEndsOrDot);
    if (last != std::string_view::npos && entry[last] == '.') entry.remove_suffix(entry.size() - last);
  }
  return entry;
}

std::string ShortenPathForDisplay(std::string_view path, int maxWidth, const TextWidth& width,
                                  PathStyle style) {
  if (!width || width(std::string(path)) <= maxWidth) return std::string(path);
  DisplayPath parts = ParseDisplayPath(path, style);
  std::string text = parts.Text();
  while (width(text) > maxWidth && parts.Cut()) text = parts.Text();
  return text;
}

ListExtraction::ListExtraction(ValueListHost& host, Prompts& prompts, ListExtractionView& view,
                               BusyPointer& pointer, FileSystem& fileSystem, PathStyle style)
    : ScruteDossier1(fileSystem, style),
      host_(host),
      prompts_(prompts),
      fileSystem_(fileSystem),
      view_(view),
      pointer_(pointer),
      style_(style) {
  ScruteDossier1.Dossier = "c:\\";
  ScruteDossier1.Filtre = "*.*";
  ScruteDossier1.SousDossier = true;
  ScruteDossier1.MaxPenetration = 10000;
  ScruteDossier1.OnExecute = [this](TScruteDossier& s) { ScruteDossier1Execute(s); };
  ScruteDossier1.OnFinExecute = [this](TScruteDossier& s) { ScruteDossier1FinExecute(s); };
  ScruteDossier1.OnDossier = [this](TScruteDossier& s, const std::string& nom) {
    ScruteDossier1Dossier(s, nom);
  };
  ScruteDossier1.OnFichier = [this](TScruteDossier& s, const std::string& nom) {
    ScruteDossier1Fichier(s, nom);
  };
  ScruteDossier1.OnPrepare = [this](bool folder, const std::string& nom, std::string& out) {
    Prepare(folder, nom, out);
  };
  // Before handing over to the event loop, the latest folder reaches the lower line.
  ScruteDossier1.Yield = [this] {
    if (folderPending_ && clock_() >= nextFolderShow_) ShowFolder();
    if (yield_) yield_();
  };
}

void ListExtraction::Run(ListExtractionSettings& settings) {
  // The walk yields to the event loop, where "Lancer" could be pressed again; a nested run
  // would share the scanner and the result list.
  if (running_) return;
  running_ = true;
  static std::atomic<std::uint64_t> runs{0};
  run_ = ++runs;
  struct RunningFlag {
    bool& running;
    ListExtractionSettings*& live;
    ~RunningFlag() {
      running = false;
      live = nullptr;
    }
  } flag{running_, liveSettings_};

  if (settings.folder.empty()) {
    prompts_.Message(std::string("Vous devez spécifier un dossier à analyser"));
    return;
  }
  if (!fileSystem_.FolderExists(settings.folder)) {
    prompts_.Message(std::string("Le dossier spécifié n'existe pas"));
    return;
  }
  if (settings.folderFilter.empty()) {
    settings.folderFilter = "*";
    view_.FiltersChanged(settings);
  }
  pieces_ = SplitFolderFilter(settings.folderFilter);
  if (!settings.addToCurrentList && !host_.ValueListText().empty() &&
      !prompts_.Confirm(OverwriteTabQuestion(kValueListCaption)))
    return;

  settings_ = settings;
  liveSettings_ = &settings;
  found_.Clear();
  foundPaths_.clear();
  keys_.Clear();
  lastFolderPartValid_ = false;
  folderPending_ = false;
  nextFolderShow_ = std::chrono::steady_clock::time_point::min();
  view_.SetUpperLine({});
  host_.UndoSnapshot().clear();
  depthLimit_ = DepthLimit(settings_, depthLimit_);

  view_.ShowStopButton();
  try {
    BusyPointerGuard busy(pointer_);
    Walk();
  } catch (...) {
    EndOfRun();
    throw;
  }
  EndOfRun();
  // Once the list is in place: names shown with "?" are not the names on disk.
  const std::string notice = InexactNamesNotice(ScruteDossier1.NomsInexacts());
  if (!notice.empty()) prompts_.Information(notice);
}

void ListExtraction::Walk() {
  ScruteDossier1.Execute();

  // The value list's new text, built in one buffer: each entry once, in order, in its output
  // form, each on a line of its own.
  std::string text;
  std::size_t lines = 0;
  if (settings_.addToCurrentList) {
    // The first new entry starts a line of its own even when the list does not end with a
    // line break; an empty entry stays an empty line.
    text = host_.ValueListText();
    if (!text.empty() && !EndsWithLineBreak(text)) text += kLineBreak;
    lines = CountLines(text);
  }
  // The sort and the text are the long part of a big walk's end: run where the host runs its
  // long work (off the window's thread in the window).
  host_.RunWork([&] {
    const std::vector<std::uint32_t> order = keys_.Order();
    // Slices of the sorted entries, each starting where a run of equal keys starts, written on
    // a few threads and joined in order: the entries lie all over memory.
    const std::size_t n = order.size();
    const unsigned parts = n >= kEntriesOnThreads ? WorkerThreads::DefaultCount() : 1;
    std::vector<std::size_t> starts(parts + 1, n);
    starts[0] = 0;
    for (unsigned k = 1; k < parts; ++k) {
      std::size_t at = std::max(starts[k - 1], n / parts * k);
      while (at > 0 && at < n && keys_.Equal(order[at - 1], order[at])) ++at;
      starts[k] = at;
    }
    std::vector<std::string> pieces(parts);
    std::vector<std::size_t> counts(parts);
    WorkerThreads::ForEach(parts, parts, [&](std::size_t k) {
      counts[k] = AppendEntries(order, starts[k], starts[k + 1], parts == 1 ? text : pieces[k]);
    });
    if (parts > 1) {
      std::size_t size = text.size();
      for (const std::string& piece : pieces) size += piece.size();
      text.reserve(size);
      for (std::string& piece : pieces) {
        text += piece;
        std::string().swap(piece);
      }
    }
    for (const std::size_t count : counts) lines += count;
    keys_.Clear();
    found_.Clear();
    std::vector<std::size_t>().swap(foundPaths_);
  });
  ScruteDossier1.ReleasePrepared();
  if (settings_.addToCurrentList) host_.SetValueListText({});

  view_.SetUpperLine(ValueCountLine(lines));
  view_.SetLowerLine(std::string("Chargement des valeurs dans l'onglet \"Liste de valeurs\""));
  view_.RepaintNow();

  host_.TakeValueListText(std::move(text));  // in one step
  host_.SetStatusText(LineCountMessage(lines));
}

std::size_t ListExtraction::AppendEntries(const std::vector<std::uint32_t>& order, std::size_t begin,
                                          std::size_t end, std::string& text) const {
  // Room for the slice's share of every entry's bytes.
  const std::size_t all = found_.Bytes() + found_.size() * kLineBreak.size();
  text.reserve(text.size() + (order.empty() ? 0 : all / order.size() * (end - begin) + (end - begin)));
  std::size_t lines = 0;
  // The entries kept of the current run of equal keys: a later one of the run goes only when
  // it is one of them again (same output form, same path).
  std::vector<std::uint32_t> run;
  for (std::size_t at = begin; at < end; ++at) {
    const std::uint32_t i = order[at];
    // The entries lie where the walk's threads made them: ask for those a little ahead.
    if (at + 16 < end) {
      __builtin_prefetch(found_[order[at + 16]].data());
      __builtin_prefetch(keys_.Key(order[at + 16]).data());
    }
    if (run.empty() || !keys_.Equal(run.front(), i)) {
      run.clear();
    } else if (std::any_of(run.begin(), run.end(), [&](std::uint32_t kept) {
                 return foundPaths_[kept] == foundPaths_[i] && found_[kept] == found_[i];
               })) {
      continue;
    }
    run.push_back(i);
    text += found_[i];
    text += kLineBreak;
    ++lines;
  }
  return lines;
}

std::chrono::steady_clock::time_point ListExtraction::CoarseNow() {
  timespec now{};
  if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) return std::chrono::steady_clock::now();
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(now.tv_sec) +
                                                                      std::chrono::nanoseconds(now.tv_nsec)));
}

void ListExtraction::EndOfRun() {
  found_.Clear();
  foundPaths_ = {};
  keys_.Clear();
  ScruteDossier1.ReleasePrepared();
  view_.FocusBrowseButton();
  view_.HideStopButton();
  view_.SetLowerLine({});
}

void ListExtraction::ScruteDossier1Execute(TScruteDossier& Sender) {
  Sender.Dossier = settings_.folder;
  if (settings_.fileFilter.empty()) {
    settings_.fileFilter = "*.*";
    if (liveSettings_) {
      liveSettings_->fileFilter = settings_.fileFilter;
      view_.FiltersChanged(*liveSettings_);
    }
  }
  Sender.Filtre = settings_.fileFilter;
  Sender.MaxPenetration = depthLimit_;
}

void ListExtraction::ScruteDossier1FinExecute(TScruteDossier&) {
  folderPending_ = false;
  view_.SetLowerLine({});
  view_.SetUpperLine({});
}

void ListExtraction::ScruteDossier1Dossier(TScruteDossier& Sender, const std::string& Nom) {
  folder_.assign(Nom);
  folderPending_ = true;
  if (clock_() >= nextFolderShow_) ShowFolder();
  if (settings_.outputMode == OutputMode::FilesOnly) return;
  if (AddPrepared(Sender.Prepared())) return;
  if (FolderEntrySelected(pieces_, Nom, style_)) Add(Nom + style_.separator);
}

// On the walk's threads: the same test as the report's, and the key, for the output mode the
// run froze at its start.
// The files of a folder come in a row on the thread that reads it, and the test looks at the
// folder part alone: one test per folder, remembered by the thread for this run.
bool ListExtraction::FileSelectedOnThisThread(std::string_view nom) const {
  struct Last {
    std::uint64_t run = 0;
    std::string folderPart;
    bool selected = false;
  };
  thread_local Last last;
  const std::size_t cut = nom.find_last_of(style_.drivePrefixes ? std::string_view(pathEndsWithDrive_)
                                                                : std::string_view(pathEnds_));
  const std::string_view folderPart = nom.substr(0, cut == std::string_view::npos ? 0 : cut + 1);
  if (last.run == run_ && last.folderPart == folderPart) return last.selected;
  last.run = 0;
  last.selected = FileEntrySelected(pieces_, nom, style_);
  last.folderPart.assign(folderPart);
  last.run = run_;
  return last.selected;
}

void ListExtraction::Prepare(bool folder, const std::string& nom, std::string& out) const {
  if (folder != (settings_.outputMode == OutputMode::FoldersOnly)) return;
  const std::size_t start = out.size();
  try {
    if (!(folder ? FolderEntrySelected(pieces_, nom, style_) : FileSelectedOnThisThread(nom))) {
      out += 'N';
      return;
    }
    const std::string withEnd = folder ? nom + style_.separator : std::string();  // a folder entry ends with it
    const std::string_view entry = folder ? std::string_view(withEnd) : std::string_view(nom);
    const std::size_t hash = PathHash(entry);
    out += 'K';
    out.append(sizeof(std::uint32_t), '\0');
    out.append(reinterpret_cast<const char*>(&hash), sizeof hash);
    const std::size_t keyStart = out.size();
    AppendSortKey(entry, out);
    const auto keySize = static_cast<std::uint32_t>(out.size() - keyStart);
    std::memcpy(out.data() + start + 1, &keySize, sizeof keySize);
    out += OutputFormView(entry, settings_, style_);
  } catch (...) {
    out.resize(start);  // an invalid mask fails in the report, in the walk's order
  }
}

bool ListExtraction::AddPrepared(std::string_view prepared) {
  if (prepared.empty()) return false;
  if (prepared.front() == 'K') {
    std::uint32_t keySize = 0;
    std::size_t hash = 0;
    std::memcpy(&keySize, prepared.data() + 1, sizeof keySize);
    std::memcpy(&hash, prepared.data() + 1 + sizeof keySize, sizeof hash);
    prepared.remove_prefix(1 + sizeof keySize + sizeof hash);
    keys_.AddKeyView(prepared.substr(0, keySize));
    found_.AppendView(prepared.substr(keySize));
    foundPaths_.push_back(hash);
  }
  return true;
}

void ListExtraction::ShowFolder() {
  static const std::string exploring = std::string("Exploration du dossier :");
  view_.SetUpperLine(exploring);
  view_.SetLowerLine(ShortenPathForDisplay(folder_, kProgressPathWidth, textWidth_, style_));
  folderPending_ = false;
  nextFolderShow_ = clock_() + kFolderLineSlice;
}

void ListExtraction::ScruteDossier1Fichier(TScruteDossier& Sender, const std::string& Nom) {
  if (settings_.outputMode == OutputMode::FoldersOnly) return;
  if (AddPrepared(Sender.Prepared())) return;
  // The test looks at the folder part alone, and the files of one folder come in a row: one
  // test per folder answers for all of them.
  const std::size_t cut = Nom.find_last_of(style_.drivePrefixes
                                               ? std::string_view(pathEndsWithDrive_)
                                               : std::string_view(pathEnds_));
  const std::string_view folderPart =
      std::string_view(Nom).substr(0, cut == std::string::npos ? 0 : cut + 1);
  if (!lastFolderPartValid_ || folderPart != lastFolderPart_) {
    lastFolderPartValid_ = false;
    lastFolderSelected_ = FileEntrySelected(pieces_, Nom, style_);
    lastFolderPart_.assign(folderPart);
    lastFolderPartValid_ = true;
  }
  if (lastFolderSelected_) Add(Nom);
}

}  // namespace quillarde
