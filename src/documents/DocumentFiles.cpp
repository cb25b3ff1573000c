#include "documents/DocumentFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "common/Failure.h"
#include "common/SafeWrite.h"
#include "documents/FileFormats.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

[[noreturn]] void FailOpen(const std::string& path, const std::string& reason) {
  throw Failure(std::string("Impossible d'ouvrir le fichier \"") + FullPath(path) + "\". " + reason);
}
[[noreturn]] void FailOpen(const std::string& path, int error) {
  FailOpen(path, SystemErrorText(error));
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
};

// A large text in memory is touched once per 2 MB page instead of once per 4 kB one.
void AskForLargePages(char* data, std::size_t size) {
  constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
  if (size < 4 * kLarge) return;
  const std::uintptr_t start =
      (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLarge - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

// A regular file read whole. `room(size, kept)` gives a buffer of `size` bytes that holds the
// first `kept` bytes read so far; the first call's size comes from the file's own.
// A regular file opened for reading, or the open error box's failure.
Descriptor OpenForReading(const std::string& path, struct stat& status) {
  std::string native;
  if (!NativeName(path, native)) FailOpen(path, ENOENT);
  // Not blocking, so that a named pipe without a writer does not hang the window.
  Descriptor fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) FailOpen(path, errno);
  if (fstat(fd.get(), &status) != 0) FailOpen(path, errno);
  if (S_ISDIR(status.st_mode)) FailOpen(path, EISDIR);
  if (!S_ISREG(status.st_mode)) FailOpen(path, NotARegularFile());
  return fd;
}

template <class Room>
std::size_t ReadWhole(const std::string& path, Room&& room) {
  struct stat status {};
  const Descriptor fd = OpenForReading(path, status);

  // The size is a hint only: a file may grow while it is read, and some report none.
  std::size_t capacity = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1;
  char* data = room(capacity, 0);
  std::size_t size = 0;
  for (;;) {
    if (size == capacity) {
      capacity = capacity * 2 + kChunk;
      data = room(capacity, size);
    }
    const ssize_t got = ::read(fd.get(), data + size, capacity - size);
    if (got < 0) {
      if (errno == EINTR) continue;
      FailOpen(path, errno);
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  return size;
}

}  // namespace

std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  const std::size_t size = ReadWhole(path, [&bytes](std::size_t capacity, std::size_t kept) {
    if (kept == 0) {
      bytes.reserve(capacity);
      AskForLargePages(bytes.data(), capacity);
    }
    bytes.resize(capacity);
    return bytes.data();
  });
  bytes.resize(size);
  return bytes;
}

FileBytes ReadFileBuffer(const std::string& path) {
  FileBytes bytes;
  bytes.size = ReadWhole(path, [&bytes](std::size_t capacity, std::size_t kept) {
    auto larger = std::make_unique_for_overwrite<char[]>(capacity);
    if (kept != 0) std::memcpy(larger.get(), bytes.data.get(), kept);
    bytes.data = std::move(larger);
    return bytes.data.get();
  });
  return bytes;
}

void RequireReadableFile(const std::string& path) {
  struct stat status {};
  (void)OpenForReading(path, status);
}

std::string ReadPlainFile(const std::string& path) { return PlainTextOf(ReadFileBytes(path)); }

std::string ReadPlainFile(const std::string& path, TextEncoding& encoding) {
  std::string bytes = ReadFileBytes(path);
  encoding = PlainEncodingOf(bytes);
  return PlainTextOf(std::move(bytes), encoding);
}

std::string ReadBatchFile(const std::string& path) { return BatchTextOf(ReadFileBytes(path)); }

namespace {

bool IsCombiningAccentAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const auto next = static_cast<unsigned char>(text[at + 1]);
  return (lead == 0xCC && next >= 0x80 && next <= 0xBF) ||
         (lead == 0xCD && next >= 0x80 && next <= 0xAF);
}

// `text` converted a piece at a time by `append`, each piece ending before a character that
// starts a line (a combining accent folds into the letter before it, so never cut between).
template <class Append>
void WriteConverted(SafeWriter& file, std::string_view text, Append&& append) {
  std::string chunk;
  chunk.reserve(kChunk);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.size(), at + kChunk);
    if (end < text.size()) {
      const std::size_t brk = text.rfind('\n', end);
      end = brk != std::string_view::npos && brk >= at ? brk + 1 : end;
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
      // In a line longer than a piece: nor before an accent U+0300..U+036F that the letter
      // before it takes in ("e" then U+0301 is "é", "e" and a lone accent would be "e?").
      while (end + 1 < text.size() && IsCombiningAccentAt(text, end)) end += 2;
    }
    chunk.clear();
    append(chunk, text.substr(at, end - at));
    file.Append(chunk);
    at = end;
  }
}

}  // namespace

// A Windows-1252 or DOS file takes at most the bytes of the text: room for that many is taken
// before a file written in place loses its old bytes.
SafeWriter WriterFor(const std::string& path, std::size_t bytes) {
  return SafeWriter(path, {.expectedSize = bytes});
}

void WritePlainFile(const std::string& path, std::string_view text) {
  SafeWriter file = WriterFor(path, text.size());
  WriteConverted(file, text, AppendWindows1252Bytes);
  file.Commit();
}

void WriteUtf8File(const std::string& path, std::string_view text, bool marked) {
  const std::string_view mark = marked ? kByteOrderMark : Utf8MarkFor(text);
  if (mark.empty()) {
    ReplaceFileBytes(path, text);
  } else {
    ReplaceFileBytes(path, std::string(mark) + std::string(text));
  }
}

void WriteBatchFile(const std::string& path, std::string_view text) {
  SafeWriter file = WriterFor(path, text.size() + 2);  // a last CR LF may be added
  WriteConverted(file, text, AppendOemBytes);
  if (!text.empty() && !text.ends_with("\r\n")) file.Append("\r\n");
  file.Commit();
}

void WriteWorkspaceFile(const std::string& path, std::string_view text) {
  SafeWriter file = WriterFor(path, kWorkspaceHeader.size() + text.size());
  file.Append(kWorkspaceHeader);
  WriteConverted(file, text, AppendWindows1252Bytes);
  file.Commit();
}

std::string ReadScriptFile(const std::string& path) {
  TextEncoding encoding = TextEncoding::Windows1252;
  return ReadScriptFile(path, encoding);
}

std::string ReadScriptFile(const std::string& path, TextEncoding& encoding) {
  return ScriptTextOf(ReadFileBytes(path), ScriptFormatOf(path), std::nullopt, &encoding);
}

void WriteDocument(const std::string& path, std::string_view text, DocumentFormat format) {
  switch (format) {
    case DocumentFormat::Plain: WritePlainFile(path, text); return;
    case DocumentFormat::Batch: WriteBatchFile(path, text); return;
    case DocumentFormat::Workspace: WriteWorkspaceFile(path, text); return;
    case DocumentFormat::Utf8: WriteUtf8File(path, text); return;
    case DocumentFormat::Utf8Marked: WriteUtf8File(path, text, true); return;
  }
}

}  // namespace quillarde
