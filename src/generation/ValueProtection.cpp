#include "generation/ValueProtection.h"

#include <algorithm>

namespace quillarde {

namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Characters sh leaves alone in a word outside quotes.
bool ShellPlain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_./:,+@=-").find(c) != std::string_view::npos;
}

bool ShellPlainWord(std::string_view value) {
  return !value.empty() && std::all_of(value.begin(), value.end(), ShellPlain);
}

bool BatchEscapedOutside(char c) { return std::string_view("^&|<>").find(c) != std::string_view::npos; }

bool ShellSpecialInDouble(char c) { return std::string_view("\\$`\"").find(c) != std::string_view::npos; }

// One interpreter's quote state, one character at a time.
class QuoteReader {
 public:
  explicit QuoteReader(ValueProtection protection) : protection_(protection) {}
  void Reset() {
    context_ = QuoteContext::Outside;
    takeNext_ = false;
  }
  void Read(char c) {
    if (takeNext_) {
      takeNext_ = false;
      return;
    }
    if (protection_ == ValueProtection::Batch) {
      if (c == '"') context_ = context_ == QuoteContext::Double ? QuoteContext::Outside : QuoteContext::Double;
      else if (c == '^' && context_ == QuoteContext::Outside) takeNext_ = true;
      return;
    }
    switch (context_) {
      case QuoteContext::Outside:
        if (c == '\\') takeNext_ = true;
        else if (c == '\'') context_ = QuoteContext::Single;
        else if (c == '"') context_ = QuoteContext::Double;
        break;
      case QuoteContext::Double:
        if (c == '\\') takeNext_ = true;
        else if (c == '"') context_ = QuoteContext::Outside;
        break;
      case QuoteContext::Single:
        if (c == '\'') context_ = QuoteContext::Outside;
        break;
    }
  }
  [[nodiscard]] QuoteContext Context() const { return context_; }

 private:
  ValueProtection protection_;
  QuoteContext context_ = QuoteContext::Outside;
  bool takeNext_ = false;
};

// The value with `escape(c)` before each of `specials`, copied a run at a time: most values
// hold none.
struct CharacterSet {
  explicit constexpr CharacterSet(std::string_view characters) {
    for (const char c : characters) holds[static_cast<unsigned char>(c)] = true;
  }
  [[nodiscard]] constexpr bool operator()(char c) const { return holds[static_cast<unsigned char>(c)]; }
  bool holds[256] = {};
};
constexpr CharacterSet kBatchOutside("%^&|<>");
constexpr CharacterSet kBatchInside("%");
constexpr CharacterSet kBatchUnsafe("\"!\r\n");
constexpr CharacterSet kShellDouble("\\$`\"");

template <class Escape>
void AppendEscaped(std::string& out, std::string_view value, const CharacterSet& specials, Escape escape) {
  std::size_t from = 0;
  for (std::size_t at = 0; at < value.size(); ++at) {
    if (!specials(value[at])) continue;
    out.append(value, from, at - from);
    out += escape(value[at]);
    from = at;
  }
  out.append(value, from);
}

// Inside sh's single quotes only the quote itself needs care: close, an escaped quote, reopen.
void AppendInSingleQuotes(std::string& out, std::string_view value) {
  std::size_t from = 0;
  for (std::size_t at = value.find('\''); at != std::string_view::npos; at = value.find('\'', at + 1)) {
    out.append(value, from, at - from);
    out += "'\\''";
    from = at + 1;
  }
  out.append(value, from);
}

void AddOnce(std::string& out, char c) {
  if (out.find(c) == std::string::npos) out += c;
}

}  // namespace

std::vector<QuoteContext> QuoteContextsAt(std::string_view text, const std::vector<std::size_t>& offsets,
                                          ValueProtection protection) {
  std::vector<QuoteContext> contexts(offsets.size(), QuoteContext::Outside);
  if (protection == ValueProtection::None) return contexts;
  QuoteReader reader(protection);
  std::size_t at = 0;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    for (; at < offsets[i]; ++at) {
      if (IsLineBreak(text[at])) reader.Reset();
      else reader.Read(text[at]);
    }
    contexts[i] = reader.Context();
  }
  return contexts;
}

bool BatchCannotProtect(std::string_view value) {
  return std::any_of(value.begin(), value.end(), kBatchUnsafe);
}

void AppendProtected(std::string& out, std::string_view value, ValueProtection protection,
                     QuoteContext context) {
  switch (protection) {
    case ValueProtection::None:
      out += value;
      return;
    case ValueProtection::Batch:
      if (BatchCannotProtect(value)) {
        out += value;
        return;
      }
      AppendEscaped(out, value, context == QuoteContext::Outside ? kBatchOutside : kBatchInside,
                    [](char c) { return c == '%' ? '%' : '^'; });
      return;
    case ValueProtection::Shell:
      switch (context) {
        case QuoteContext::Outside:
          if (ShellPlainWord(value)) {
            out += value;
            return;
          }
          out += '\'';
          AppendInSingleQuotes(out, value);
          out += '\'';
          return;
        case QuoteContext::Double:
          AppendEscaped(out, value, kShellDouble, [](char) { return '\\'; });
          return;
        case QuoteContext::Single:
          AppendInSingleQuotes(out, value);
          return;
      }
  }
}

void AppendSpecialCharacters(std::string& out, std::string_view value, ValueProtection protection,
                             QuoteContext context) {
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    bool special = false;
    switch (protection) {
      case ValueProtection::None:
        break;
      case ValueProtection::Batch:
        special = c == '%' || c == '"' || c == '!' || IsLineBreak(c) ||
                  (context == QuoteContext::Outside && BatchEscapedOutside(c));
        break;
      case ValueProtection::Shell:
        if (context == QuoteContext::Outside) special = byte < 0x80 && !ShellPlain(c);
        else if (context == QuoteContext::Double) special = ShellSpecialInDouble(c);
        else special = c == '\'';
        break;
    }
    if (special) AddOnce(out, c);
  }
}

}  // namespace quillarde
