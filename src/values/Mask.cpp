#include "values/Mask.h"

#include <bitset>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/CodePage.h"

namespace quillarde {

namespace {

constexpr int kMaxStarMarks = 30;

// The mask ignores case for a-z only; accented letters match only themselves.
// A character's place in the order of set ranges: a Windows-1252 character by its byte there, so
// that "[\x80-\x9F]" keeps its meaning, any other after all of them. Letters a-z are raised.
std::uint32_t RaiseBeyondAscii(char32_t c) {
  const unsigned char byte = Windows1252Of(c);
  return byte != '?' ? byte : 0x100 + static_cast<std::uint32_t>(c);
}
inline std::uint32_t Raise(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  return RaiseBeyondAscii(c);
}

// The character at `at` and its size; ASCII, most of every name, without a call.
inline std::pair<char32_t, std::size_t> CharacterAt(const char* data, std::size_t at, const char* end) {
  const auto byte = static_cast<unsigned char>(data[at]);
  if (byte < 0x80) return {byte, 1};
  const Utf8Character c = DecodeUtf8(data + at, end);
  return {c.value, c.size};
}

enum class Kind : unsigned char { Literal, Any, Set, End };

// Places (see Raise) of Windows-1252 characters in a bitset, the others as ranges.
struct CharacterSet {
  std::bitset<256> low;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> high;

  void Add(std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t x = from; x <= to && x < 256; ++x) low.set(x);
    if (to >= 256) high.emplace_back(std::max<std::uint32_t>(from, 256), to);
  }
  [[nodiscard]] bool Holds(std::uint32_t c) const {
    if (c < 256) return low[c];
    for (const auto& [from, to] : high)
      if (c >= from && c <= to) return true;
    return false;
  }
};

// Small, so that compiling a mask for every entry of a walk stays cheap; sets live apart.
struct Element {
  Kind kind = Kind::End;
  bool star = false;  // a run of "*" stands before this element
  bool negated = false;
  std::uint32_t literal = 0;  // raised
  std::uint32_t set = 0;  // index into the mask's sets
};

Element MakeElement(Kind kind, std::uint32_t literal = 0) {
  Element element;
  element.kind = kind;
  element.literal = literal;
  return element;
}

[[noreturn]] void Invalid(std::string_view mask, std::size_t position) {
  // A NUL would end the message where it is read as a C string (the error box, the terminal):
  // it shows as U+FFFD, as a byte that is no text does, one character as the position counts it.
  std::string shown;
  shown.reserve(mask.size() + 2);
  for (const char c : mask) {
    if (c == '\0')
      shown += "\xEF\xBF\xBD";
    else
      shown += c;
  }
  throw EMaskException("'" + shown + std::string("' est un masque incorrect à (") +
                       std::to_string(position) + ")");
}

}  // namespace

struct TMask::Compiled {
  std::vector<Element> elements;  // always ends with an End element
  std::vector<CharacterSet> sets;

  [[nodiscard]] inline bool Accepts(const Element& element, char32_t c) const {
    switch (element.kind) {
      case Kind::Literal:
        return Raise(c) == element.literal;
      case Kind::Any:
        return true;
      case Kind::Set:
        return sets[element.set].Holds(Raise(c)) != element.negated;
      case Kind::End:
        return false;
    }
    return false;
  }
};

namespace {

// The bytes of an ASCII mask as its characters, without decoding them.
struct AsciiCharacters {
  std::string_view bytes;
  [[nodiscard]] std::size_t size() const { return bytes.size(); }
  char32_t operator[](std::size_t i) const { return static_cast<unsigned char>(bytes[i]); }
};

}  // namespace

TMask::TMask(std::string_view mask) : compiled_(std::make_unique<Compiled>()) {
  // Most masks are ASCII: compiled for every entry of a walk, they are read as they are.
  if (SkipAscii(mask) == mask.size()) {
    Compile(AsciiCharacters{mask}, mask);
    return;
  }
  // Positions in the message count characters, as the mask is typed.
  const std::string composed = HoldsCombiningAccent(mask) ? ComposedUtf8(mask) : std::string(mask);
  std::vector<char32_t> chars;
  chars.reserve(composed.size());
  for (std::size_t at = 0; at < composed.size();) {
    const Utf8Character c = DecodeUtf8(composed.data() + at, composed.data() + composed.size());
    chars.push_back(c.value);
    at += c.size;
  }
  Compile(chars, mask);
}

template <class Characters>
void TMask::Compile(const Characters& chars, std::string_view mask) {
  auto& elements = compiled_->elements;
  elements.reserve(chars.size() + 1);
  const std::size_t size = chars.size();
  bool starPending = false;
  int starMarks = 0;
  // `position` is 1-based: the character that completes the element, for the message.
  auto add = [&](Element element, std::size_t position) {
    if (starPending) {
      if (++starMarks > kMaxStarMarks) Invalid(mask, position);
      element.star = true;
      starPending = false;
    }
    elements.push_back(element);
  };

  std::size_t i = 0;
  while (i < size) {
    const char32_t c = chars[i];
    if (c == '*') {
      starPending = true;
      ++i;
    } else if (c == '?') {
      // After "*" a "?" adds nothing to what the run already matches, and is dropped.
      if (!starPending) add(MakeElement(Kind::Any), i + 1);
      ++i;
    } else if (c == '[') {
      Element set = MakeElement(Kind::Set);
      set.set = static_cast<std::uint32_t>(compiled_->sets.size());
      CharacterSet& members = compiled_->sets.emplace_back();
      ++i;
      if (i < size && chars[i] == '!') {
        set.negated = true;
        ++i;
      }
      bool hasMember = false;
      for (;;) {
        if (i >= size) Invalid(mask, size + 1);
        const char32_t m = chars[i];
        if (m == ']') {
          if (!hasMember) Invalid(mask, i + 1);
          break;
        }
        if (m == '-' && !hasMember) Invalid(mask, i + 1);
        if (i + 1 < size && chars[i + 1] == '-') {
          // The character after "-" is always the second bound, even "]".
          if (i + 2 >= size) Invalid(mask, size + 1);
          members.Add(Raise(m), Raise(chars[i + 2]));
          i += 3;
        } else {
          members.Add(Raise(m), Raise(m));
          ++i;
        }
        hasMember = true;
      }
      add(set, i + 1);  // i is at the closing "]"
      ++i;
    } else {
      add(MakeElement(Kind::Literal, Raise(c)), i + 1);
      ++i;
    }
  }
  add(MakeElement(Kind::End), size + 1);
}

TMask::~TMask() = default;
TMask::TMask(TMask&&) noexcept = default;
TMask& TMask::operator=(TMask&&) noexcept = default;

bool TMask::Matches(std::string_view subject) const {
  // A name spelled with combining accents is matched by the letters a user types.
  if (HoldsCombiningAccent(subject)) return MatchesCharacters(ComposedUtf8(subject));
  return MatchesCharacters(subject);
}

bool TMask::MatchesCharacters(std::string_view subject) const {
  // Every element but End takes exactly one character, so only the latest "*" run needs a
  // backtrack point: stretching an earlier run can never succeed where stretching the latest
  // failed. The walk is at most elements x subject steps, whatever the number of runs.
  // Positions are bytes of the subject, always at the start of a character.
  const auto& elements = compiled_->elements;
  const std::size_t size = subject.size();
  const char* const data = subject.data();
  const char* const end = data + size;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t e = 0;
  std::size_t s = 0;
  std::size_t backElement = kNone;
  std::size_t backSubject = 0;
  for (;;) {
    const Element& element = elements[e];
    if (element.star) {
      if (element.kind == Kind::End) return true;  // a final run takes whatever is left
      backElement = e;
      backSubject = s;
    }
    if (element.kind == Kind::End) {
      if (s == size) return true;
    } else if (s < size) {
      const auto [character, bytes] = CharacterAt(data, s, end);
      if (compiled_->Accepts(element, character)) {
        ++e;
        s += bytes;
        continue;
      }
    }
    // Let the latest run take one more character and try its element again after it.
    if (backElement == kNone || backSubject >= size) return false;
    backSubject += CharacterAt(data, backSubject, end).second;
    s = backSubject;
    e = backElement;  // re-entering it sets the same point again
  }
}

bool MatchesMask(std::string_view mask, std::string_view subject) {
  return TMask(mask).Matches(subject);
}

}  // namespace quillarde
