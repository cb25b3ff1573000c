#include "documents/FileFormats.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "common/TextLines.h"
#include "platform/CodePage.h"
#include "platform/OemCodePage.h"

namespace quillarde {

namespace {

// True when every CR is followed by LF and every LF follows a CR: the bytes are a text already.
// memchr runs over the bytes many times faster than a loop of our own.
bool HasOnlyCrLfBreaks(std::string_view bytes) {
  const char* begin = bytes.data();
  const char* end = begin + bytes.size();
  std::size_t crs = 0;
  for (const char* p = begin;
       (p = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)))) !=
       nullptr;
       ++p) {
    if (p + 1 == end || p[1] != '\n') return false;
    ++crs;
  }
  std::size_t lfs = 0;
  for (const char* p = begin;
       (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) !=
       nullptr;
       ++p)
    ++lfs;
  return lfs == crs;
}

// Every CR LF, lone CR and lone LF made one CR LF, each other byte passed through `table`.
std::string NormalizedText(std::string_view bytes, const unsigned char* table) {
  const std::size_t breaks =
      static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r')) +
      static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  std::string out(bytes.size() + breaks, '\0');
  char* w = out.data();
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
      *w++ = '\r';
      *w++ = '\n';
    } else {
      *w++ = static_cast<char>(table[c]);
    }
  }
  out.resize(static_cast<std::size_t>(w - out.data()));
  return out;
}

const unsigned char* IdentityTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<unsigned char>(i);
    return t;
  }();
  return table.data();
}

// `in` through `table` into `out` (which may be `in`). Both code page tables leave ASCII as it is,
// so runs of eight ASCII bytes are copied at once: most of a script is ASCII.
void MapBytes(const char* in, char* out, std::size_t size, const unsigned char* table) {
  static constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  bool asciiKept = true;
  for (int c = 0; c < 0x80; ++c) asciiKept = asciiKept && table[c] == c;
  std::size_t i = 0;
  while (i < size) {
    if (asciiKept && i + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, in + i, sizeof word);
      if ((word & kHighBits) == 0) {
        if (out != in) std::memcpy(out + i, &word, sizeof word);
        i += 8;
        continue;
      }
    }
    const std::size_t stop = std::min(size, i + 8);
    for (; i < stop; ++i) out[i] = static_cast<char>(table[static_cast<unsigned char>(in[i])]);
  }
}

void MapInPlace(std::string& bytes, const unsigned char* table) {
  MapBytes(bytes.data(), bytes.data(), bytes.size(), table);
}

std::string Mapped(std::string_view line, const unsigned char* table) {
  std::string out(line);
  MapInPlace(out, table);
  return out;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A character as the confirmation names it: itself when it can be shown, else its code.
std::string Shown(unsigned char c) {
  if (c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
    static const char digits[] = "0123456789ABCDEF";
    return FromUtf8("le caractère de code hexadécimal ") + digits[c >> 4] + digits[c & 15];
  }
  return FromUtf8("« ") + static_cast<char>(c) + FromUtf8(" »");
}

}  // namespace

std::string PlainTextOf(std::string bytes) {
  if (HasOnlyCrLfBreaks(bytes)) return bytes;
  return NormalizedText(bytes, IdentityTable());
}

std::string BatchTextOf(std::string bytes) {
  std::string text;
  if (HasOnlyCrLfBreaks(bytes)) {
    text = std::move(bytes);
    MapInPlace(text, OemToAnsiTable());
  } else {
    text = NormalizedText(bytes, OemToAnsiTable());
  }
  if (!text.empty() && !EndsWithLineBreak(text)) text += kLineBreak;
  return text;
}

std::string StripHeaderLines(std::string text) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == '!') {
    const std::size_t brk = text.find(kLineBreak, start);
    start = brk == std::string::npos ? text.size() : brk + kLineBreak.size();
  }
  text.erase(0, start);
  return text;
}

void AppendOemBytes(std::string& out, std::string_view text) {
  const std::size_t at = out.size();
  out.resize(at + text.size());
  MapBytes(text.data(), out.data() + at, text.size(), AnsiToOemTable());
}

std::string BatchBytesOf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + kLineBreak.size());
  AppendOemBytes(out, text);
  if (!text.empty() && !EndsWithLineBreak(text)) out += kLineBreak;
  return out;
}

std::string WorkspaceBytesOf(std::string_view text) {
  std::string out;
  out.reserve(kWorkspaceHeader.size() + text.size());
  out += kWorkspaceHeader;
  out += text;
  return out;
}

std::string DocumentBytesOf(std::string_view text, DocumentFormat format) {
  switch (format) {
    case DocumentFormat::Batch: return BatchBytesOf(text);
    case DocumentFormat::Workspace: return WorkspaceBytesOf(text);
    case DocumentFormat::Plain: break;
  }
  return std::string(text);
}

std::string OemToWindowsLine(std::string_view line) { return Mapped(line, OemToAnsiTable()); }

std::string WindowsToOemLine(std::string_view line) { return Mapped(line, AnsiToOemTable()); }

std::string_view FileExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  const std::size_t boundary = name.find_last_of("\\/:");
  if (boundary != std::string_view::npos && boundary > dot) return {};
  return name.substr(dot);
}

bool HasExtension(std::string_view name, std::string_view extension) {
  const std::string_view own = FileExtension(name);
  if (own.size() != extension.size()) return false;
  for (std::size_t i = 0; i < own.size(); ++i)
    if (LowerAscii(own[i]) != LowerAscii(extension[i])) return false;
  return true;
}

DocumentFormat ScriptFormatOf(std::string_view fileName) {
  if (HasExtension(fileName, ".bat")) return DocumentFormat::Batch;
  if (HasExtension(fileName, ".wor")) return DocumentFormat::Workspace;
  return DocumentFormat::Plain;
}

std::vector<LossyCharacter> OemLossyCharacters(std::string_view text) {
  std::array<bool, 256> pending{};
  std::size_t remaining = 0;
  for (std::size_t c = 0; c < pending.size(); ++c)
    if (!SurvivesOemRoundTrip(static_cast<unsigned char>(c))) {
      pending[c] = true;
      ++remaining;
    }

  // When every such character has its high bit set, as in code page 850, runs of eight bytes
  // without one are passed over at once: most of a text is plain ASCII.
  bool onlyHigh = true;
  for (std::size_t c = 0; c < 0x80; ++c) onlyHigh = onlyHigh && !pending[c];

  std::vector<LossyCharacter> found;
  std::size_t line = 1;
  std::size_t counted = 0;  // line breaks before this position are in `line`
  for (std::size_t i = 0; i < text.size() && remaining > 0; ++i) {
    if (onlyHigh && (i & 7) == 0) {
      while (i + 8 <= text.size()) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & 0x8080808080808080ULL) != 0) break;
        i += 8;
      }
      if (i >= text.size()) break;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!pending[c]) continue;
    pending[c] = false;
    --remaining;
    line +=
        static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                                            text.begin() + static_cast<std::ptrdiff_t>(i), '\n'));
    counted = i;
    found.push_back({c, OemToAnsi(AnsiToOem(c)), line});
  }
  return found;
}

std::vector<std::string> OemLossLines(const std::vector<LossyCharacter>& lossy) {
  // A box taller than the screen would hide its buttons.
  constexpr std::size_t kShown = 12;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < lossy.size() && i < kShown; ++i) {
    const LossyCharacter& l = lossy[i];
    lines.push_back(Shown(l.character) + FromUtf8(" devient ") + Shown(l.becomes) + " (ligne " +
                    std::to_string(l.line) + ")");
  }
  if (lossy.size() > kShown) {
    const std::size_t more = lossy.size() - kShown;
    lines.push_back("et " + std::to_string(more) +
                    (more == 1 ? FromUtf8(" autre caractère") : FromUtf8(" autres caractères")));
  }
  return lines;
}

std::string OemLossQuestion(const std::vector<LossyCharacter>& lossy) {
  std::string text = FromUtf8(
      lossy.size() == 1
          ? "Ce caractère n'existe pas dans la page de codes DOS et sera changé dans le fichier "
            "(entre parenthèses, la première ligne où il apparaît) :"
          : "Ces caractères n'existent pas dans la page de codes DOS et seront changés dans le "
            "fichier (entre parenthèses, la première ligne où chacun apparaît) :");
  for (const std::string& line : OemLossLines(lossy)) {
    text += kLineBreak;
    text += line;
  }
  text += kLineBreak;
  text += FromUtf8("Désirez-vous continuer ?");
  return text;
}

}  // namespace quillarde
