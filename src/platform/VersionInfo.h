#pragma once
// Version information of the running executable, in place of the platform's version resource.
// A version block is laid out as that resource is: nodes of a 16-bit length, value length and
// type, a zero-terminated UTF-16 key, the value and the child nodes, each on a 32-bit boundary.
// The root node holds the fixed part (file and product version); its children are the string
// tables ("StringFileInfo\<language><code page>\<name>") and the translation list
// ("VarFileInfo\Translation"). The reader takes the bytes of any block, so that blocks other
// than the executable's own can be read too.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillarde {

using VersionBlock = std::span<const std::uint8_t>;

// The text shown wherever a version cannot be read.
inline constexpr std::string_view kUnknownVersion = "(Inconnue)";

// What a block is made of. Keys and strings are ASCII.
struct VersionStringTable {
  std::string key;  // language and code page in hexadecimal, e.g. "0C0C04E4"
  std::vector<std::pair<std::string, std::string>> strings;  // name, value
};

struct VersionDescription {
  std::array<std::uint16_t, 4> fileVersion{};
  std::array<std::uint16_t, 4> productVersion{};
  std::vector<VersionStringTable> stringTables;
  // Language and code page of each translation entry; no VarFileInfo node when empty.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;
};

namespace version_block_detail {

constexpr void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
constexpr void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}
constexpr void Align(std::vector<std::uint8_t>& out) {
  while (out.size() % 4 != 0) out.push_back(0);
}
constexpr void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
  for (char c : text) Put16(out, static_cast<std::uint8_t>(c));
  Put16(out, 0);
}
// Writes a node's header and key; the length is filled in by EndNode.
constexpr std::size_t BeginNode(std::vector<std::uint8_t>& out, std::uint16_t valueLength,
                                std::uint16_t type, std::string_view key) {
  Align(out);
  const std::size_t start = out.size();
  Put16(out, 0);
  Put16(out, valueLength);
  Put16(out, type);
  PutText(out, key);
  Align(out);
  return start;
}
constexpr void EndNode(std::vector<std::uint8_t>& out, std::size_t start) {
  const std::size_t length = out.size() - start;
  out[start] = static_cast<std::uint8_t>(length & 0xFF);
  out[start + 1] = static_cast<std::uint8_t>((length >> 8) & 0xFF);
}
constexpr std::uint32_t High(const std::array<std::uint16_t, 4>& v) {
  return (std::uint32_t{v[0]} << 16) | v[1];
}
constexpr std::uint32_t Low(const std::array<std::uint16_t, 4>& v) {
  return (std::uint32_t{v[2]} << 16) | v[3];
}

}  // namespace version_block_detail

// Builds the block of a description; usable at compile time, so that an executable can carry
// its block as constant data.
[[nodiscard]] constexpr std::vector<std::uint8_t> BuildVersionBlock(const VersionDescription& d) {
  using namespace version_block_detail;
  std::vector<std::uint8_t> out;
  const std::size_t root = BeginNode(out, 52, 0, "VS_VERSION_INFO");
  Put32(out, 0xFEEF04BD);  // signature of the fixed part
  Put32(out, 0x00010000);  // its layout version
  Put32(out, High(d.fileVersion));
  Put32(out, Low(d.fileVersion));
  Put32(out, High(d.productVersion));
  Put32(out, Low(d.productVersion));
  Put32(out, 0x3F);     // flags mask
  Put32(out, 0);        // flags
  Put32(out, 0x40004);  // 32-bit Windows
  Put32(out, 1);        // an application
  Put32(out, 0);        // subtype
  Put32(out, 0);        // date, high
  Put32(out, 0);        // date, low
  if (!d.stringTables.empty()) {
    const std::size_t info = BeginNode(out, 0, 1, "StringFileInfo");
    for (const VersionStringTable& table : d.stringTables) {
      const std::size_t node = BeginNode(out, 0, 1, table.key);
      for (const auto& [name, value] : table.strings) {
        const std::size_t entry =
            BeginNode(out, static_cast<std::uint16_t>(value.size() + 1), 1, name);
        PutText(out, value);
        EndNode(out, entry);
      }
      EndNode(out, node);
    }
    EndNode(out, info);
  }
  if (!d.translations.empty()) {
    const std::size_t info = BeginNode(out, 0, 1, "VarFileInfo");
    const std::size_t node =
        BeginNode(out, static_cast<std::uint16_t>(4 * d.translations.size()), 0, "Translation");
    for (const auto& [language, codePage] : d.translations) {
      Put16(out, language);
      Put16(out, codePage);
    }
    EndNode(out, node);
    EndNode(out, info);
  }
  EndNode(out, root);
  return out;
}

// The value of a node, as the platform's version query gives it.
struct VersionValue {
  VersionBlock bytes;  // text values: UTF-16LE, zero-terminated
  bool text = false;
};

// The node named by `path`: "\" (or an empty path) is the root's fixed part, the others name
// child nodes by key, separated by "\", the leading "\" optional, keys compared without regard to
// ASCII case. Nothing when the block holds no such node or is not a well-formed block.
[[nodiscard]] std::optional<VersionValue> QueryVersionValue(VersionBlock block,
                                                            std::string_view path);

// The "FileVersion" string of the first translation entry's string table, as UTF-8
// text, or "(Inconnue)" when the block has no translation entry or no such string.
[[nodiscard]] std::string FileVersionText(VersionBlock block);

// The block this executable carries.
[[nodiscard]] VersionBlock ExecutableVersionBlock();

// FileVersionText of the executable's own block.
[[nodiscard]] std::string ExecutableFileVersion();

}  // namespace quillarde
