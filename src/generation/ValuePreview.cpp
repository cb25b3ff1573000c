#include "generation/ValuePreview.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "common/TextLines.h"
#include "documents/FileFormats.h"
#include "generation/CopyTemplate.h"
#include "platform/CaseMapping.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

// A French literal as a program text.
std::string Text(std::string_view utf8) { return std::string(utf8); }

void SetFlag(PreviewRow& row, ValueFlag flag) { row.flags |= 1U << static_cast<unsigned>(flag); }

// The run's copy options; `parentFolder` holds the folder's text that they name (as the run's
// own: its bytes that are no UTF-8 as U+FFFD).
CopyOptions OptionsOf(const GenerationRequest& request, std::string& parentFolder) {
  CopyOptions options;
  options.protection = request.protection;
  options.derivedForms = request.derivedForms;
  if (!request.listMode) parentFolder = ValidUtf8(request.parentFolder);
  options.parentFolder = parentFolder;
  return options;
}

// Whether the character that ends just before `end`, or starts at `start`, is a letter or a digit.
bool WordCharacterBefore(std::string_view text, std::size_t end) {
  if (end == 0) return false;
  std::size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const Utf8Character c = DecodeUtf8(text.data() + start, text.data() + end);
  return u_isalnum(static_cast<UChar32>(c.value)) != 0;
}
bool WordCharacterAt(std::string_view text, std::size_t start) {
  if (start >= text.size()) return false;
  const Utf8Character c = DecodeUtf8(text.data() + start, text.data() + text.size());
  return u_isalnum(static_cast<UChar32>(c.value)) != 0;
}

// The characters of `value` the encoding does not keep, each once.
std::string LostCharacters(std::string_view value, PreviewEncoding encoding) {
  std::string lost;
  if (SkipAscii(value) == value.size()) return lost;  // every code page keeps ASCII
  const std::vector<LossyCharacter> lossy =
      encoding == PreviewEncoding::DosCodePage   ? OemLossyCharacters(value)
      : encoding == PreviewEncoding::Windows1252 ? Windows1252LossyCharacters(value)
                                                 : std::vector<LossyCharacter>{};
  for (const LossyCharacter& c : lossy) AppendUtf8(lost, c.character);
  // A name that was not valid text: whatever the encoding, its U+FFFD is no character of it.
  if (encoding == PreviewEncoding::Utf8 && value.find("\uFFFD") != std::string_view::npos)
    AppendUtf8(lost, kReplacementCharacter);
  return lost;
}

// A space, a tab or a no-break space at the start or the end of a value.
bool StartsBlank(std::string_view v) {
  return v.starts_with(' ') || v.starts_with('\t') || v.starts_with("\u00A0");
}
bool EndsBlank(std::string_view v) {
  return v.ends_with(' ') || v.ends_with('\t') || v.ends_with("\u00A0");
}

// The line breaks of a part of a copy, and how it ends and starts: enough to count the lines
// of the copy without joining its parts.
struct CopyPart {
  std::size_t breaks = 0;
  std::size_t size = 0;
  char first = 0;
  char last = 0;
  char beforeLast = 0;
};

CopyPart PartOf(std::string_view text) {
  CopyPart part;
  part.size = text.size();
  if (text.empty()) return part;
  part.first = text.front();
  part.last = text.back();
  if (text.size() > 1) part.beforeLast = text[text.size() - 2];
  if (text.size() < 64) {  // a value: looked at in place, cheaper than a search
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
      if (text[i] == '\r' && text[i + 1] == '\n') ++part.breaks;
    return part;
  }
  for (std::size_t at = text.find(kLineBreak); at != std::string_view::npos;
       at = text.find(kLineBreak, at + kLineBreak.size()))
    ++part.breaks;
  return part;
}

// A copy told part after part; a CR at the end of one part and an LF at the start of the next
// make a break of the copy.
class CopyLines {
 public:
  void Add(const CopyPart& part) {
    if (part.size == 0) return;
    if (size_ != 0 && last_ == '\r' && part.first == '\n') ++breaks_;
    breaks_ += part.breaks;
    beforeLast_ = part.size > 1 ? part.beforeLast : last_;
    last_ = part.last;
    size_ += part.size;
  }
  [[nodiscard]] bool Empty() const { return size_ == 0; }
  [[nodiscard]] bool EndsWithLineBreak() const { return size_ > 1 && beforeLast_ == '\r' && last_ == '\n'; }
  // CountLines of the copy.
  [[nodiscard]] std::size_t Lines() const { return breaks_ + (size_ != 0 && !EndsWithLineBreak() ? 1 : 0); }
  // The lines "appending one line" adds to a text that ends with a break (or is empty).
  [[nodiscard]] std::size_t LinesAdded() const { return breaks_ + 1; }

 private:
  std::size_t breaks_ = 0;
  std::size_t size_ = 0;
  char last_ = 0;
  char beforeLast_ = 0;
};

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighs = 0x8080808080808080;

std::uint64_t Word(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Where the first CR at or after `at` is, else `size`: eight bytes at a time over the first
// words (a value list's lines are short), memchr beyond them.
std::size_t FindCr(const char* data, std::size_t at, std::size_t size) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  for (const std::size_t near = at + 32; at + 8 <= size && at < near; at += 8) {
    const std::uint64_t x = Word(data + at) ^ (kOnes * '\r');
    // The lowest byte flagged is the first one that is a CR (a flag above it may be false).
    if (const std::uint64_t flags = (x - kOnes) & ~x & kHighs; flags != 0)
      return at + static_cast<std::size_t>(__builtin_ctzll(flags)) / 8;
  }
  const void* cr = std::memchr(data + at, '\r', size - at);
  return cr == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(cr) - data);
}

// The last `size` (1 to 7) bytes before `end` as the low bytes of a word, the others 0; `begin`
// is where the text starts, so that no byte before it is read.
std::uint64_t TailWord(const char* begin, const char* end, std::size_t size) {
  if (end - begin >= 8) return Word(end - 8) >> (8 * (8 - size));
  std::uint64_t word = 0;
  std::memcpy(&word, end - size, size);
  return word;
}

// A hash of a text eight bytes at a time, every bit of it mixed into the low ones (the slot)
// and the high ones (the tag); with `Fold`, of its ASCII bytes folded, none when it has another.
template <bool Fold>
std::optional<std::uint64_t> WordHash(std::string_view text) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ text.size();
  const auto mix = [&h](std::uint64_t word) {
    if (Fold && (word & kHighs) != 0) return false;
    h = (h ^ (Fold ? FoldedAsciiWord(word) : word)) * 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 31;
    return true;
  };
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* at = begin;
  for (; end - at >= 8; at += 8)
    if (!mix(Word(at))) return std::nullopt;
  if (at != end && !mix(TailWord(begin, end, static_cast<std::size_t>(end - at))))
    return std::nullopt;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDULL;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ULL;
  return h ^ (h >> 33);
}

// The hash of a value's folded text: an ASCII value folded eight bytes at a time as it is
// hashed, another folded into `scratch` first; the same folded text gives the same hash.
std::uint64_t FoldedHash(std::string_view value, std::string& scratch) {
  if (const std::optional<std::uint64_t> ascii = WordHash<true>(value)) return *ascii;
  scratch.clear();
  AppendFolded(scratch, value);
  return *WordHash<false>(scratch);
}

// The values of a run, one by one, as views: its collected values, or the lines of a value
// list that is not copied into them.
class ValueStrings {
 public:
  explicit ValueStrings(const std::vector<std::string>& values) : values_(values) {}
  [[nodiscard]] std::size_t size() const { return values_.size(); }
  [[nodiscard]] std::string_view operator[](std::size_t i) const { return values_[i]; }

 private:
  const std::vector<std::string>& values_;
};

// The lines CollectListValues takes from a text (ForEachLine's), found once. Line i runs from
// starts_[i] to the CR LF before starts_[i + 1]; a last line without one ends as if it had it.
class ListLines {
 public:
  explicit ListLines(std::string_view text) : text_(text) {
    starts_.reserve(text.size() / 16 + 2);
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t start = 0;
    while (start < size) {
      starts_.push_back(static_cast<std::uint32_t>(start));
      std::size_t at = FindCr(data, start, size);
      while (at < size && (at + 1 == size || data[at + 1] != '\n')) at = FindCr(data, at + 1, size);
      start = at + kLineBreak.size();
    }
    starts_.push_back(static_cast<std::uint32_t>(start));
  }
  // Whether the text is small enough for its offsets.
  [[nodiscard]] static bool Holds(std::string_view text) {
    return text.size() + kLineBreak.size() <= std::numeric_limits<std::uint32_t>::max();
  }
  [[nodiscard]] std::size_t size() const { return starts_.size() - 1; }
  [[nodiscard]] std::string_view operator[](std::size_t i) const {
    return {text_.data() + starts_[i], starts_[i + 1] - starts_[i] - kLineBreak.size()};
  }

 private:
  std::string_view text_;
  std::vector<std::uint32_t> starts_;  // and where a line after the last would start
};

// For each value in turn, the first row (from 1) with the same value, letter case folded; 0 for
// that first row itself. One table sized for every value at the start, each slot a row and a
// tag from its value's hash (four bytes a slot up to 16 million values, else eight); the values
// are hashed some rows ahead so that their slots are fetched by the time they are probed, and
// folded again only to tell apart two of the same tag.
template <class Values>
class FirstRows {
 public:
  explicit FirstRows(const Values& values) : values_(values), wide_(values.size() >= kNarrowRows) {
    std::size_t slots = 16;
    while (slots < 2 * values.size()) slots *= 2;
    mask_ = slots - 1;
    // Zeroed by the system as its pages are first touched: no pass over it first.
    table_.reset(std::calloc(slots, wide_ ? sizeof(std::uint64_t) : sizeof(std::uint32_t)));
    if (!table_) throw std::bad_alloc();
    for (std::size_t i = 0; i < kAhead && i < values.size(); ++i) Fetch(i);
  }

  // Value i's first row; called for 0, 1, 2... in turn.
  std::size_t Next(std::size_t i) {
    const std::uint64_t hash = ahead_[i % kAhead];
    if (i + kAhead < values_.size()) Fetch(i + kAhead);
    return wide_ ? Probe<std::uint64_t, 32>(i, hash) : Probe<std::uint32_t, 24>(i, hash);
  }

 private:
  static constexpr std::size_t kAhead = 16;
  static constexpr std::size_t kNarrowRows = (std::size_t{1} << 24) - 1;

  // A slot: the row + 1 in its low `RowBits`, the hash's top bits above them; 0 is free.
  template <class Slot, unsigned RowBits>
  std::size_t Probe(std::size_t i, std::uint64_t hash) {
    Slot* const table = static_cast<Slot*>(table_.get());
    constexpr Slot kRowMask = (Slot{1} << RowBits) - 1;
    const Slot tag = static_cast<Slot>(hash >> (64 - (sizeof(Slot) * 8 - RowBits))) << RowBits;
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
      const Slot slot = table[at];
      if (slot == 0) {
        table[at] = tag | static_cast<Slot>(i + 1);
        return 0;
      }
      if ((slot & ~kRowMask) != tag) continue;
      const std::size_t other = (slot & kRowMask) - 1;
      folded_.clear();
      AppendFolded(folded_, values_[i]);
      otherFolded_.clear();
      AppendFolded(otherFolded_, values_[other]);
      if (folded_ == otherFolded_) return other + 1;
    }
  }

  void Fetch(std::size_t i) {
    const std::uint64_t hash = FoldedHash(values_[i], folded_);
    ahead_[i % kAhead] = hash;
    __builtin_prefetch(static_cast<char*>(table_.get()) +
                       (hash & mask_) * (wide_ ? sizeof(std::uint64_t) : sizeof(std::uint32_t)));
  }

  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  const Values& values_;
  const bool wide_;
  std::size_t mask_ = 0;
  std::unique_ptr<void, Free> table_;
  std::uint64_t ahead_[kAhead] = {};
  std::string folded_;
  std::string otherFolded_;
};

// The rows of `values`, each made in the row `rows.Next()` gives and handed back to `rows.Done`.
template <class Values, class Rows>
PreviewSummary MakeRows(const ValuePreviewRequest& request, const Values& values, Rows& rows) {
  const GenerationRequest& g = request.generation;
  PreviewSummary summary;
  summary.protection = g.protection;
  summary.encoding = request.encoding;

  std::string parentFolder;
  const CopyOptions options = OptionsOf(g, parentFolder);
  CopyTemplate copyTemplate(g.baseScript, g.placeholder, options);
  const auto& occurrences = copyTemplate.Occurrences();
  summary.occurrences = occurrences.size();

  // Placeholders inside a longer word, one finding per line; the lines counted as the
  // occurrences go, left to right.
  const std::string_view base = g.baseScript;
  std::size_t lastLine = 0;
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (const CopyOccurrence& o : occurrences) {
    for (std::size_t at = base.find(kLineBreak, lineStart); at != std::string_view::npos && at + kLineBreak.size() <= o.offset;
         at = base.find(kLineBreak, lineStart)) {
      ++line;
      lineStart = at + kLineBreak.size();
    }
    if (!WordCharacterBefore(base, o.offset) && !WordCharacterAt(base, o.end)) continue;
    if (line == lastLine) continue;
    lastLine = line;
    const std::size_t end = base.find(kLineBreak, o.offset);
    summary.inWord.push_back({line, std::string(base.substr(lineStart, end == std::string_view::npos ? end : end - lineStart))});
  }

  // The quotes the value itself is written in, each kind once, in base script order, and the
  // kind each occurrence writes the value in.
  std::vector<QuoteContext> contexts;
  std::vector<std::size_t> contextOf;
  for (const CopyOccurrence& o : occurrences) {
    auto known = std::find(contexts.begin(), contexts.end(), o.context);
    if (known == contexts.end()) known = contexts.insert(contexts.end(), o.context);
    contextOf.push_back(static_cast<std::size_t>(known - contexts.begin()));
  }
  // The copies' lines come from the pieces' own, counted once, and the value as written.
  std::vector<CopyPart> pieces;
  for (const std::string_view piece : copyTemplate.Pieces()) pieces.push_back(PartOf(piece));

  const std::string_view existing = g.appendOption ? std::string_view(g.finalScript) : std::string_view();
  summary.finalLines = CountLines(existing);
  bool atLineStart = existing.empty() || EndsWithLineBreak(existing);

  FirstRows<Values> firstRows(values);
  std::vector<std::string> writtenIn(contexts.size());  // the value as each kind of quotes writes it
  std::vector<CopyPart> writtenParts(contexts.size());
  std::string form;
  std::string special;
  std::string unsafe;
  // Whatever the value, sh then reads a CR with it.
  const bool crBeforeLineEnd = request.crLfLineEnds && copyTemplate.ReachesLineEnd();
  std::size_t number = 0;
  for (std::size_t index = 0; index < values.size(); ++index) {
    const std::string_view value = values[index];
    PreviewRow& row = rows.Next();
    row.number = ++number;
    row.value = value;
    if (value.empty()) SetFlag(row, ValueFlag::Empty);
    if (const std::size_t first = firstRows.Next(index); first != 0) {
      SetFlag(row, ValueFlag::Duplicate);
      row.duplicateOf = first;
    }
    row.lostCharacters = LostCharacters(value, request.encoding);
    if (!row.lostCharacters.empty()) SetFlag(row, ValueFlag::Lost);
    if (StartsBlank(value) || EndsBlank(value)) SetFlag(row, ValueFlag::Spaces);
    if (!value.empty() && value.front() == '-') SetFlag(row, ValueFlag::LeadingDash);

    if (g.protection != ValueProtection::None) {
      special.clear();
      unsafe.clear();
      for (const QuoteContext context : contexts)
        AppendSpecialCharacters(CannotProtect(value, g.protection, context) ? unsafe : special, value,
                                g.protection, context);
      if (!special.empty()) {
        SetFlag(row, ValueFlag::Special);
        row.specialCharacters = special;
      }
      if (!unsafe.empty()) {
        SetFlag(row, ValueFlag::Unsafe);
        row.unsafeCharacters = unsafe;
      }
      if (copyTemplate.WritesIntoHereDocuments()) {
        const HereDocumentFaults faults = copyTemplate.HereDocumentFaultsOf(value, number);
        if (faults.endedBy != nullptr) row.endsHereDocument = faults.endedBy->delimiter;
        row.losesLeadingTabs = faults.losesLeadingTabs;
      }
      row.crBeforeLineEnd = crBeforeLineEnd;
      if (row.endsHereDocument || row.losesLeadingTabs || row.crBeforeLineEnd) SetFlag(row, ValueFlag::Unsafe);
    }

    std::size_t forms = 0;  // row.written is filled in place: a reused row keeps its room
    const auto addForm = [&row, &forms](std::string_view written) {
      if (std::find(row.written.begin(), row.written.begin() + static_cast<std::ptrdiff_t>(forms), written) !=
          row.written.begin() + static_cast<std::ptrdiff_t>(forms))
        return;
      if (forms < row.written.size())
        row.written[forms].assign(written);
      else
        row.written.emplace_back(written);
      ++forms;
    };
    for (std::size_t c = 0; c < contexts.size(); ++c) {
      std::string& written = writtenIn[c];
      written.clear();
      AppendProtected(written, value, g.protection, contexts[c]);
      writtenParts[c] = PartOf(written);
      addForm(written);
    }
    if (forms == 0) addForm(value);
    row.written.resize(forms);
    if (g.protection != ValueProtection::None)  // which writes every value as it is
      for (const std::string& w : row.written)
        if (w != value) SetFlag(row, ValueFlag::Changed);

    CopyLines copy;
    copy.Add(pieces.front());
    for (std::size_t i = 0; i < occurrences.size(); ++i) {
      if (occurrences[i].code.form == DerivedForm::Value) {
        copy.Add(writtenParts[contextOf[i]]);
      } else {
        form.clear();
        copyTemplate.AppendOccurrence(form, i, value, row.number);
        copy.Add(PartOf(form));
      }
      copy.Add(pieces[i + 1]);
    }
    if (atLineStart) {
      summary.finalLines += copy.LinesAdded();
    } else {
      summary.finalLines += copy.Lines();
      atLineStart = copy.Empty() || copy.EndsWithLineBreak();
    }

    for (std::size_t f = 0; f < kValueFlagCount; ++f)
      if ((row.flags >> f) & 1U) ++summary.flagCounts[f];
    rows.Done(row);
  }
  summary.copies = number;
  return summary;
}

// The values a run would use, or the message of the check that would stop it.
std::optional<std::string> GatherValues(const GenerationRequest& g, FileSystem& fileSystem,
                                        ValueSource& folderValues, std::vector<std::string>& values) {
  if (auto message = CheckGenerationRequest(g, fileSystem)) return message;
  if (g.listMode) {
    CollectListValues(g.valueList, values);
    if (g.sortAtRun) SortCollectedValues(values);
  } else {
    folderValues.Collect(values);
    SortCollectedValues(values);
  }
  return std::nullopt;
}

}  // namespace

PreviewEncoding PreviewEncodingOf(DocumentFormat format, ValueProtection protection) {
  if (protection == ValueProtection::Batch) return PreviewEncoding::DosCodePage;
  switch (format) {
    case DocumentFormat::Batch: return PreviewEncoding::DosCodePage;
    case DocumentFormat::Utf8:
    case DocumentFormat::Utf8Marked: return PreviewEncoding::Utf8;
    case DocumentFormat::Plain:
    case DocumentFormat::Workspace: return PreviewEncoding::Windows1252;
  }
  return PreviewEncoding::Windows1252;
}

ValuePreview PreviewValues(const ValuePreviewRequest& request, const std::vector<std::string>& values) {
  struct Kept {
    std::vector<PreviewRow>& rows;
    PreviewRow& Next() { return rows.emplace_back(); }
    void Done(const PreviewRow&) {}
  };
  ValuePreview preview;
  preview.rows.reserve(values.size());
  Kept kept{preview.rows};
  preview.summary = MakeRows(request, ValueStrings(values), kept);
  return preview;
}

namespace {

// One row, made again for each value and handed on.
struct PassedRows {
  const std::function<void(const PreviewRow&)>& onRow;
  PreviewRow row;
  PreviewRow& Next() {
    row.flags = 0;
    row.duplicateOf = 0;
    row.lostCharacters.clear();
    row.specialCharacters.clear();
    row.unsafeCharacters.clear();
    row.endsHereDocument.reset();
    row.losesLeadingTabs = false;
    row.crBeforeLineEnd = false;
    return row;
  }
  void Done(const PreviewRow& made) { onRow(made); }
};

}  // namespace

PreviewSummary PreviewValueRows(const ValuePreviewRequest& request, const std::vector<std::string>& values,
                                const std::function<void(const PreviewRow&)>& onRow) {
  PassedRows passed{onRow, {}};
  return MakeRows(request, ValueStrings(values), passed);
}

ValuePreview PreviewGeneration(const ValuePreviewRequest& request, FileSystem& fileSystem,
                               ValueSource& folderValues) {
  std::vector<std::string> values;
  if (auto message = GatherValues(request.generation, fileSystem, folderValues, values)) {
    ValuePreview stopped;
    stopped.checkMessage = std::move(message);
    stopped.summary.protection = request.generation.protection;
    stopped.summary.encoding = request.encoding;
    return stopped;
  }
  return PreviewValues(request, values);
}

ValuePreview PreviewGenerationRows(const ValuePreviewRequest& request, FileSystem& fileSystem,
                                   ValueSource& folderValues,
                                   const std::function<void(const PreviewRow&)>& onRow) {
  ValuePreview preview;
  std::vector<std::string> values;
  if (auto message = GatherValues(request.generation, fileSystem, folderValues, values)) {
    preview.checkMessage = std::move(message);
    preview.summary.protection = request.generation.protection;
    preview.summary.encoding = request.encoding;
    return preview;
  }
  preview.summary = PreviewValueRows(request, values, onRow);
  return preview;
}

ValuePreview PreviewListRows(const ValuePreviewRequest& request, std::string_view valueList,
                             FileSystem& fileSystem,
                             const std::function<void(const PreviewRow&)>& onRow) {
  ValuePreview preview;
  preview.summary.protection = request.generation.protection;
  preview.summary.encoding = request.encoding;
  {
    // The check reads the list's first line only.
    GenerationRequest checked = request.generation;
    checked.listMode = true;
    checked.valueList = FirstLine(valueList);
    if (auto message = CheckGenerationRequest(checked, fileSystem)) {
      preview.checkMessage = std::move(message);
      return preview;
    }
  }
  if (request.generation.sortAtRun || !ListLines::Holds(valueList)) {
    std::vector<std::string> values;
    CollectListValues(valueList, values);
    if (request.generation.sortAtRun) SortCollectedValues(values);
    preview.summary = PreviewValueRows(request, values, onRow);
    return preview;
  }
  const ListLines lines(valueList);
  PassedRows passed{onRow, {}};
  preview.summary = MakeRows(request, lines, passed);
  return preview;
}

std::string PreviewCopy(const ValuePreviewRequest& request, const PreviewRow& row) {
  const GenerationRequest& g = request.generation;
  std::string parentFolder;
  return MakeCopy(g.baseScript, g.placeholder, row.value, OptionsOf(g, parentFolder), row.number);
}

std::string ProtectionName(ValueProtection protection) {
  switch (protection) {
    case ValueProtection::None: return Text("aucune");
    case ValueProtection::Batch: return Text("pour un fichier batch (cmd)");
    case ValueProtection::Shell: return Text("pour un script shell (sh)");
  }
  return {};
}

std::string EncodingName(PreviewEncoding encoding) {
  switch (encoding) {
    case PreviewEncoding::Windows1252: return Text("Windows-1252");
    case PreviewEncoding::DosCodePage: return Text("page de codes DOS 850");
    case PreviewEncoding::Utf8: return Text("UTF-8");
  }
  return {};
}

std::string ValueFlagName(ValueFlag flag) {
  switch (flag) {
    case ValueFlag::Empty: return Text("vide");
    case ValueFlag::Duplicate: return Text("doublon");
    case ValueFlag::Lost: return Text("caractères perdus");
    case ValueFlag::Special: return Text("caractères spéciaux protégés");
    case ValueFlag::Unsafe: return Text("non protégeable");
    case ValueFlag::Spaces: return Text("espaces au bord");
    case ValueFlag::LeadingDash: return Text("commence par -");
    case ValueFlag::Changed: return Text("modifiée");
  }
  return {};
}

std::vector<std::string> RowFlagTexts(const PreviewRow& row) {
  std::vector<std::string> texts;
  const auto quoted = [](const std::string& characters) {
    return Text(" « ") + characters + Text(" »");
  };
  if (row.Has(ValueFlag::Empty)) texts.push_back(Text("vide : la valeur à remplacer disparaît"));
  if (row.Has(ValueFlag::Duplicate))
    texts.push_back(Text("doublon de la valeur ") + std::to_string(row.duplicateOf));
  if (row.Has(ValueFlag::Lost)) texts.push_back(Text("caractères perdus à l'enregistrement :") + quoted(row.lostCharacters));
  if (row.Has(ValueFlag::Special)) texts.push_back(Text("caractères spéciaux protégés :") + quoted(row.specialCharacters));
  if (row.Has(ValueFlag::Unsafe) && !row.unsafeCharacters.empty())
    texts.push_back(Text("non protégeable, écrite telle quelle :") + quoted(row.unsafeCharacters));
  if (row.endsHereDocument)
    texts.push_back(Text("non protégeable : une ligne du document en ligne devient son délimiteur") +
                    quoted(*row.endsHereDocument));
  if (row.losesLeadingTabs) texts.push_back(Text("non protégeable : <<- retire les tabulations au début de sa ligne"));
  if (row.crBeforeLineEnd) texts.push_back(Text("non protégeable : sh lit avec elle le CR de la fin de ligne CR LF"));
  if (row.Has(ValueFlag::Spaces)) texts.push_back(Text("espaces au début ou à la fin"));
  if (row.Has(ValueFlag::LeadingDash)) texts.push_back(Text("commence par « - » : une commande peut la prendre pour une option"));
  if (row.Has(ValueFlag::Changed)) texts.push_back(Text("modifiée par la protection"));
  return texts;
}

std::string PreviewSummaryText(const PreviewSummary& s) {
  std::string text = std::to_string(s.copies) + Text(" copies, ") + std::to_string(s.finalLines) +
                     Text(" lignes dans le script final, la valeur à remplacer figure ") +
                     std::to_string(s.occurrences) + Text(" fois dans le script de base ; protection : ") +
                     ProtectionName(s.protection);
  for (std::size_t f = 0; f < kValueFlagCount; ++f)
    if (s.flagCounts[f] != 0)
      text += Text(" ; ") + ValueFlagName(static_cast<ValueFlag>(f)) + Text(" : ") + std::to_string(s.flagCounts[f]);
  return text;
}

std::string PlaceholderInWordText(const PreviewSummary& summary, const std::string& placeholder) {
  if (summary.inWord.empty()) return {};
  const PlaceholderInWord& first = summary.inWord.front();
  std::string text = Text("La valeur à remplacer « ") + placeholder + Text(" » fait partie d'un mot plus long à la ligne ") +
                     std::to_string(first.line) + Text(" : ") + first.text;
  if (summary.inWord.size() == 2) text += Text(" (et 1 autre ligne)");
  else if (summary.inWord.size() > 2)
    text += Text(" (et ") + std::to_string(summary.inWord.size() - 1) + Text(" autres lignes)");
  return text;
}

namespace {

// A field of the table: its tabs and line breaks written as escapes, so that a row stays one
// line, and its backslashes doubled, so that "\\n" read back is a backslash and an n.
void AppendField(std::string& out, std::string_view text) {
  // Most fields hold no byte below 0x0E, so none of the three, and no backslash: they go whole.
  bool plain = true;
  std::size_t i = 0;
  for (; plain && i + 8 <= text.size(); i += 8) {
    const std::uint64_t x = Word(text.data() + i);
    const std::uint64_t backslashes = x ^ (kOnes * '\\');
    plain = ((((x - kOnes * 0x0E) & ~x) | ((backslashes - kOnes) & ~backslashes)) & kHighs) == 0;
  }
  for (; plain && i < text.size(); ++i)
    plain = static_cast<unsigned char>(text[i]) >= 0x0E && text[i] != '\\';
  if (plain) {
    out.append(text);
    return;
  }
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c != '\t' && c != '\n' && c != '\r' && c != '\\') continue;
    out.append(text, start, at - start);
    out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\\\";
    start = at + 1;
  }
  out.append(text, start);
}

}  // namespace

std::string PreviewTableHeader() { return Text("numéro\tvaleur\técrite\tindicateurs\n"); }

void AppendPreviewTableRow(std::string& table, const PreviewRow& row) {
  char number[24];
  const auto written = std::to_chars(number, number + sizeof number, row.number);
  table.append(number, written.ptr);
  table += '\t';
  AppendField(table, row.value);
  table += '\t';
  for (std::size_t i = 0; i < row.written.size(); ++i) {
    if (i != 0) table += " | ";
    AppendField(table, row.written[i]);
  }
  table += '\t';
  if (row.flags != 0) {
    const std::vector<std::string> flags = RowFlagTexts(row);
    for (std::size_t i = 0; i < flags.size(); ++i) {
      if (i != 0) table += " ; ";
      AppendField(table, flags[i]);
    }
  }
  table += '\n';
}

std::string PreviewTable(const ValuePreview& preview) {
  std::string table = PreviewTableHeader();
  for (const PreviewRow& row : preview.rows) AppendPreviewTableRow(table, row);
  return table;
}

}  // namespace quillarde
