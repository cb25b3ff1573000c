#include "values/Mask.h"

#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/CodePage.h"

namespace quillarde {

namespace {

constexpr int kMaxStarMarks = 30;

// The mask ignores case for a-z only; accented letters match only themselves.
constexpr unsigned char Raise(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

enum class Kind : unsigned char { Literal, Any, Set, End };

using CharacterSet = std::bitset<256>;

// Small, so that compiling a mask for every entry of a walk stays cheap; sets live apart.
struct Element {
  Kind kind = Kind::End;
  bool star = false;  // a run of "*" stands before this element
  bool negated = false;
  unsigned char literal = 0;
  std::uint32_t set = 0;  // index into the mask's sets
};

Element MakeElement(Kind kind, unsigned char literal = 0) {
  Element element;
  element.kind = kind;
  element.literal = literal;
  return element;
}

[[noreturn]] void Invalid(std::string_view mask, std::size_t position) {
  throw EMaskException("'" + std::string(mask) + FromUtf8("' est un masque incorrect à (") +
                       std::to_string(position) + ")");
}

}  // namespace

struct TMask::Compiled {
  std::vector<Element> elements;  // always ends with an End element
  std::vector<CharacterSet> sets;

  [[nodiscard]] bool Accepts(const Element& element, unsigned char c) const {
    switch (element.kind) {
      case Kind::Literal:
        return Raise(c) == element.literal;
      case Kind::Any:
        return true;
      case Kind::Set:
        return sets[element.set][Raise(c)] != element.negated;
      case Kind::End:
        return false;
    }
    return false;
  }
};

TMask::TMask(std::string_view mask) : compiled_(std::make_unique<Compiled>()) {
  auto& elements = compiled_->elements;
  elements.reserve(mask.size() + 1);
  const std::size_t size = mask.size();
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
    const auto c = static_cast<unsigned char>(mask[i]);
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
      if (i < size && mask[i] == '!') {
        set.negated = true;
        ++i;
      }
      bool hasMember = false;
      for (;;) {
        if (i >= size) Invalid(mask, size + 1);
        const auto m = static_cast<unsigned char>(mask[i]);
        if (m == ']') {
          if (!hasMember) Invalid(mask, i + 1);
          break;
        }
        if (m == '-' && !hasMember) Invalid(mask, i + 1);
        if (i + 1 < size && mask[i + 1] == '-') {
          // The character after "-" is always the second bound, even "]".
          if (i + 2 >= size) Invalid(mask, size + 1);
          const unsigned from = Raise(m);
          const unsigned to = Raise(static_cast<unsigned char>(mask[i + 2]));
          for (unsigned x = from; x <= to; ++x) members.set(x);
          i += 3;
        } else {
          members.set(Raise(m));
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
  // Every element but End takes exactly one character, so only the latest "*" run needs a
  // backtrack point: stretching an earlier run can never succeed where stretching the latest
  // failed. The walk is at most elements x subject steps, whatever the number of runs.
  const auto& elements = compiled_->elements;
  const std::size_t size = subject.size();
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
    } else if (s < size && compiled_->Accepts(element, static_cast<unsigned char>(subject[s]))) {
      ++e;
      ++s;
      continue;
    }
    // Let the latest run take one more character and try its element again after it.
    if (backElement == kNone || backSubject >= size) return false;
    s = ++backSubject;
    e = backElement;  // re-entering it sets the same point again
  }
}

bool MatchesMask(std::string_view mask, std::string_view subject) {
  return TMask(mask).Matches(subject);
}

}  // namespace quillarde
