#pragma once
// The standard streams of quillarde-gen, behind a seam so that tests can stand in for them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillarde {

// The standard streams, as bytes.
class Console {
 public:
  virtual ~Console() = default;
  [[nodiscard]] virtual std::string ReadStandardInput() = 0;
  // False when the bytes could not all be written.
  virtual bool WriteStandardOutput(std::string_view bytes) = 0;
  virtual void WriteStandardError(std::string_view utf8) = 0;
  // When standard output is a regular file written at its end (">", ">>"), its size before
  // anything is written: what CutStandardOutput can give it back. None for a pipe, a terminal,
  // or a file written in its middle.
  [[nodiscard]] virtual std::optional<std::uint64_t> StandardOutputFileEnd() {
    return std::nullopt;
  }
  // Standard output's file cut back to `size` (its bytes before the run); false, errno set, when
  // it cannot be.
  virtual bool CutStandardOutput(std::uint64_t size) {
    (void)size;
    return false;
  }
};

}  // namespace quillarde
