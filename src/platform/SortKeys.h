#pragma once
// Sorting many values by their collation keys (Collation.h): the keys laid end to end in one
// buffer and sorted by their bytes; no collator here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillarde {

// Many texts in the order they were added, each copied into one buffer or, when its owner
// keeps it in place until Clear(), looked at where it stands (no copy).
class TextList {
 public:
  void Reserve(std::size_t texts, std::size_t bytes);
  void Append(std::string_view text);
  void AppendView(std::string_view text);
  // A text that `write` appends to the buffer it is given.
  template <class Write>
  void AppendWritten(Write&& write) {
    const std::size_t offset = buffer_.size();
    write(buffer_);
    const std::size_t size = buffer_.size() - offset;
    spans_.push_back({offset, static_cast<std::uint32_t>(size), false});
    bytes_ += size;
  }
  // The last text once more.
  void AppendSameAsLast();
  void Clear();
  [[nodiscard]] std::size_t size() const { return spans_.size(); }
  [[nodiscard]] std::size_t Bytes() const { return bytes_; }
  [[nodiscard]] std::string_view operator[](std::size_t i) const {
    const Span& s = spans_[i];
    return {s.view ? reinterpret_cast<const char*>(s.at) : buffer_.data() + s.at, s.size};
  }

 private:
  struct Span {
    std::uintptr_t at;  // an offset in buffer_, or the address of a text looked at in place
    std::uint32_t size;
    bool view;
  };
  std::string buffer_;
  std::vector<Span> spans_;
  std::size_t bytes_ = 0;
};

// The one sort of the program: the keys of many values appended into one buffer as the values
// come (a walk can add them where it already pauses), then one sort of the keys. Values are
// numbered from 0 in the order they were added.
class SortKeys {
 public:
  void Reserve(std::size_t values, std::size_t keyBytes);
  void Add(std::string_view value);
  // A value whose key (AppendSortKey) was computed elsewhere, perhaps on another thread.
  void AddKey(std::string_view key);
  // The same, with a key its owner keeps in place until Clear(): not copied.
  void AddKeyView(std::string_view key) { keys_.AppendView(key); }
  // The next value equals the last one added: it shares that key.
  void AddSameAsLast();
  void Clear();
  [[nodiscard]] std::size_t size() const { return keys_.size(); }
  // The value numbers in ascending order by CompareValues; values that compare equal keep the
  // order in which they were added. Many values are sorted on a few threads (one per core, or
  // `threads`); the order is the same.
  [[nodiscard]] std::vector<std::uint32_t> Order() const;
  [[nodiscard]] std::vector<std::uint32_t> Order(unsigned threads) const;
  [[nodiscard]] std::string_view Key(std::uint32_t value) const { return keys_[value]; }
  // Whether values `a` and `b` compare equal.
  [[nodiscard]] bool Equal(std::uint32_t a, std::uint32_t b) const;

 private:
  TextList keys_;
};

// Sorts ascending by CompareValues, computing each key once; values that compare equal keep
// their order.
void SortValues(std::vector<std::string>& values);

}  // namespace quillarde
