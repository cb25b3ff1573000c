#pragma once
// A mask matcher of the fuzz targets' own, written from the mask rules: compiled element by
// element, matched by trying every stretch of every "*" run (remembering the stretches already
// tried, so that a mask of many runs stays quick).

#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillarde::fuzz::reference {

inline unsigned char Raise(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

struct Element {
  enum Kind { Literal, Any, Set, End } kind = End;
  bool star = false;
  bool negated = false;
  std::bitset<256> members;  // Literal: its one (raised) character
};

// The elements, or the 1-based position at which compiling stops.
inline std::variant<std::vector<Element>, std::size_t> Compile(std::string_view mask) {
  std::vector<Element> elements;
  const std::size_t n = mask.size();
  bool pendingStar = false;
  int marks = 0;
  std::size_t failure = 0;
  auto add = [&](Element e, std::size_t position) {
    if (pendingStar) {
      if (++marks > 30) {
        failure = position;
        return false;
      }
      e.star = true;
      pendingStar = false;
    }
    elements.push_back(e);
    return true;
  };
  std::size_t i = 0;
  while (i < n) {
    const auto c = static_cast<unsigned char>(mask[i]);
    Element e;
    if (c == '*') {
      pendingStar = true;
      ++i;
      continue;
    }
    if (c == '?') {
      ++i;
      if (pendingStar) continue;  // "*?" matches what "*" matches
      e.kind = Element::Any;
      if (!add(e, i)) return failure;
      continue;
    }
    if (c != '[') {
      e.kind = Element::Literal;
      e.members.set(Raise(c));
      if (!add(e, ++i)) return failure;
      continue;
    }
    e.kind = Element::Set;
    std::size_t j = i + 1;
    if (j < n && mask[j] == '!') e.negated = true, ++j;
    bool any = false;
    while (true) {
      if (j >= n) return n + 1;
      const auto m = static_cast<unsigned char>(mask[j]);
      if (m == ']') {
        if (!any) return j + 1;
        break;
      }
      if (m == '-' && !any) return j + 1;
      if (j + 1 < n && mask[j + 1] == '-') {
        if (j + 2 >= n) return n + 1;
        for (unsigned x = Raise(m); x <= Raise(static_cast<unsigned char>(mask[j + 2])); ++x)
          e.members.set(x);
        j += 3;
      } else {
        e.members.set(Raise(m));
        ++j;
      }
      any = true;
    }
    if (!add(e, j + 1)) return failure;
    i = j + 1;
  }
  Element end;
  if (!add(end, n + 1)) return failure;
  return elements;
}

class MaskMatcher {
 public:
  MaskMatcher(const std::vector<Element>& elements, std::string_view subject)
      : elements_(elements), subject_(subject),
        tried_(elements.size() * (subject.size() + 1), false) {}

  // Elements from `e` on against the subject from `s` on.
  bool Match(std::size_t e, std::size_t s) {
    const std::size_t key = e * (subject_.size() + 1) + s;
    if (tried_[key]) return false;  // already failed from here
    tried_[key] = true;
    const Element& element = elements_[e];
    if (!element.star) return One(e, s);
    for (std::size_t k = s; k <= subject_.size(); ++k)
      if (One(e, k)) return true;
    return false;
  }

 private:
  bool One(std::size_t e, std::size_t s) {
    const Element& element = elements_[e];
    if (element.kind == Element::End) return s == subject_.size();
    if (s >= subject_.size()) return false;
    const auto c = Raise(static_cast<unsigned char>(subject_[s]));
    const bool accepted = element.kind == Element::Any ||
                          (element.kind == Element::Literal && element.members[c]) ||
                          (element.kind == Element::Set && element.members[c] != element.negated);
    return accepted && Match(e + 1, s + 1);
  }

  const std::vector<Element>& elements_;
  std::string_view subject_;
  std::vector<bool> tried_;
};

// The mask against a whole subject; nothing when the mask is invalid.
inline std::optional<bool> MatchesMask(std::string_view mask, std::string_view subject) {
  const auto compiled = Compile(mask);
  if (!std::holds_alternative<std::vector<Element>>(compiled)) return std::nullopt;
  return MaskMatcher(std::get<std::vector<Element>>(compiled), subject).Match(0, 0);
}

}  // namespace quillarde::fuzz::reference
