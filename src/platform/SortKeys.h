#pragma once
// Sorting many values by their collation keys (Collation.h): the keys laid end to end in one
// buffer and sorted by their bytes; no collator here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillarde {

// The one sort of the program: the keys of many values appended into one buffer as the values
// come (a walk can add them where it already pauses), then one sort of the keys. Values are
// numbered from 0 in the order they were added.
class SortKeys {
 public:
  void Reserve(std::size_t values, std::size_t keyBytes);
  void Add(std::string_view value);
  // A value whose key (AppendSortKey) was computed elsewhere, perhaps on another thread.
  void AddKey(std::string_view key);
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

}  // namespace quillarde
