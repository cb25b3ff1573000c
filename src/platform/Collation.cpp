#include "platform/Collation.h"

#include <algorithm>

#include "platform/CaseMapping.h"

// Stand-in until the locale collator is in place: case-folded byte order.
namespace quillarde {

std::string SortKey(std::string_view value) { return LowerText(value); }

int CompareValues(std::string_view a, std::string_view b) { return SortKey(a).compare(SortKey(b)); }

void SortValues(std::vector<std::string>& values) {
  std::sort(values.begin(), values.end(),
            [](const std::string& a, const std::string& b) { return CompareValues(a, b) < 0; });
}

}  // namespace quillarde
