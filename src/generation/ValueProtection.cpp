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

// cmd's quote state, one character at a time: a double quote opens and closes, ^ takes the
// next character outside quotes.
class BatchQuoteReader {
 public:
  void Reset() {
    context_ = QuoteContext::Outside;
    takeNext_ = false;
  }
  void Read(char c) {
    if (takeNext_) {
      takeNext_ = false;
      return;
    }
    if (c == '"') context_ = context_ == QuoteContext::Double ? QuoteContext::Outside : QuoteContext::Double;
    else if (c == '^' && context_ == QuoteContext::Outside) takeNext_ = true;
  }
  [[nodiscard]] QuoteContext Context() const { return context_; }

 private:
  QuoteContext context_ = QuoteContext::Outside;
  bool takeNext_ = false;
};

bool ShellBlank(char c) { return c == ' ' || c == '\t'; }
bool ShellOperator(char c) { return std::string_view(";&|<>()").find(c) != std::string_view::npos; }

// A line of the text without its line break: CR LF, or a lone CR or LF as a text read from a
// file counts them.
std::string_view LineAt(std::string_view text, std::size_t start, std::size_t& next) {
  std::size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) end = text.size();
  next = end + (end < text.size() ? 1 : 0);
  if (end < text.size() && text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
  return text.substr(start, end - start);
}

// sh's reading of one command line: quotes, backslashes, comments, arithmetic (whose << is a
// shift) and the here-documents the line opens, whose bodies follow it.
class ShellLineReader {
 public:
  struct Opened {
    HereDocument document;
    bool quoted = false;
  };

  // Reads `line`, giving the context of each offset (relative to the line) in [from, to) of
  // `offsets` as `at(i, context)`.
  template <class At>
  void Read(std::string_view line, std::size_t lineStart, const std::vector<std::size_t>& offsets,
            std::size_t& next, At at) {
    context_ = QuoteContext::Outside;
    escaped_ = false;
    comment_ = false;
    wordStart_ = true;
    arithmetic_ = 0;
    delimiter_ = Delimiter::None;
    substitutions_.clear();
    parens_ = 0;
    backquotes_ = 0;
    unread_ = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      for (; next < offsets.size() && offsets[next] <= lineStart + i; ++next) at(next, Context());
      Step(line, i);
    }
    if (delimiter_ == Delimiter::Word) Close();
    for (; next < offsets.size() && offsets[next] <= lineStart + line.size(); ++next) at(next, Context());
  }
  std::vector<Opened> opened;

 private:
  enum class Delimiter { None, Blanks, Word };

  [[nodiscard]] QuoteContext Context() const {
    if (unread_) return QuoteContext::Unread;
    if (comment_) return QuoteContext::Comment;
    if (backquotes_ == 0) return context_;
    const auto innermost = std::find_if(substitutions_.rbegin(), substitutions_.rend(),
                                        [](const Substitution& s) { return s.backquote; });
    const bool quoted = innermost->context == QuoteContext::Double;
    switch (context_) {
      case QuoteContext::Double: return quoted ? QuoteContext::QuotedBackquoteDouble : QuoteContext::BackquoteDouble;
      case QuoteContext::Single: return quoted ? QuoteContext::QuotedBackquoteSingle : QuoteContext::BackquoteSingle;
      default: return quoted ? QuoteContext::QuotedBackquoteOutside : QuoteContext::BackquoteOutside;
    }
  }

  void Close() {
    if (!word_.empty() || wordQuoted_) opened.push_back({{word_, stripTabs_}, wordQuoted_});
    delimiter_ = Delimiter::None;
  }

  void Step(std::string_view line, std::size_t& i) {
    if (comment_) return;
    if (backquotes_ > 0) {
      // The backquotes' text is read first: a backslash before \ ` $ goes, an unescaped
      // backquote ends it whatever the quotes inside.
      const char next = i + 1 < line.size() ? line[i + 1] : '\0';
      if (line[i] == '\\' && next == '`') {
        unread_ = true;  // nested backquotes
        ++i;
        return;
      }
      if (line[i] == '\\' && (next == '\\' || next == '$')) {
        ++i;
      } else if (line[i] == '`') {
        CloseBackquotes();
        return;
      }
    }
    const char c = line[i];
    const char after = i + 1 < line.size() ? line[i + 1] : '\0';
    const bool inWord = delimiter_ == Delimiter::Word;
    if (escaped_) {
      escaped_ = false;
      if (inWord) word_ += c;
      wordStart_ = false;
      return;
    }
    if (context_ == QuoteContext::Single) {
      if (c == '\'') context_ = QuoteContext::Outside;
      else if (inWord) word_ += c;
      return;
    }
    if (context_ == QuoteContext::Double) {
      if (OpensSubstitution(line, i)) return;
      if (c == '`') {
        OpenBackquotes();
        return;
      }
      if (c == '\\') {
        escaped_ = true;
        if (inWord && std::string_view("$`\"\\").find(after) == std::string_view::npos) word_ += c;
      } else if (c == '"') {
        context_ = QuoteContext::Outside;
      } else if (inWord) {
        word_ += c;
      }
      return;
    }
    if (delimiter_ == Delimiter::Blanks) {
      if (ShellBlank(c)) return;
      if (ShellOperator(c)) delimiter_ = Delimiter::None;  // no word: not a here-document
      else delimiter_ = Delimiter::Word;
    }
    if (delimiter_ == Delimiter::Word && (ShellBlank(c) || ShellOperator(c))) Close();
    const bool collecting = delimiter_ == Delimiter::Word;
    if (c == '\\' || c == '\'' || c == '"') {
      if (c == '\\') escaped_ = true;
      else context_ = c == '\'' ? QuoteContext::Single : QuoteContext::Double;
      if (collecting) wordQuoted_ = true;
      wordStart_ = false;
      return;
    }
    if (collecting) {
      word_ += c;
      return;
    }
    if (c == '#' && wordStart_ && arithmetic_ == 0) {
      // A comment inside backquotes would end at their end: not followed.
      if (backquotes_ > 0) unread_ = true;
      else comment_ = true;
      return;
    }
    if (arithmetic_ == 0 && OpensSubstitution(line, i)) return;
    if (arithmetic_ == 0 && c == '`') {
      OpenBackquotes();
      return;
    }
    // Arithmetic first: the parentheses of $((1+1)) inside a substitution are its own.
    if (arithmetic_ > 0) {
      if (c == '(') ++arithmetic_;
      else if (c == ')') --arithmetic_;
    } else if (c == '(' && after == '(' && (wordStart_ || (i > 0 && line[i - 1] == '$'))) {
      arithmetic_ = 1;
    } else if (!substitutions_.empty() && (c == '(' || c == ')')) {
      if (c == '(') {
        ++parens_;
      } else if (parens_ > 0) {
        --parens_;
      } else if (!substitutions_.back().backquote) {
        // The end of the command substitution: back to the quotes it stands in.
        context_ = substitutions_.back().context;
        parens_ = substitutions_.back().parens;
        substitutions_.pop_back();
        wordStart_ = false;
        return;
      }
    } else if (c == '<' && after == '<' && (i == 0 || line[i - 1] != '<') &&
               (i + 2 >= line.size() || line[i + 2] != '<')) {
      ++i;
      stripTabs_ = i + 1 < line.size() && line[i + 1] == '-';
      if (stripTabs_) ++i;
      word_.clear();
      wordQuoted_ = false;
      delimiter_ = Delimiter::Blanks;
    }
    wordStart_ = ShellBlank(c) || ShellOperator(c);
  }

  // $( starts a command of its own, whose quotes do not close the ones it stands in: in
  // "$(basename "x")" the x is inside the inner double quotes. $(( is arithmetic.
  bool OpensSubstitution(std::string_view line, std::size_t& i) {
    if (line[i] != '$' || i + 1 >= line.size() || line[i + 1] != '(') return false;
    if (i + 2 < line.size() && line[i + 2] == '(') return false;
    substitutions_.push_back({context_, parens_});
    context_ = QuoteContext::Outside;
    parens_ = 0;
    wordStart_ = true;
    ++i;
    return true;
  }

  // A backquote starts a command of its own too, ended by the next unescaped backquote.
  void OpenBackquotes() {
    substitutions_.push_back({context_, parens_, true});
    ++backquotes_;
    context_ = QuoteContext::Outside;
    parens_ = 0;
    wordStart_ = true;
  }

  void CloseBackquotes() {
    if (!substitutions_.back().backquote) {
      unread_ = true;  // a backquote inside $( ) inside backquotes: shells differ
      return;
    }
    context_ = substitutions_.back().context;
    parens_ = substitutions_.back().parens;
    substitutions_.pop_back();
    --backquotes_;
    escaped_ = false;
    arithmetic_ = 0;
    wordStart_ = false;
  }

  struct Substitution {
    QuoteContext context;     // the quotes the substitution stands in
    int parens;               // the parentheses open in them
    bool backquote = false;   // `...` rather than $(...)
  };
  std::vector<Substitution> substitutions_;
  int parens_ = 0;  // parentheses open in the innermost substitution
  int backquotes_ = 0;   // backquotes among the substitutions
  bool unread_ = false;  // from here on the line's quotes are not followed
  QuoteContext context_ = QuoteContext::Outside;
  bool escaped_ = false;
  bool comment_ = false;
  bool wordStart_ = true;
  int arithmetic_ = 0;
  Delimiter delimiter_ = Delimiter::None;
  std::string word_;
  bool wordQuoted_ = false;
  bool stripTabs_ = false;
};

bool EndsWithOddBackslashes(std::string_view line) {
  std::size_t count = 0;
  while (count < line.size() && line[line.size() - 1 - count] == '\\') ++count;
  return count % 2 == 1;
}

QuotePlaces ShellPlaces(std::string_view text, const std::vector<std::size_t>& offsets) {
  QuotePlaces places;
  places.contexts.assign(offsets.size(), QuoteContext::Outside);
  places.hereDocumentOf.assign(offsets.size(), kNoHereDocument);
  ShellLineReader reader;
  // The here-documents whose bodies come, first one next; and its index once it holds an offset.
  std::vector<ShellLineReader::Opened> bodies;
  std::size_t body = 0;
  std::size_t bodyIndex = kNoHereDocument;
  bool continued = false;  // the body line before ended with a backslash that joins the next
  std::size_t next = 0;
  for (std::size_t start = 0, following = 0; start < text.size() && next < offsets.size(); start = following) {
    const std::string_view line = LineAt(text, start, following);
    if (body < bodies.size()) {
      const ShellLineReader::Opened& open = bodies[body];
      std::string_view compared = line;
      if (open.document.stripTabs)
        while (!compared.empty() && compared.front() == '\t') compared.remove_prefix(1);
      if (!continued && compared == open.document.delimiter) {
        // The delimiter line itself: nothing of the body.
        for (; next < offsets.size() && offsets[next] < following; ++next) {}
        ++body;
        bodyIndex = kNoHereDocument;
        continue;
      }
      continued = !open.quoted && EndsWithOddBackslashes(line);
      for (; next < offsets.size() && offsets[next] < following; ++next) {
        if (bodyIndex == kNoHereDocument) {
          bodyIndex = places.hereDocuments.size();
          places.hereDocuments.push_back(open.document);
        }
        places.contexts[next] = open.quoted ? QuoteContext::LiteralHereBody : QuoteContext::HereBody;
        places.hereDocumentOf[next] = bodyIndex;
      }
      continue;
    }
    reader.opened.clear();
    reader.Read(line, start, offsets, next, [&](std::size_t i, QuoteContext context) { places.contexts[i] = context; });
    for (; next < offsets.size() && offsets[next] < following; ++next) {}  // in the line break
    bodies = std::move(reader.opened);
    reader.opened = {};
    body = 0;
    bodyIndex = kNoHereDocument;
    continued = false;
  }
  return places;
}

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
constexpr CharacterSet kShellHereBody("\\$`");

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

// Inside "`...`" POSIX leaves a double quote's reading open (dash and bash differ on \").
bool InQuotedBackquotes(QuoteContext context) {
  return context >= QuoteContext::QuotedBackquoteOutside && context <= QuoteContext::QuotedBackquoteSingle;
}

bool ShellSpecialIn(char c, QuoteContext context) {
  switch (context) {
    case QuoteContext::Outside:
    case QuoteContext::Comment:
    case QuoteContext::Unread: return static_cast<unsigned char>(c) < 0x80 && !ShellPlain(c);
    case QuoteContext::Double: return ShellSpecialInDouble(c);
    case QuoteContext::Single: return c == '\'';
    case QuoteContext::HereBody: return kShellHereBody(c) || IsLineBreak(c);
    case QuoteContext::LiteralHereBody: return IsLineBreak(c);
    default:
      // Inside backquotes: what the inner quotes need, and what sh takes a backslash off first.
      return kShellHereBody(c) || ShellSpecialIn(c, WithinBackquotes(context));
  }
}

bool HoldsShellSpecial(std::string_view value) {
  return std::any_of(value.begin(), value.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80 && !ShellPlain(c); });
}

}  // namespace

QuoteContext WithinBackquotes(QuoteContext context) {
  switch (context) {
    case QuoteContext::BackquoteOutside:
    case QuoteContext::QuotedBackquoteOutside: return QuoteContext::Outside;
    case QuoteContext::BackquoteDouble:
    case QuoteContext::QuotedBackquoteDouble: return QuoteContext::Double;
    case QuoteContext::BackquoteSingle:
    case QuoteContext::QuotedBackquoteSingle: return QuoteContext::Single;
    default: return context;
  }
}

QuotePlaces QuotePlacesAt(std::string_view text, const std::vector<std::size_t>& offsets,
                          ValueProtection protection) {
  if (protection == ValueProtection::Shell) return ShellPlaces(text, offsets);
  QuotePlaces places;
  places.contexts.assign(offsets.size(), QuoteContext::Outside);
  places.hereDocumentOf.assign(offsets.size(), kNoHereDocument);
  if (protection == ValueProtection::None) return places;
  BatchQuoteReader reader;
  std::size_t at = 0;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    for (; at < offsets[i]; ++at) {
      if (IsLineBreak(text[at])) reader.Reset();
      else reader.Read(text[at]);
    }
    places.contexts[i] = reader.Context();
  }
  return places;
}

std::vector<QuoteContext> QuoteContextsAt(std::string_view text, const std::vector<std::size_t>& offsets,
                                          ValueProtection protection) {
  return QuotePlacesAt(text, offsets, protection).contexts;
}

bool BatchCannotProtect(std::string_view value) {
  return std::any_of(value.begin(), value.end(), kBatchUnsafe);
}

bool CannotProtect(std::string_view value, ValueProtection protection, QuoteContext context) {
  switch (protection) {
    case ValueProtection::None: return false;
    case ValueProtection::Batch: return BatchCannotProtect(value);
    case ValueProtection::Shell:
      if (context == QuoteContext::Unread) return HoldsShellSpecial(value);
      if (InQuotedBackquotes(context)) return value.find('"') != std::string_view::npos;
      return (context == QuoteContext::HereBody || context == QuoteContext::LiteralHereBody ||
              context == QuoteContext::Comment) &&
             std::any_of(value.begin(), value.end(), IsLineBreak);
  }
  return false;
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
        case QuoteContext::Comment:
          if (CannotProtect(value, protection, context)) {
            out += value;
            return;
          }
          [[fallthrough]];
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
        case QuoteContext::HereBody:
          // Only expansions and the backslash act there; quotes are text.
          if (CannotProtect(value, protection, context)) out += value;
          else AppendEscaped(out, value, kShellHereBody, [](char) { return '\\'; });
          return;
        case QuoteContext::LiteralHereBody:
        case QuoteContext::Unread:
          out += value;
          return;
        case QuoteContext::BackquoteOutside:
        case QuoteContext::BackquoteDouble:
        case QuoteContext::BackquoteSingle:
        case QuoteContext::QuotedBackquoteOutside:
        case QuoteContext::QuotedBackquoteDouble:
        case QuoteContext::QuotedBackquoteSingle: {
          if (CannotProtect(value, protection, context)) {
            out += value;
            return;
          }
          // The form for the command inside, then a backslash for each \ ` $ sh takes off first.
          std::string inner;
          AppendProtected(inner, value, protection, WithinBackquotes(context));
          AppendEscaped(out, inner, kShellHereBody, [](char) { return '\\'; });
          return;
        }
      }
  }
}

void AppendSpecialCharacters(std::string& out, std::string_view value, ValueProtection protection,
                             QuoteContext context) {
  const bool unprotectedQuote = protection == ValueProtection::Shell && InQuotedBackquotes(context) &&
                                CannotProtect(value, protection, context);
  for (const char c : value) {
    bool special = false;
    switch (protection) {
      case ValueProtection::None:
        break;
      case ValueProtection::Batch:
        special = c == '%' || c == '"' || c == '!' || IsLineBreak(c) ||
                  (context == QuoteContext::Outside && BatchEscapedOutside(c));
        break;
      case ValueProtection::Shell:
        // Inside "`...`" only the double quote is the fault.
        if (unprotectedQuote) special = c == '"';
        else special = ShellSpecialIn(c, context);
        break;
    }
    if (special) AddOnce(out, c);
  }
}

}  // namespace quillarde
