// The version block reader on any bytes: every value it gives lies inside the block (and the
// fuzzer's sanitizers see every byte it reads), and a block built from a description reads
// back as that description, also after one of its bytes is damaged (then it must only not read
// out of bounds).

#include <cstdio>
#include <string>
#include <vector>

#include "FixedVersions.h"
#include "FuzzSupport.h"
#include "platform/VersionInfo.h"

namespace quillarde::fuzz {

namespace {

std::string Hex4(std::uint16_t v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%04X", v);
  return buffer;
}

// Printable ASCII without the path separator, at most `limit` of them.
std::string Plain(std::string bytes, std::size_t limit) {
  std::string out;
  for (const char c : bytes) {
    if (out.size() == limit) break;
    const char printable = static_cast<char>(' ' + static_cast<unsigned char>(c) % 95);
    out += printable == '\\' ? '_' : printable;
  }
  return out;
}

std::optional<VersionValue> Query(VersionBlock block, std::string_view path) {
  const std::optional<VersionValue> value = QueryVersionValue(block, path);
  if (value && !value->bytes.empty())
    FUZZ_CHECK(value->bytes.data() >= block.data() &&
                   value->bytes.data() + value->bytes.size() <= block.data() + block.size(),
               "the value of " + Quoted(path) + " lies outside the block");
  return value;
}

const char* const kNames[] = {"FileVersion", "ProductVersion", "CompanyName", "Comments"};

void ReadAll(VersionBlock block, const std::string& path) {
  (void)Query(block, path);
  for (const char* p : {"\\", "", "\\VarFileInfo\\Translation", "VarFileInfo",
                        "\\StringFileInfo\\0C0C04E4\\FileVersion", "\\StringFileInfo"})
    (void)Query(block, p);
  (void)ReadFixedVersions(block);
  (void)FileVersionText(block);
}

}  // namespace

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  const VersionBlock own = ExecutableVersionBlock();
  const std::string ownBytes(reinterpret_cast<const char*>(own.data()), own.size());
  seeds.push_back(SeedWriter().Byte(0).Text("\\StringFileInfo\\0c0c04e4\\ProductVersion").Rest(ownBytes).bytes());
  seeds.push_back(SeedWriter().Byte(0).Text("\\").Rest(ownBytes.substr(0, ownBytes.size() / 2)).bytes());
  // Descriptions: versions, tables, strings and translations from the bytes that follow.
  seeds.push_back(SeedWriter().Byte(1).Rest("\x04\x00\x02\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00"
                                            "\x01\x0C\x0C\xE4\x04\x02" "4.2.0.0" "\x01\x0C\x0C\xE4\x04").bytes());
  seeds.push_back(SeedWriter().Byte(2).Rest(std::string(40, '\x07')).bytes());
  return seeds;
}

void TestOneInput(FuzzInput& input) {
  const std::uint8_t mode = input.Byte() % 3;
  if (mode == 0) {
    const std::string path = input.Text(100);
    const std::string rest = input.Rest();
    // Exactly the bytes there are, on the heap, so that a read past them is seen.
    const std::vector<std::uint8_t> bytes(rest.begin(), rest.end());
    ReadAll(VersionBlock(bytes.data(), bytes.size()), path);
    return;
  }

  VersionDescription d;
  const auto word = [&] { return static_cast<std::uint16_t>(input.Byte() | (input.Byte() << 8)); };
  for (auto& v : d.fileVersion) v = word();
  for (auto& v : d.productVersion) v = word();
  const unsigned tables = input.Byte() % 3;
  for (unsigned t = 0; t < tables; ++t) {
    VersionStringTable table;
    const std::uint16_t language = word();
    table.key = Hex4(language) + Hex4(word());
    const unsigned strings = input.Byte() % 5;
    for (unsigned s = 0; s < strings; ++s)
      table.strings.emplace_back(kNames[s], Plain(input.Text(40), 40));
    bool again = false;
    for (const auto& other : d.stringTables) again |= other.key == table.key;
    if (!again) d.stringTables.push_back(table);
  }
  const unsigned translations = input.Byte() % 3;
  for (unsigned t = 0; t < translations; ++t) {
    const std::uint16_t language = word();
    d.translations.emplace_back(language, word());
  }
  std::vector<std::uint8_t> block = BuildVersionBlock(d);
  const VersionBlock view(block.data(), block.size());

  if (mode == 2) {  // one damaged byte
    if (!block.empty()) {
      const std::size_t at = (input.Byte() | (input.Byte() << 8)) % block.size();
      block[at] = input.Byte();
    }
    std::vector<std::uint8_t> exact(block.begin(), block.end());
    ReadAll(VersionBlock(exact.data(), exact.size()), "\\StringFileInfo\\" +
                                                          (d.stringTables.empty() ? "" : d.stringTables[0].key));
    return;
  }

  const auto fixed = ReadFixedVersions(view);
  FUZZ_CHECK(fixed && fixed->file == d.fileVersion && fixed->product == d.productVersion,
             "the fixed part reads back wrong");
  for (const auto& table : d.stringTables) {
    for (const auto& [name, value] : table.strings) {
      const auto read = Query(view, "\\StringFileInfo\\" + table.key + "\\" + name);
      FUZZ_CHECK(read && read->text, table.key + "\\" + name + " is missing");
      std::string utf16le;
      for (const char c : value) utf16le += c, utf16le += '\0';
      utf16le += std::string(2, '\0');
      const std::string got(reinterpret_cast<const char*>(read->bytes.data()), read->bytes.size());
      FUZZ_CHECK(got == utf16le, table.key + "\\" + name + " reads " + Quoted(got) + ", not " + Quoted(utf16le));
    }
  }
  const auto list = Query(view, "\\VarFileInfo\\Translation");
  FUZZ_CHECK(list.has_value() == !d.translations.empty(), "the translation list");
  if (list) FUZZ_CHECK(list->bytes.size() == 4 * d.translations.size(), "the translation list's size");

  std::string expected(kUnknownVersion);
  if (!d.translations.empty()) {
    const std::string key = Hex4(d.translations[0].first) + Hex4(d.translations[0].second);
    for (const auto& table : d.stringTables)
      if (table.key == key)
        for (const auto& [name, value] : table.strings)
          if (name == std::string_view("FileVersion")) expected = value;
  }
  FUZZ_CHECK(FileVersionText(view) == expected,
             "file version " + Quoted(FileVersionText(view)) + ", not " + Quoted(expected));
}

}  // namespace quillarde::fuzz
