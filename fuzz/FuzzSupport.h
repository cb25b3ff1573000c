#pragma once
// What every fuzz target shares: the input read as a few pieces, the check that stops a run
// with the property that failed, and the seeds a target makes from the awkward-text table.
//
// Each target defines quillarde::fuzz::TestOneInput and Seeds(); FuzzEntry.cpp hands it every
// input. Built with clang and libFuzzer it is a fuzzer (`make fuzz`); built with the project's
// compiler, ReplayMain.cpp replays its seeds and saved crash inputs (ctest's fuzz_replay_<name>).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace quillarde::fuzz {

// The bytes as a C string literal, for a failure's message.
inline std::string Quoted(std::string_view bytes, std::size_t limit = 200) {
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  if (bytes.size() > limit) out += "...";
  return out + "\"";
}

// True when every line break of `text` is CR LF.
inline bool CrLfOnly(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

[[noreturn]] inline void Fail(const char* file, int line, const char* condition,
                              const std::string& detail) {
  std::fprintf(stderr, "%s:%d: property failed: %s\n  %s\n", file, line, condition,
               detail.c_str());
  std::fflush(stderr);
  std::abort();
}

// A property that must hold for every input; `detail` is built only when it fails.
#define FUZZ_CHECK(condition, detail)                                              \
  do {                                                                             \
    if (!(condition)) ::quillarde::fuzz::Fail(__FILE__, __LINE__, #condition, (detail)); \
  } while (0)

// Reads an input front to back: steering bytes, then texts, each with a two-byte length
// (cut short by the end of the input), then the rest. Past the end everything is empty or 0.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : bytes_(reinterpret_cast<const char*>(data), size) {}

  [[nodiscard]] std::uint8_t Byte() {
    if (bytes_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return b;
  }
  [[nodiscard]] std::string Text(std::size_t limit = 0xFFFF) {
    std::size_t length = Byte();
    length |= static_cast<std::size_t>(Byte()) << 8;
    if (length > limit) length = limit;
    if (length > bytes_.size()) length = bytes_.size();
    std::string text(bytes_.substr(0, length));
    bytes_.remove_prefix(length);
    return text;
  }
  [[nodiscard]] std::string Rest() {
    std::string rest(bytes_);
    bytes_ = {};
    return rest;
  }
  [[nodiscard]] bool empty() const { return bytes_.empty(); }

 private:
  std::string_view bytes_;
};

// Writes inputs in the form FuzzInput reads, for the seeds.
class SeedWriter {
 public:
  SeedWriter& Byte(std::uint8_t b) {
    bytes_ += static_cast<char>(b);
    return *this;
  }
  SeedWriter& Text(std::string_view text) {
    const std::size_t length = text.size() > 0xFFFF ? 0xFFFF : text.size();
    Byte(static_cast<std::uint8_t>(length & 0xFF));
    Byte(static_cast<std::uint8_t>(length >> 8));
    bytes_.append(text.substr(0, length));
    return *this;
  }
  SeedWriter& Rest(std::string_view text) {
    bytes_.append(text);
    return *this;
  }
  [[nodiscard]] std::string bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// The target's own seeds, made from the awkward-text table (the files under fuzz/seeds/<name>/
// come on top).
[[nodiscard]] std::vector<std::string> Seeds();

// Checks the target's properties on one input; a property that fails stops the run.
void TestOneInput(FuzzInput& input);

}  // namespace quillarde::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
