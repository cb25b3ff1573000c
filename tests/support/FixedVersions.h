#pragma once
// The file and product versions of a version block's fixed part, as the platform's query reads
// them: the program itself shows only the version string, the tests check the whole block.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/VersionInfo.h"

namespace quillarde {

struct FixedVersions {
  std::array<std::uint16_t, 4> file{};
  std::array<std::uint16_t, 4> product{};
};

inline std::optional<FixedVersions> ReadFixedVersions(VersionBlock block) {
  const std::optional<VersionValue> fixed = QueryVersionValue(block, "\\");
  if (!fixed || fixed->bytes.size() < 52) return std::nullopt;
  const auto read16 = [&](std::size_t at) {
    return static_cast<std::uint16_t>(fixed->bytes[at] | fixed->bytes[at + 1] << 8);
  };
  if (read16(0) != 0x04BD || read16(2) != 0xFEEF) return std::nullopt;
  const auto version = [&](std::size_t at) {
    return std::array<std::uint16_t, 4>{read16(at + 2), read16(at), read16(at + 6),
                                        read16(at + 4)};
  };
  return FixedVersions{version(8), version(16)};
}

}  // namespace quillarde
