#pragma once
// Writing a whole file the way a shell's ">" may, without ever leaving half of it where the old
// one was. Paths are UTF-8 texts, as the file system names them; a failure is a
// Failure carrying the error box's message "Impossible de créer le fichier \"%s\". %s".
//
// How a file is written:
// - atomically (the default): the new bytes go into a temporary file in the target's folder,
//   unnamed where the file system allows it, which takes the target's place once complete; an
//   existing file keeps its owner, group and permissions (its access list included);
// - in place (truncated, written, flushed to disk), where the atomic way would change more than
//   the bytes: a file with several hard links, a file whose owner, group or access list could
//   not be given back, a writable file in a folder that cannot be written;
// - directly, for a pipe, a terminal or a device, when the caller accepts them.
// Only a file the user may write is replaced, as ">" would; a symbolic link is followed, a
// dangling one to create the file it names.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quillarde {

struct SafeWriteOptions {
  // A pipe, a terminal or a device is written directly instead of being refused.
  bool streams = false;
  // An unnamed temporary (nothing left behind if the process dies) where the system has one.
  bool unnamedTemporary = true;
  // The bytes the caller means to write, when it knows them: a file written in place keeps its
  // old bytes unless the disk has room for that many (the first piece written counts too).
  std::uint64_t expectedSize = 0;
};

// One file being written; dropped unless committed: the old file stays whole, the temporary goes.
class SafeWriter {
 public:
  explicit SafeWriter(const std::string& path, SafeWriteOptions options = {});
  // Writes to a descriptor the caller keeps (standard output); `name` names it in failures.
  SafeWriter(int descriptor, const std::string& name);
  ~SafeWriter();
  SafeWriter(const SafeWriter&) = delete;
  SafeWriter& operator=(const SafeWriter&) = delete;

  // Buffered: small pieces cost no system call each.
  void Append(std::string_view bytes);
  // The file takes its new bytes; the writer is done.
  void Commit();
  // Whether a failure leaves the old file whole (false: in place or a stream).
  [[nodiscard]] bool Atomic() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Replaces (or creates) a file with `bytes` as a whole.
void ReplaceFileBytes(const std::string& path, std::string_view bytes);

// Called once at the start of each program, before any thread: reads the file creation mask
// and lets a file-size limit fail the write ("Fichier trop gros") instead of killing the program.
void PrepareSaving();

// Termination, interruption or hang-up first removes the named temporaries being written, then
// ends the program as the signal would (a signal already ignored stays ignored). A program may
// set its own handlers for some of them afterwards.
void RemoveTemporariesOnSignals();

// The path as the error boxes name it: a relative one is taken from the current folder.
[[nodiscard]] std::string FullPath(const std::string& path);

// The system's description of an error number, in French where the system has it.
[[nodiscard]] std::string SystemErrorText(int error);

// "Impossible de créer le fichier \"%s\". %s" for `path` and the reason given.
[[noreturn]] void FailCreate(const std::string& path, const std::string& reason);
[[noreturn]] void FailCreate(const std::string& path, int error);

// The native name of a path text; false when it names nothing (empty, or cut short by a NUL).
[[nodiscard]] bool NativeName(const std::string& path, std::string& native);

// The reason given for a device or a pipe where a file was expected.
[[nodiscard]] std::string NotARegularFile();

}  // namespace quillarde
