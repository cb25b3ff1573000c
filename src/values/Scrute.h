#pragma once
// TScruteDossier walks one folder, and optionally its sub-folders down to a depth limit, and
// reports matching files and every sub-folder through callbacks. It keeps nothing itself.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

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

  // One run; returns when the walk has ended, completed or stopped. A callback that throws
  // ends the run (OnFinExecute is not called) and the failure passes to the caller.
  void Execute();

 private:
  struct Walk;
  void Visit(Walk& walk, std::int64_t level);
  void FilePass(Walk& walk, const std::string& folder, std::size_t prefix);

  FileSystem& fileSystem_;
  PathStyle style_;
};

}  // namespace quillarde
