#pragma once
// Writing a whole file so that a failure never leaves half of it where the old one was. Paths
// are Windows-1252 texts (the native name is their UTF-8 form); a failure is a Failure carrying
// the error box's message "Impossible de créer le fichier \"%s\". %s".

#include <memory>
#include <string>
#include <string_view>

namespace quillarde {

// A file written beside its target and put in its place once complete; dropped unless
// committed. An existing file keeps its permissions.
class SafeWriter {
 public:
  explicit SafeWriter(const std::string& path);
  ~SafeWriter();
  SafeWriter(const SafeWriter&) = delete;
  SafeWriter& operator=(const SafeWriter&) = delete;

  void Append(std::string_view bytes);
  // The file takes its new bytes; the writer is done.
  void Commit();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Replaces (or creates) a file with `bytes` as a whole.
void ReplaceFileBytes(const std::string& path, std::string_view bytes);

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
