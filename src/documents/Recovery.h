#pragma once
// Snapshots of the texts no save has caught up with, kept in the user's state folder so that a
// crash or a quit loses nothing typed. Each tab has one snapshot file holding its text (every
// byte, NUL included) and the file the text came from; a snapshot is written whole or not at all.
// No Qt here: the window decides when to write, and SnapshotWriter writes off its thread.

#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "documents/Documents.h"
#include "documents/FileFormats.h"

namespace quillarde {

struct Snapshot {
  DocumentTab tab = DocumentTab::BaseScript;
  std::string fileName;  // "" for a text that never came from or went to a file
  std::string text;
  DocumentFormat format = DocumentFormat::Plain;  // the file's, for "Enregistrer"
};

// A snapshot as the bytes of its file, and back; nullopt for bytes that are not a whole snapshot
// (cut short, or not one at all).
[[nodiscard]] std::string SnapshotBytes(const Snapshot& snapshot);
[[nodiscard]] std::optional<Snapshot> ParseSnapshot(std::string_view bytes);

// $XDG_STATE_HOME/quillarde, else ~/.local/state/quillarde (a relative XDG_STATE_HOME is
// ignored, as the base directory rules say); "" when neither is known.
[[nodiscard]] std::string DefaultRecoveryFolder();

// The snapshots of one program instance. Only the instance holding the folder's lock reads or
// writes them: a second one running meanwhile keeps its hands off.
class RecoveryFolder {
 public:
  explicit RecoveryFolder(std::string folder);
  ~RecoveryFolder();
  RecoveryFolder(const RecoveryFolder&) = delete;
  RecoveryFolder& operator=(const RecoveryFolder&) = delete;

  // Creates the folder (owner only) and takes its lock; false when another instance holds it
  // or the folder cannot be made. The snapshots an earlier run left are put aside as the ones to
  // take back, so that this run's own snapshots never overwrite them; the half-written copies
  // of a run that died writing go.
  bool Open();
  [[nodiscard]] bool Held() const { return lock_ >= 0; }

  // The earlier run's snapshots that read whole, in tab order.
  [[nodiscard]] std::vector<Snapshot> Earlier() const;
  [[nodiscard]] bool HasEarlier() const { return !Earlier().empty(); }
  // The earlier run's snapshots are taken back: they go.
  void ForgetEarlier();

  // Replaces the tab's snapshot; a failure (a full disk) leaves the previous one whole and is
  // reported by false, never thrown: a snapshot must not interrupt typing.
  bool Write(const Snapshot& snapshot);
  void Remove(DocumentTab tab);
  // The path of the tab's snapshot, and of the earlier run's.
  [[nodiscard]] std::string PathOf(DocumentTab tab) const;
  [[nodiscard]] std::string EarlierPathOf(DocumentTab tab) const;

 private:
  std::string folder_;
  int lock_ = -1;
};

// Writes a folder's snapshots on a thread of its own, so that writing a big text never holds
// the window up. Each tab's requests are carried out in the order they were made, one at a
// time (two writes never race on a file); a request not begun yet gives way to a newer one for
// the same tab.
class SnapshotWriter {
 public:
  // `written` is called on the writer's thread after each write, with its tab and whether it
  // went through.
  explicit SnapshotWriter(RecoveryFolder& folder,
                          std::function<void(DocumentTab, bool)> written = {});
  // Carries out what was asked first.
  ~SnapshotWriter();
  SnapshotWriter(const SnapshotWriter&) = delete;
  SnapshotWriter& operator=(const SnapshotWriter&) = delete;

  void Write(Snapshot snapshot);
  void Remove(DocumentTab tab);
  // Returns once everything asked so far is done.
  void Finish();

 private:
  struct Request {
    bool remove = false;
    Snapshot snapshot;
  };
  void Ask(Request request);
  void Run();

  RecoveryFolder& folder_;
  std::function<void(DocumentTab, bool)> written_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::array<std::optional<Request>, 3> pending_;  // by DocumentTab
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace quillarde
