// The three file formats, bytes in and out: plain reading keeps a CR LF text byte for byte and
// turns every other break into CR LF as a plain loop over the bytes does; batch and workspace
// texts read back as they were written.

#include <string>

#include "AwkwardText.h"
#include "FuzzSupport.h"
#include "common/EditorBytes.h"
#include "documents/FileFormats.h"
#include "platform/CodePage.h"

namespace quillarde::fuzz {

namespace {

// Each CR LF, lone CR and lone LF becomes CR LF; every other byte stays.
std::string NormalisedBreaks(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (bytes[i] == '\n') {
      out += "\r\n";
    } else {
      out += bytes[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const auto& awkward : testing::AwkwardTexts()) seeds.push_back(awkward.text);
  for (const auto& breaks : testing::LineBreakCases()) seeds.push_back(breaks.bytes);
  seeds.push_back(std::string(kWorkspaceHeader) + "!Extra\r\nrem texte\r\n");
  seeds.push_back("!Workspace\n!\r!\r\n");
  return seeds;
}

void TestOneInput(FuzzInput& input) {
  const std::string bytes = input.Rest();

  // Plain: UTF-8 with a byte-order mark, or valid UTF-8 beyond ASCII, else Windows-1252; then
  // the line breaks. A UTF-8 text read again is itself.
  const std::string plain = PlainTextOf(bytes);
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  const bool utf8 = bytes.starts_with(kMark) || (SkipAscii(bytes) < bytes.size() && IsValidUtf8(bytes));
  const std::string decoded = bytes.starts_with(kMark) ? ValidUtf8(std::string_view(bytes).substr(3))
                              : utf8                   ? bytes
                                                       : Utf8OfWindows1252(bytes);
  FUZZ_CHECK(plain == NormalisedBreaks(decoded), "plain reading of " + Quoted(bytes) +
                                                           " gave " + Quoted(plain));
  FUZZ_CHECK(IsValidUtf8(plain), "plain reading of " + Quoted(bytes) + " is no UTF-8");
  FUZZ_CHECK(PlainTextOf(plain) == plain || SkipAscii(plain) == plain.size() ||
                 PlainEncodingOf(plain) == TextEncoding::Utf8,
             "a CR LF text changed: " + Quoted(plain));
  FUZZ_CHECK(DocumentBytesOf(plain, DocumentFormat::Plain) == Windows1252BytesOf(plain),
             "plain writing changed " + Quoted(plain));
  FUZZ_CHECK(DocumentBytesOf(plain, DocumentFormat::Utf8) == std::string(Utf8MarkFor(plain)) + plain,
             "UTF-8 writing changed " + Quoted(plain));
  FUZZ_CHECK(PlainTextOf(DocumentBytesOf(plain, DocumentFormat::Utf8), TextEncoding::Utf8) == plain,
             "UTF-8 text " + Quoted(plain) + " did not come back");

  // Batch: what is read is written and read back unchanged, and written again to the same
  // bytes.
  const std::string batch = BatchTextOf(bytes);
  const std::string batchBytes = BatchBytesOf(batch);
  FUZZ_CHECK(DocumentBytesOf(batch, DocumentFormat::Batch) == batchBytes, Quoted(batch));
  const std::string batchAgain = BatchTextOf(batchBytes);
  FUZZ_CHECK(batchAgain == batch, "batch text " + Quoted(batch) + " read back as " +
                                      Quoted(batchAgain));
  FUZZ_CHECK(BatchBytesOf(batchAgain) == batchBytes, "batch bytes moved: " + Quoted(batchBytes));
  // Each line ends with CR LF, and nothing but the final break is added.
  FUZZ_CHECK(batch.empty() || batch.ends_with("\r\n"), "batch text " + Quoted(batch));
  FUZZ_CHECK(CharactersIn(batch) <= fuzz::NormalisedBreaks(bytes).size() + 2,
             "batch text " + Quoted(batch) + " longer than the file " + Quoted(bytes));

  // Workspace: read as the open command reads it (plain, without its "!" lines), written,
  // read again.
  const std::string workspace = StripHeaderLines(plain);
  const std::string workspaceBytes = WorkspaceBytesOf(workspace);
  FUZZ_CHECK(workspaceBytes.starts_with(kWorkspaceHeader), Quoted(workspaceBytes));
  FUZZ_CHECK(DocumentBytesOf(workspace, DocumentFormat::Workspace) == workspaceBytes, Quoted(workspace));
  const std::string workspaceAgain = StripHeaderLines(PlainTextOf(workspaceBytes));
  if (Windows1252LossyCharacters(workspace).empty() && !HoldsCombiningAccent(workspace) &&
      PlainEncodingOf(workspaceBytes) == TextEncoding::Windows1252)
    FUZZ_CHECK(workspaceAgain == workspace, "workspace text " + Quoted(workspace) +
                                                " read back as " + Quoted(workspaceAgain));
}

}  // namespace quillarde::fuzz
