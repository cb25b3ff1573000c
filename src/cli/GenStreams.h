#pragma once
// The files of quillarde-gen that are no regular files: a pipe (<(...), >(...), a named pipe),
// a terminal, a device. The command line reads them to their end and writes them directly, as
// a shell tool does; the window refuses them, since its open dialog would hang on them. Paths
// are the file system's bytes.

#include <cstdio>
#include <string>
#include <string_view>

namespace quillarde {

// Whether the path names something that exists and is neither a regular file nor a folder.
[[nodiscard]] bool IsStream(const std::string& path);

// Whether the path names this process's standard output (/dev/stdout, /dev/fd/1), which the
// command writes through its own standard output, whatever the output is.
[[nodiscard]] bool IsStandardOutput(const std::string& path);

// Everything that can be read from the stream; "Impossible d'ouvrir le fichier \"%s\". %s".
[[nodiscard]] std::string ReadStreamBytes(const std::string& path);

// The bytes written to the stream as they are; "Impossible d'écrire dans \"%s\". %s".
void WriteStreamBytes(const std::string& path, std::string_view bytes);

// The same, piece by piece, for output written as it is made.
class StreamWriter {
 public:
  explicit StreamWriter(const std::string& path);
  ~StreamWriter();
  StreamWriter(const StreamWriter&) = delete;
  StreamWriter& operator=(const StreamWriter&) = delete;
  void Append(std::string_view bytes);
  // Flushed and closed; a failure names the system's reason.
  void Close();

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

}  // namespace quillarde
