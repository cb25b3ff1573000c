#include "cli/GenStreams.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include "common/Failure.h"
#include "common/SafeWrite.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

[[noreturn]] void FailRead(const std::string& path, int error) {
  throw Failure(std::string("Impossible d'ouvrir le fichier \"") + path + "\". " +
                SystemErrorText(error));
}

[[noreturn]] void FailWrite(const std::string& path, int error) {
  throw Failure(std::string("Impossible d'écrire dans \"") + path + "\". " + SystemErrorText(error));
}

}  // namespace

bool IsStream(const std::string& path) {
  std::string native;
  if (!NativeName(path, native)) return false;
  struct stat status {};
  return stat(native.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
         !S_ISDIR(status.st_mode);
}

bool IsStandardOutput(const std::string& path) {
  return path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1";
}

std::string ReadStreamBytes(const std::string& path) {
  std::string native;
  if (!NativeName(path, native)) FailRead(path, ENOENT);
  // Blocking: a pipe is read until its writer is done, as cat reads it.
  File file(std::fopen(native.c_str(), "rbe"), &std::fclose);
  if (!file) FailRead(path, errno);
  std::string bytes;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, got);
  if (std::ferror(file.get())) FailRead(path, errno);
  return bytes;
}

void WriteStreamBytes(const std::string& path, std::string_view bytes) {
  StreamWriter writer(path);
  writer.Append(bytes);
  writer.Close();
}

StreamWriter::StreamWriter(const std::string& path) : path_(path) {
  std::string native;
  if (!NativeName(path, native)) FailWrite(path, ENOENT);
  // It exists, and a pipe or a device has nothing to replace: written as it is.
  file_ = std::fopen(native.c_str(), "wbe");
  if (file_ == nullptr) FailWrite(path, errno);
}

StreamWriter::~StreamWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

void StreamWriter::Append(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) FailWrite(path_, errno);
}

void StreamWriter::Close() {
  if (std::fflush(file_) != 0) FailWrite(path_, errno);
  std::FILE* file = std::exchange(file_, nullptr);
  if (std::fclose(file) != 0) FailWrite(path_, errno);
}

}  // namespace quillarde
