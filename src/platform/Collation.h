#pragma once
// Value comparison: the user's locale collation with letter case ignored, the empty string
// first. Texts are Windows-1252.

#include <string>
#include <string_view>
#include <vector>

namespace quillarde {

// < 0, 0 or > 0. Equal for values that differ only in letter case.
[[nodiscard]] int CompareValues(std::string_view a, std::string_view b);

// A byte string whose plain byte order is the order of CompareValues (equal keys for equal
// values). For sorting many values: compute keys once, compare bytes.
[[nodiscard]] std::string SortKey(std::string_view value);

// Sorts ascending by CompareValues, computing each key once. Not stable.
void SortValues(std::vector<std::string>& values);

}  // namespace quillarde
