#pragma once
// Value comparison: the user's locale collation with letter case ignored, the empty string
// first. Texts are Windows-1252.
//
// It follows the platform's word sort: accents count only after the letters (from the end of
// the word in a French locale), œ æ ß equal oe ae ss, space and punctuation are ordinary
// characters that sort before digits and letters, digits compare one by one, compatibility
// forms (² ª º, the no-break space) come right after their plain characters, and hyphens and
// apostrophes decide only between values that are otherwise equal (the value without them
// first). Only letter case makes two different values equal.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillarde {

// < 0, 0 or > 0. Equal for values that differ only in letter case.
[[nodiscard]] int CompareValues(std::string_view a, std::string_view b);

// A byte string whose plain byte order is the order of CompareValues (equal keys for equal
// values). For sorting many values: compute keys once, compare bytes.
[[nodiscard]] std::string SortKey(std::string_view value);

// Appends the sort key of `value` to `out` (no temporary string).
void AppendSortKey(std::string_view value, std::string& out);

// The one sort of the program: the keys of many values appended into one buffer as the values
// come (a walk can add them where it already pauses), then one sort of the keys. Values are
// numbered from 0 in the order they were added.
class SortKeys {
 public:
  void Reserve(std::size_t values, std::size_t keyBytes);
  void Add(std::string_view value);
  // The next value equals the last one added: it shares that key.
  void AddSameAsLast();
  void Clear();
  [[nodiscard]] std::size_t size() const { return spans_.size(); }
  // The value numbers in ascending order by CompareValues; values that compare equal keep the
  // order in which they were added.
  [[nodiscard]] std::vector<std::uint32_t> Order() const;
  // Whether values `a` and `b` compare equal.
  [[nodiscard]] bool Equal(std::uint32_t a, std::uint32_t b) const;

 private:
  struct Span {
    std::size_t offset;
    std::uint32_t size;
  };
  std::string buffer_;
  std::vector<Span> spans_;
};

// Sorts ascending by CompareValues, computing each key once; values that compare equal keep
// their order.
void SortValues(std::vector<std::string>& values);

// The ICU locale id of the user's collation from the values of LC_ALL, LC_COLLATE and LANG
// (the first one set and not empty; null for unset), without code set or modifier
// ("fr_FR.UTF-8" -> "fr_FR"). "C", "POSIX" and nothing give "" (the root collation).
[[nodiscard]] std::string CollationLocaleId(const char* lcAll, const char* lcCollate,
                                            const char* lang);

// Pins the collation to one locale id (tests) and restores the previous choice when it ends.
class ScopedCollationLocale {
 public:
  explicit ScopedCollationLocale(std::string localeId);
  ~ScopedCollationLocale();
  ScopedCollationLocale(const ScopedCollationLocale&) = delete;
  ScopedCollationLocale& operator=(const ScopedCollationLocale&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace quillarde
