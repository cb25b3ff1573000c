#pragma once
// The standard streams of quillarde-gen, behind a seam so that tests can stand in for them.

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
};

}  // namespace quillarde
