#include "platform/VersionInfo.h"

#include "platform/CodePage.h"

namespace quillarde {

namespace {

struct Node {
  std::size_t end = 0;  // one past the node's last byte
  std::u16string key;
  VersionValue value;
  std::size_t children = 0;  // offset of the first child
};

constexpr std::size_t Aligned(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

std::uint16_t Read16(VersionBlock block, std::size_t at) {
  return static_cast<std::uint16_t>(block[at] | (block[at + 1] << 8));
}

// Reads the node at `at`, which must lie within [at, limit). Every length is checked against
// the bytes there are: a damaged block reads as one without the node.
std::optional<Node> ReadNode(VersionBlock block, std::size_t at, std::size_t limit) {
  if (limit > block.size() || at + 6 > limit) return std::nullopt;
  const std::size_t length = Read16(block, at);
  if (length < 6 || at + length > limit) return std::nullopt;
  Node node;
  node.end = at + length;
  const std::size_t valueLength = Read16(block, at + 2);
  node.value.text = Read16(block, at + 4) == 1;
  std::size_t pos = at + 6;
  for (;;) {
    if (pos + 2 > node.end) return std::nullopt;
    const char16_t c = Read16(block, pos);
    pos += 2;
    if (c == 0) break;
    node.key.push_back(c);
  }
  const std::size_t valueAt = Aligned(pos);
  const std::size_t valueBytes = node.value.text ? valueLength * 2 : valueLength;
  if (valueAt + valueBytes > node.end) {
    // A node without value may end right after its key, before the alignment.
    if (valueBytes != 0) return std::nullopt;
    node.value.bytes = {};
    node.children = node.end;
    return node;
  }
  node.value.bytes = block.subspan(valueAt, valueBytes);
  node.children = Aligned(valueAt + valueBytes);
  return node;
}

bool SameKey(const std::u16string& key, std::string_view name) {
  if (key.size() != name.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    char16_t a = key[i];
    char16_t b = static_cast<unsigned char>(name[i]);
    if (a >= u'a' && a <= u'z') a = static_cast<char16_t>(a - 32);
    if (b >= u'a' && b <= u'z') b = static_cast<char16_t>(b - 32);
    if (a != b) return false;
  }
  return true;
}

std::optional<Node> FindChild(VersionBlock block, const Node& parent, std::string_view name) {
  std::size_t at = parent.children;
  while (at + 6 <= parent.end) {
    const std::optional<Node> child = ReadNode(block, at, parent.end);
    if (!child) return std::nullopt;
    if (SameKey(child->key, name)) return child;
    at = Aligned(child->end);
  }
  return std::nullopt;
}

std::string Hex2(std::uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

}  // namespace

std::optional<VersionValue> QueryVersionValue(VersionBlock block, std::string_view path) {
  std::optional<Node> node = ReadNode(block, 0, block.size());
  if (!node || !SameKey(node->key, "VS_VERSION_INFO")) return std::nullopt;
  while (!path.empty()) {
    const std::size_t cut = path.find('\\');
    const std::string_view name = path.substr(0, cut);
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    if (name.empty()) continue;
    node = FindChild(block, *node, name);
    if (!node) return std::nullopt;
  }
  return node->value;
}

std::string FileVersionText(VersionBlock block) {
  const std::optional<VersionValue> translation =
      QueryVersionValue(block, "VarFileInfo\\Translation");
  // Fewer than four bytes hold no whole entry.
  if (!translation || translation->bytes.size() < 4) return std::string(kUnknownVersion);
  const VersionBlock b = translation->bytes;
  const std::string key =
      "StringFileInfo\\" + Hex2(b[1]) + Hex2(b[0]) + Hex2(b[3]) + Hex2(b[2]) + "\\FileVersion";
  const std::optional<VersionValue> value = QueryVersionValue(block, key);
  if (!value) return std::string(kUnknownVersion);
  std::string text;
  for (std::size_t i = 0; i + 1 < value->bytes.size(); i += 2) {
    char32_t c = Read16(value->bytes, i);
    if (c == 0) break;
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < value->bytes.size()) {
      const char32_t low = Read16(value->bytes, i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(text, c >= 0xD800 && c <= 0xDFFF ? kReplacementCharacter : c);
  }
  return text;
}

std::string ExecutableFileVersion() { return FileVersionText(ExecutableVersionBlock()); }

}  // namespace quillarde
