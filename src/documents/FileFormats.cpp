#include "documents/FileFormats.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include <unicode/uchar.h>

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
std::string Shown(char32_t c) {
  const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(c)));
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || type == U_NON_SPACING_MARK ||
      type == U_ENCLOSING_MARK || type == U_FORMAT_CHAR || type == U_UNASSIGNED ||
      type == U_SURROGATE || type == U_PRIVATE_USE_CHAR || type == U_LINE_SEPARATOR ||
      type == U_PARAGRAPH_SEPARATOR) {
    static const char digits[] = "0123456789ABCDEF";
    std::string code;
    for (char32_t v = c; v != 0 || code.size() < 2; v >>= 4) code.insert(code.begin(), digits[v & 15]);
    if (code.size() == 3) code.insert(code.begin(), '0');
    return "le caractère de code hexadécimal " + code;
  }
  std::string out = "« ";
  AppendUtf8(out, c);
  return out + " »";
}

// The characters a code page lacks or changes, each once, with its first line. `oem` adds the
// DOS code page's changes to those of Windows-1252.
std::vector<LossyCharacter> LossyCharacters(std::string_view text, bool oem) {
  std::array<bool, 256> seenByte{};
  std::vector<char32_t> seenOther;
  std::vector<LossyCharacter> found;
  std::size_t line = 1;
  std::size_t counted = 0;  // line breaks before this position are in `line`
  const char* const end = text.data() + text.size();
  char32_t previous = 0;
  for (std::size_t i = SkipAscii(text); i < text.size(); i = SkipAscii(text, i)) {
    if (i > 0) previous = static_cast<unsigned char>(text[i - 1]) < 0x80 ? text[i - 1] : previous;
    const Utf8Character d = DecodeUtf8(text.data() + i, end);
    i += d.size;
    char32_t c = d.value;
    unsigned char byte = Windows1252Of(c);
    if (byte == '?' && InWindows1252(previous)) {
      // A combining accent that writing folds into the letter before it.
      std::string letter(1, static_cast<char>(Windows1252Of(previous)));
      if (FoldCombiningAccent(letter, c)) {
        byte = static_cast<unsigned char>(letter[0]);
        c = UnicodeOf(byte);
      }
    }
    previous = d.value;
    char32_t becomes = c;
    if (byte == '?') {
      becomes = '?';
    } else if (oem && !SurvivesOemRoundTrip(byte)) {
      becomes = UnicodeOf(OemToAnsi(AnsiToOem(byte)));
    } else {
      continue;
    }
    if (byte != '?') {
      if (seenByte[byte]) continue;
      seenByte[byte] = true;
    } else {
      if (std::find(seenOther.begin(), seenOther.end(), c) != seenOther.end()) continue;
      seenOther.push_back(c);
    }
    const std::size_t at = i - d.size;
    line += static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                                                text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    counted = at;
    found.push_back({c, becomes, line});
  }
  return found;
}

std::string LossQuestion(const std::vector<LossyCharacter>& lossy, std::string_view codePage) {
  const std::string page(codePage);
  std::string text =
      lossy.size() == 1
          ? "Ce caractère n'existe pas dans la page de codes " + page +
                " et sera changé dans le fichier (entre parenthèses, la première ligne où il "
                "apparaît) :"
          : "Ces caractères n'existent pas dans la page de codes " + page +
                " et seront changés dans le fichier (entre parenthèses, la première ligne où "
                "chacun apparaît) :";
  for (const std::string& line : LossLines(lossy)) {
    text += kLineBreak;
    text += line;
  }
  text += kLineBreak;
  text += "Désirez-vous continuer ?";
  return text;
}

}  // namespace

TextEncoding PlainEncodingOf(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) return TextEncoding::Utf8;
  return SkipAscii(bytes) < bytes.size() && IsValidUtf8(bytes) ? TextEncoding::Utf8
                                                               : TextEncoding::Windows1252;
}

std::string PlainTextOf(std::string bytes) {
  const TextEncoding encoding = PlainEncodingOf(bytes);
  return PlainTextOf(std::move(bytes), encoding);
}

std::string PlainTextOf(std::string bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) {
    if (bytes.starts_with(kByteOrderMark)) bytes.erase(0, kByteOrderMark.size());
    if (!IsValidUtf8(bytes)) bytes = ValidUtf8(bytes);
  } else if (SkipAscii(bytes) < bytes.size()) {
    bytes = Utf8OfWindows1252(bytes);
  }
  if (HasOnlyCrLfBreaks(bytes)) return bytes;
  return NormalizedText(bytes, IdentityTable());
}

bool PlainTextIsItsBytes(std::string_view bytes, std::optional<TextEncoding> forced) {
  if (bytes.starts_with(kByteOrderMark)) return false;
  const std::size_t ascii = SkipAscii(bytes);
  if (ascii < bytes.size() &&
      (forced == TextEncoding::Windows1252 || !IsValidUtf8(bytes.substr(ascii))))
    return false;
  return HasOnlyCrLfBreaks(bytes);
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
  if (SkipAscii(text) < text.size()) text = Utf8OfWindows1252(text);
  return text;
}

std::string ScriptTextOf(std::string bytes, DocumentFormat format,
                         std::optional<TextEncoding> forced, TextEncoding* found) {
  if (format == DocumentFormat::Batch) {
    if (found) *found = TextEncoding::Windows1252;
    return BatchTextOf(std::move(bytes));
  }
  const TextEncoding encoding = forced ? *forced : PlainEncodingOf(bytes);
  if (found) *found = encoding;
  std::string text = PlainTextOf(std::move(bytes), encoding);
  return format == DocumentFormat::Workspace ? StripHeaderLines(std::move(text)) : text;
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

void AppendWindows1252Bytes(std::string& out, std::string_view text) {
  if (SkipAscii(text) == text.size()) {
    out += text;
    return;
  }
  out += Windows1252OfUtf8(text);
}

std::string Windows1252BytesOf(std::string_view text) {
  std::string out;
  AppendWindows1252Bytes(out, text);
  return out;
}

void AppendOemBytes(std::string& out, std::string_view text) {
  const std::size_t at = out.size();
  AppendWindows1252Bytes(out, text);
  MapBytes(out.data() + at, out.data() + at, out.size() - at, AnsiToOemTable());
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
  AppendWindows1252Bytes(out, text);
  return out;
}

std::string_view Utf8MarkFor(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? kByteOrderMark : std::string_view{};
}

std::string DocumentBytesOf(std::string_view text, DocumentFormat format) {
  switch (format) {
    case DocumentFormat::Batch: return BatchBytesOf(text);
    case DocumentFormat::Workspace: return WorkspaceBytesOf(text);
    case DocumentFormat::Utf8: return std::string(Utf8MarkFor(text)) + std::string(text);
    case DocumentFormat::Utf8Marked: return std::string(kByteOrderMark) + std::string(text);
    case DocumentFormat::Plain: break;
  }
  return Windows1252BytesOf(text);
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
  return LossyCharacters(text, true);
}

std::vector<LossyCharacter> Windows1252LossyCharacters(std::string_view text) {
  return LossyCharacters(text, false);
}

std::vector<std::string> LossLines(const std::vector<LossyCharacter>& lossy) {
  // A box taller than the screen would hide its buttons.
  constexpr std::size_t kShown = 12;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < lossy.size() && i < kShown; ++i) {
    const LossyCharacter& l = lossy[i];
    lines.push_back(Shown(l.character) + " devient " + Shown(l.becomes) + " (ligne " +
                    std::to_string(l.line) + ")");
  }
  if (lossy.size() > kShown) {
    const std::size_t more = lossy.size() - kShown;
    lines.push_back("et " + std::to_string(more) + (more == 1 ? " autre caractère" : " autres caractères"));
  }
  return lines;
}

std::string OemLossQuestion(const std::vector<LossyCharacter>& lossy) {
  return LossQuestion(lossy, "DOS");
}

std::string Windows1252LossQuestion(const std::vector<LossyCharacter>& lossy) {
  return LossQuestion(lossy, "Windows-1252");
}

namespace {

// Whether writing in the code page changes any character: one pass without a list, for the
// texts (most of them) that lose nothing. A combining accent is left to the full look.
bool MayLoseCharacters(std::string_view text, bool oem) {
  const char* const end = text.data() + text.size();
  for (std::size_t i = SkipAscii(text); i < text.size(); i = SkipAscii(text, i)) {
    const Utf8Character c = DecodeUtf8(text.data() + i, end);
    i += c.size;
    const unsigned char byte = Windows1252Of(c.value);
    if (byte == '?' || (oem && !SurvivesOemRoundTrip(byte))) return true;
  }
  return false;
}

}  // namespace

std::vector<LossyCharacter> LossyCharactersOf(std::string_view text, DocumentFormat format) {
  if (format == DocumentFormat::Utf8 || format == DocumentFormat::Utf8Marked ||
      !MayLoseCharacters(text, format == DocumentFormat::Batch))
    return {};
  switch (format) {
    case DocumentFormat::Batch: return OemLossyCharacters(text);
    case DocumentFormat::Plain:
    case DocumentFormat::Workspace: return Windows1252LossyCharacters(text);
    case DocumentFormat::Utf8:
    case DocumentFormat::Utf8Marked: break;
  }
  return {};
}

std::string LossQuestionOf(const std::vector<LossyCharacter>& lossy, DocumentFormat format) {
  return format == DocumentFormat::Batch ? OemLossQuestion(lossy) : Windows1252LossQuestion(lossy);
}

}  // namespace quillarde
