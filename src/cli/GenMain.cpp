// quillarde-gen: the generation command and the list builder from the command line.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/GenOptions.h"
#include "cli/GenRun.h"
#include "common/Failure.h"
#include "common/SafeWrite.h"

#ifndef QUILLARDE_VERSION
#define QUILLARDE_VERSION "0"
#endif

namespace {

class StandardConsole final : public quillarde::Console {
 public:
  std::string ReadStandardInput() override {
    std::string bytes;
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes.append(buffer, n);
    // A read that failed (a folder as input, a closed descriptor) is no empty or shorter list.
    if (std::ferror(stdin)) {
      const int error = errno;
      throw quillarde::Failure(std::string("Impossible de lire l'entrée standard. ") +
                               quillarde::SystemErrorText(error));
    }
    return bytes;
  }
  bool WriteStandardOutput(std::string_view bytes) override {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
           std::fflush(stdout) == 0;
  }
  void WriteStandardError(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
  std::optional<std::uint64_t> StandardOutputFileEnd() override {
    const int fd = fileno(stdout);
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const int flags = fcntl(fd, F_GETFL);
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (flags == -1 || ((flags & O_APPEND) == 0 && at != status.st_size)) return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
  }
  bool CutStandardOutput(std::uint64_t size) override {
    const int fd = fileno(stdout);
    return std::fflush(stdout) == 0 && ftruncate(fd, static_cast<off_t>(size)) == 0 &&
           lseek(fd, static_cast<off_t>(size), SEEK_SET) != -1;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  quillarde::PrepareSaving();
  quillarde::RemoveTemporariesOnSignals();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  StandardConsole console;
  return quillarde::RunGenCommand(quillarde::ParseGenCommand(arguments), console,
                                  QUILLARDE_VERSION);
}
