#pragma once
// The value list tools: quotes, sorting, folder cuts and the one-level undo.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/BusyPointer.h"
#include "common/PathStyle.h"
#include "common/Prompts.h"
#include "values/ValueListHost.h"

namespace quillarde {

// Per-line rules.
[[nodiscard]] std::string QuoteLine(std::string_view line);
[[nodiscard]] std::string UnquoteLine(std::string_view line);
[[nodiscard]] std::string RemoveFirstFolder(std::string_view line, PathStyle style);
[[nodiscard]] std::string ExtractFolder(std::string_view line, std::int32_t n, PathStyle style);
// Sorted by CompareValues, repeats dropped (the first in list order stays), no leading empty line.
[[nodiscard]] Lines SortDistinct(const Lines& lines);

// The tools, as the buttons run them.
void QuoteValues(ValueListHost& host);
void UnquoteValues(ValueListHost& host);
void SortValuesAscending(ValueListHost& host, BusyPointer& pointer);
void SortValuesDescending(ValueListHost& host, BusyPointer& pointer);
void RemoveFirstFolders(ValueListHost& host, BusyPointer& pointer, PathStyle style);
// Asks the rank through `prompts`; a rank that cannot be converted throws Failure.
void ExtractFolders(ValueListHost& host, BusyPointer& pointer, Prompts& prompts, PathStyle style);
void UndoValueTool(ValueListHost& host);

}  // namespace quillarde
