#pragma once
// TScruteDossier walks one folder, and optionally its sub-folders down to a depth limit, and
// reports matching files and every sub-folder through callbacks. The folders are read on a few
// threads, ahead of the reports; the reports, the yields and the stop request keep to the calling
// thread, in the order of a walk that reads one folder after the other.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/PathStyle.h"
#include "platform/DirectoryListing.h"

namespace quillarde {

class TScruteDossier {
 public:
  using TScruteEvent = std::function<void(TScruteDossier& Sender, const std::string& Nom)>;
  using TNotifyEvent = std::function<void(TScruteDossier& Sender)>;

  explicit TScruteDossier(FileSystem& fileSystem = NativeFileSystem(),
                          PathStyle style = PathStyle::Native());

  std::string Dossier = "c:\\";  // start folder; one trailing separator is ignored (not a root's)
  std::string Filtre = "*.*";    // search patterns separated by ";"
  bool SousDossier = true;
  std::int32_t MaxPenetration = 10000;  // deepest level listed; the start folder is level 0
  TScruteEvent OnFichier;
  TScruteEvent OnDossier;
  TNotifyEvent OnExecute;
  TNotifyEvent OnFinExecute;
  // Processes pending user-interface events; unset means the walk never yields.
  std::function<void()> Yield;
  // Work for the walk's threads, done as a folder is read for each file that a piece matches
  // and each sub-folder, with the path it will be reported with; what it appends to `out` (and
  // only that) is handed to that report (Prepared()). Called from several threads at once: it
  // may read only what stays unchanged during the walk. Taken as it stands after OnExecute.
  using TPrepareEvent = std::function<void(bool folder, const std::string& Nom, std::string& out)>;
  TPrepareEvent OnPrepare;
  // Inside OnFichier and OnDossier: what OnPrepare wrote for the entry reported (empty when it
  // was not called, as for entries of a very large folder read at the end of the walk). It
  // stays in place, unchanged, until ReleasePrepared() or the next run, so a report may keep
  // looking at it instead of copying it.
  [[nodiscard]] std::string_view Prepared() const { return prepared_; }
  void ReleasePrepared();
  // Threads that read folders (at least 1). A depth limit raised during a run reaches no deeper
  // than the limit at its start.
  unsigned Threads;

  bool Arret = false;  // stop request

  // Names reported by the last run that their path texts cannot spell (each shows U+FFFD where
  // the bytes are not UTF-8, and "?" for CR and LF): how
  // many, and the first few reported paths. The walk itself goes into the real folders.
  struct InexactNames {
    std::size_t count = 0;
    std::vector<std::string> first;
  };
  [[nodiscard]] const InexactNames& NomsInexacts() const { return inexact_; }

  // One run; returns when the walk has ended, completed or stopped. A callback that throws
  // ends the run (OnFinExecute is not called) and the failure passes to the caller.
  void Execute();

 private:
  struct Run;
  struct Node;
  struct Level;
  // Enters a folder the walk stands in: its file pass, then its sub-folders one by one.
  void Open(Run& run, std::shared_ptr<Node> node, std::int64_t depth);
  void FilePass(Run& run, Level& level);
  void Met(const DirectoryEntry& entry, const std::string& path);

  FileSystem& fileSystem_;
  PathStyle style_;
  InexactNames inexact_;
  std::string_view prepared_;
  std::deque<std::string> kept_;  // what OnPrepare wrote, a folder's worth each
};

// The notice shown once at the end of a run that met such names; empty when it met none.
[[nodiscard]] std::string InexactNamesNotice(const TScruteDossier::InexactNames& names);

}  // namespace quillarde
