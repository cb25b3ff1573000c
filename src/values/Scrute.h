#pragma once
// TScruteDossier walks one folder, and optionally its sub-folders down to a depth limit, and
// reports matching files and every sub-folder through callbacks. It keeps nothing itself.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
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

  bool Arret = false;  // stop request

  // Names reported by the last run that their path texts cannot spell (each shows "?" where
  // Windows-1252 has no character, where the bytes are not UTF-8, and for CR and LF): how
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
  struct Walk;
  struct Level;
  // Lists a folder the walk stands in: its file pass and its sub-folders.
  void Open(Walk& walk, std::int64_t level);
  void FilePass(Walk& walk, Level& level);
  void Met(const DirectoryEntry& entry, const std::string& path);

  FileSystem& fileSystem_;
  PathStyle style_;
  InexactNames inexact_;
};

// The notice shown once at the end of a run that met such names; empty when it met none.
[[nodiscard]] std::string InexactNamesNotice(const TScruteDossier::InexactNames& names);

}  // namespace quillarde
