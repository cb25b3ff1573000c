// Value protection and derived forms in a copy. A base script holds one occurrence of the
// placeholder between any texts; the copy must hold those texts unchanged and, in the
// occurrence's place, what the interpreter reads back as the value: cmd's escapes (a model of
// its own) or sh's quotes (a small reader of sh words of its own, which refuses anything sh
// would expand or split). The quotes the occurrence stands in are read by a model of its own,
// too. Derived forms: name and extension make the last element, the number is zero-padded.

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AwkwardText.h"
#include "FuzzSupport.h"
#include "generation/CopyOptions.h"
#include "generation/DerivedForms.h"
#include "generation/GenerationEngine.h"
#include "generation/ValueProtection.h"

namespace quillarde::fuzz {

namespace {

constexpr std::string_view kPlaceholder = "QZQZ";

// Fuzzed text that cannot hold the placeholder (nor, unless asked, a form code).
std::string Plain(std::string text, bool codes = false) {
  std::erase_if(text, [&](char c) { return c == 'q' || c == 'Q' || (c == '~' && !codes); });
  return text;
}

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// The quotes the end of `prefix` stands in, read from the start of its last line.
QuoteContext ContextAfter(std::string_view prefix, ValueProtection protection) {
  std::size_t start = prefix.size();
  while (start > 0 && !IsBreak(prefix[start - 1])) --start;
  QuoteContext c = QuoteContext::Outside;
  if (protection == ValueProtection::Batch) {
    for (std::size_t i = start; i < prefix.size(); ++i) {
      if (prefix[i] == '"') c = c == QuoteContext::Outside ? QuoteContext::Double : QuoteContext::Outside;
      else if (prefix[i] == '^' && c == QuoteContext::Outside) ++i;
    }
    return c;
  }
  if (protection != ValueProtection::Shell) return c;
  // sh: the command substitutions $( ) and ` ` open, each with the quotes it stands in and the
  // parentheses open in it; arithmetic (( )) and $(( )) whose parentheses are its own.
  struct Open {
    QuoteContext context;
    int parens;
    bool backquote;
  };
  std::vector<Open> substitutions;
  int backquotes = 0;
  int parens = 0;
  int arithmetic = 0;
  bool wordStart = true;
  bool unread = false;
  const auto at = [&](std::size_t k) { return k < prefix.size() ? prefix[k] : '\0'; };
  // The next character as the command read sees it: inside backquotes sh first takes the
  // backslash off \\ \$ \`, and an unescaped ` ends them.
  enum : int { kEnd = -1, kClose = -2, kNested = -3 };
  std::size_t i = start;
  std::size_t here = start;  // where the character taken last stands
  const auto take = [&]() -> int {
    if (i >= prefix.size()) return kEnd;
    here = i;
    const char x = prefix[i++];
    if (backquotes > 0 && x == '\\' && (at(i) == '\\' || at(i) == '$')) {
      here = i;
      return prefix[i++];
    }
    if (backquotes > 0 && x == '\\' && at(i) == '`') {
      ++i;
      return kNested;
    }
    if (backquotes > 0 && x == '`') return kClose;
    return static_cast<unsigned char>(x);
  };
  const auto close = [&] {
    if (!substitutions.back().backquote) {
      unread = true;
      return;
    }
    c = substitutions.back().context;
    parens = substitutions.back().parens;
    substitutions.pop_back();
    --backquotes;
    arithmetic = 0;
    wordStart = false;
  };
  const auto open = [&](bool backquote) {
    substitutions.push_back({c, parens, backquote});
    backquotes += backquote ? 1 : 0;
    c = QuoteContext::Outside;
    parens = 0;
    wordStart = true;
  };
  while (!unread) {
    int t = take();
    if (t == kEnd) break;
    if (t == kNested) {
      unread = true;
      break;
    }
    if (t == kClose) {
      close();
      continue;
    }
    const char x = static_cast<char>(t);
    const bool opens = x == '$' && at(here + 1) == '(' && at(here + 2) != '(';
    if (c == QuoteContext::Single) {
      if (x == '\'') c = QuoteContext::Outside;
      continue;
    }
    if (x == '\\') {
      t = take();
      if (t == kNested) unread = true;
      else if (t == kClose) close();
      else wordStart = false;
      continue;
    }
    if ((opens || x == '`') && (c == QuoteContext::Double || arithmetic == 0)) {
      open(x == '`');
      if (opens) ++i;
      continue;
    }
    if (c == QuoteContext::Double) {
      if (x == '"') c = QuoteContext::Outside;
      continue;
    }
    if (x == '"' || x == '\'') {
      c = x == '"' ? QuoteContext::Double : QuoteContext::Single;
      wordStart = false;
      continue;
    }
    if (x == '#' && wordStart && arithmetic == 0 && backquotes > 0) {
      unread = true;
      break;
    }
    if (arithmetic > 0) {
      arithmetic += x == '(' ? 1 : x == ')' ? -1 : 0;
    } else if (x == '(' && at(here + 1) == '(' && (wordStart || (here > start && prefix[here - 1] == '$'))) {
      arithmetic = 1;
    } else if (!substitutions.empty() && x == '(') {
      ++parens;
    } else if (!substitutions.empty() && x == ')') {
      if (parens > 0) {
        --parens;
      } else if (!substitutions.back().backquote) {
        c = substitutions.back().context;
        parens = substitutions.back().parens;
        substitutions.pop_back();
        wordStart = false;
        continue;
      }
    }
    wordStart = x == ' ' || x == '\t' || std::string_view(";&|<>()").find(x) != std::string_view::npos;
  }
  if (unread) return QuoteContext::Unread;
  if (backquotes == 0) return c;
  const bool quoted = std::find_if(substitutions.rbegin(), substitutions.rend(), [](const Open& o) {
                        return o.backquote;
                      })->context == QuoteContext::Double;
  if (c == QuoteContext::Double) return quoted ? QuoteContext::QuotedBackquoteDouble : QuoteContext::BackquoteDouble;
  if (c == QuoteContext::Single) return quoted ? QuoteContext::QuotedBackquoteSingle : QuoteContext::BackquoteSingle;
  return quoted ? QuoteContext::QuotedBackquoteOutside : QuoteContext::BackquoteOutside;
}

bool BatchUnsafe(std::string_view value) {
  return value.find_first_of("\"!\r\n") != std::string_view::npos;
}

std::string BatchProtected(std::string_view value, QuoteContext context) {
  if (BatchUnsafe(value)) return std::string(value);
  std::string out;
  for (const char c : value) {
    if (c == '%') out += '%';
    else if (context == QuoteContext::Outside && std::string_view("^&|<>").find(c) != std::string_view::npos) out += '^';
    out += c;
  }
  return out;
}

// What sh reads from `fragment` written where the quotes are `context`, if it reads it as one
// plain piece of a word (no expansion, no splitting) and ends in the same quotes.
std::optional<std::string> ShellReads(std::string_view fragment, QuoteContext context, bool wordStart) {
  std::string out;
  QuoteContext c = context;
  for (std::size_t i = 0; i < fragment.size(); ++i) {
    const char x = fragment[i];
    const bool first = wordStart && i == 0;
    switch (c) {
      case QuoteContext::Single:
        if (x == '\'') c = QuoteContext::Outside;
        else out += x;
        break;
      case QuoteContext::Double:
        if (x == '"') {
          c = QuoteContext::Outside;
        } else if (x == '\\' && i + 1 < fragment.size() &&
                   std::string_view("$`\"\\\n").find(fragment[i + 1]) != std::string_view::npos) {
          if (fragment[++i] != '\n') out += fragment[i];
        } else if (x == '$' || x == '`') {
          return std::nullopt;
        } else {
          out += x;
        }
        break;
      case QuoteContext::Outside:
        if (x == '\\') {
          if (i + 1 == fragment.size()) return std::nullopt;
          if (fragment[++i] != '\n') out += fragment[i];
        } else if (x == '\'') {
          c = QuoteContext::Single;
        } else if (x == '"') {
          c = QuoteContext::Double;
        } else if (std::string_view(" \t\n|&;<>()$`*?[").find(x) != std::string_view::npos ||
                   (first && (x == '#' || x == '~'))) {
          return std::nullopt;
        } else {
          out += x;
        }
        break;
      default:
        return std::nullopt;  // the prefix opens no here-document and no comment; backquotes below
    }
  }
  if (c != context) return std::nullopt;
  return out;
}

// Inside backquotes sh first takes the backslash off \\ \$ \`, then reads the rest in the quotes
// inside; an unescaped backquote would end them.
std::optional<std::string> ShellReadsInBackquotes(std::string_view fragment, QuoteContext inner, bool wordStart) {
  std::string command;
  for (std::size_t i = 0; i < fragment.size(); ++i) {
    if (fragment[i] == '`') return std::nullopt;
    if (fragment[i] == '\\' && i + 1 < fragment.size() && std::string_view("\\$`").find(fragment[i + 1]) != std::string_view::npos)
      ++i;
    command += fragment[i];
  }
  return ShellReads(command, inner, wordStart);
}

bool ShellPlainWord(std::string_view value) {
  return !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_./:,+@=-").find(c) != std::string_view::npos;
  });
}

const char* Name(QuoteContext c) {
  switch (c) {
    case QuoteContext::Outside: return "outside quotes";
    case QuoteContext::Double: return "in double quotes";
    case QuoteContext::Single: return "in single quotes";
    case QuoteContext::BackquoteOutside: return "in backquotes";
    case QuoteContext::BackquoteDouble: return "in double quotes in backquotes";
    case QuoteContext::BackquoteSingle: return "in single quotes in backquotes";
    case QuoteContext::QuotedBackquoteOutside: return "in double-quoted backquotes";
    case QuoteContext::QuotedBackquoteDouble: return "in double quotes in double-quoted backquotes";
    case QuoteContext::QuotedBackquoteSingle: return "in single quotes in double-quoted backquotes";
    case QuoteContext::Unread: return "in nested backquotes";
    default: return "elsewhere";
  }
}

}  // namespace

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  const auto seed = [&](int mode, std::string_view prefix, std::string_view value, std::string_view suffix) {
    seeds.push_back(SeedWriter().Byte(static_cast<std::uint8_t>(mode)).Text(prefix).Text(value).Rest(suffix).bytes());
  };
  const std::string_view values[] = {"50% & plus", "a|b<c>d^e", "l'\xE9t\xE9 \"x\"", "$HOME `id` \\ *",
                                     "-n", "#1 ~x", "Projets 2020", ""};
  const std::string_view prefixes[] = {"echo ", "echo \"", "echo '", "copy \"a\" ", "x=^\"", "a\\'b \"c'",
                                       "x=`echo ", "x=\"`echo \"", "x=`echo '\\\\", "x=`a \\`b "};
  for (int mode = 0; mode < 2; ++mode)
    for (const auto& prefix : prefixes)
      for (const auto& value : values) seed(mode, prefix, value, " fin\r\nsuite \"'");
  for (const auto& awkward : testing::AwkwardTexts())
    if (awkward.text.size() < 100) {
      seed(0, "set V=", awkward.text, "");
      seed(1, "printf '%s' ", awkward.text, "");
    }
  // Derived forms.
  for (const std::string_view code : {"~n", "~x", "~nx", "~p", "~f", "~i", "~i3", "~NX", "~i0"})
    seed(2, "", "/srv/projets/rapport.2020.pdf/", code);
  seed(2, "", "..\\.bashrc", "~x");
  return seeds;
}

void TestOneInput(FuzzInput& input) {
  const std::uint8_t mode = input.Byte() % 3;
  std::string prefix = Plain(input.Text(80));
  if (mode == 1) {  // comments and here-documents are read against the real shell in the tests
    std::erase(prefix, '#');
    for (auto at = prefix.find("<<"); at != std::string::npos; at = prefix.find("<<")) prefix.erase(at, 1);
  }
  std::string value = input.Text(80);
  std::erase(value, '\0');
  const std::string suffix = Plain(input.Rest().substr(0, 200), mode == 2);
  const std::string where = "prefix " + Quoted(prefix) + ", value " + Quoted(value) + ", suffix " + Quoted(suffix);

  if (mode == 2) {  // derived forms: the suffix starts with the form code, if any
    const std::string base = std::string(kPlaceholder) + suffix;
    CopyOptions options;
    options.derivedForms = true;
    const std::size_t number = 7;
    const auto form = [&](std::string_view code) {
      std::string out;
      AppendDerivedForm(out, ReadFormCode(code), value, "", number);
      return out;
    };
    FUZZ_CHECK(form("~n") + form("~x") == form("~nx"), "name and extension of " + Quoted(value));
    const std::string x = form("~x");
    FUZZ_CHECK(x.empty() || x[0] == '.', "extension " + Quoted(x) + " of " + Quoted(value));
    FUZZ_CHECK(form("~i") == "7" && form("~i3") == "007" && form("~I9") == "000000007", Quoted(value));
    FUZZ_CHECK(form("") == value && form("~z") == value, Quoted(value));
    const FormCode code = ReadFormCode(suffix);
    std::string expected;
    AppendDerivedForm(expected, code, value, "", number);
    expected += std::string_view(suffix).substr(code.length);
    const std::string copy = MakeCopy(base, kPlaceholder, value, options, number);
    FUZZ_CHECK(copy == expected, where + ": the copy is " + Quoted(copy) + ", not " + Quoted(expected));
    return;
  }

  const ValueProtection protection = mode == 0 ? ValueProtection::Batch : ValueProtection::Shell;
  const std::string base = prefix + std::string(kPlaceholder) + suffix;
  const QuoteContext context = ContextAfter(prefix, protection);
  const std::vector<QuoteContext> read = QuoteContextsAt(base, {prefix.size()}, protection);
  FUZZ_CHECK(read.size() == 1 && read[0] == context,
             where + ": the occurrence is not read " + Name(context));
  CopyOptions options;
  options.protection = protection;
  const std::string copy = MakeCopy(base, kPlaceholder, value, options, 1);
  FUZZ_CHECK(copy.size() >= prefix.size() + suffix.size() && copy.starts_with(prefix) && copy.ends_with(suffix),
             where + ": the text around the occurrence changed: " + Quoted(copy));
  const std::string fragment = copy.substr(prefix.size(), copy.size() - prefix.size() - suffix.size());
  std::string alone;
  AppendProtected(alone, value, protection, context);
  FUZZ_CHECK(alone == fragment, where + ": AppendProtected gives " + Quoted(alone) + ", the copy " + Quoted(fragment));
  if (protection == ValueProtection::Batch) {
    FUZZ_CHECK(BatchCannotProtect(value) == BatchUnsafe(value), Quoted(value));
    const std::string expected = BatchProtected(value, context);
    FUZZ_CHECK(fragment == expected, where + ": " + Name(context) + " cmd gets " + Quoted(fragment) +
                                         ", not " + Quoted(expected));
    return;
  }
  // Where the shells differ or the quotes are not followed, only a value needing no care is
  // written with care; the rest is written as it is.
  const bool asItIs =
      (context == QuoteContext::Unread && std::any_of(value.begin(), value.end(), [](char c) {
         return static_cast<unsigned char>(c) < 0x80 && !ShellPlainWord(std::string_view(&c, 1));
       })) ||
      ((context == QuoteContext::QuotedBackquoteOutside || context == QuoteContext::QuotedBackquoteDouble ||
        context == QuoteContext::QuotedBackquoteSingle) &&
       value.find('"') != std::string::npos);
  FUZZ_CHECK(CannotProtect(value, protection, context) == asItIs, where + ": " + Name(context));
  if (asItIs || context == QuoteContext::Unread) {
    FUZZ_CHECK(fragment == value, where + ": written " + Quoted(fragment));
    return;
  }
  const bool wordStart = prefix.empty() || IsBreak(prefix.back()) || prefix.back() == ' ' || prefix.back() == '\t';
  const QuoteContext inner = context == QuoteContext::BackquoteOutside || context == QuoteContext::QuotedBackquoteOutside
                                 ? QuoteContext::Outside
                             : context == QuoteContext::BackquoteDouble || context == QuoteContext::QuotedBackquoteDouble
                                 ? QuoteContext::Double
                             : context == QuoteContext::BackquoteSingle || context == QuoteContext::QuotedBackquoteSingle
                                 ? QuoteContext::Single
                                 : context;
  // The word starts anew right after an opening backquote, too.
  const bool startsWord = inner == QuoteContext::Outside && (wordStart || prefix.ends_with('`'));
  const auto reads = inner == context ? ShellReads(fragment, context, startsWord)
                                      : ShellReadsInBackquotes(fragment, inner, startsWord);
  FUZZ_CHECK(reads && *reads == value, where + ": " + Name(context) + " sh reads " + Quoted(fragment) +
                                           (reads ? " as " + Quoted(*reads) : " as more than a plain value"));
}

}  // namespace quillarde::fuzz
