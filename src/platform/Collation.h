#pragma once
// Value comparison: the user's locale collation with letter case ignored, the empty string
// first. Texts are UTF-8.
//
// It follows the platform's word sort: accents count only after the letters (from the end of
// the word in a French locale), œ æ ß sort as oe ae ss but are not equal to them (the plain
// letters first where nothing else differs), space and punctuation are ordinary characters
// that sort before digits and letters, digits compare one by one, compatibility forms (² ª º,
// the no-break space) come right after their plain characters, and hyphens and apostrophes
// decide only between values that are otherwise equal (the value without them first). Only
// letter case makes two different values equal.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillarde {

// < 0, 0 or > 0. Equal for values that differ only in letter case.
[[nodiscard]] int CompareValues(std::string_view a, std::string_view b);

// Appends to `out` a byte string whose plain byte order is the order of CompareValues (equal
// keys for equal values): for sorting many values, keys computed once, bytes compared (see
// SortKeys.h).
void AppendSortKey(std::string_view value, std::string& out);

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
