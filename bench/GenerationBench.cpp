#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "generation/GenerationEngine.h"
#include "generation/ValuePreview.h"
#include "platform/DirectoryListing.h"
#include "generation/HeadlessGenerationWindow.h"
#include "support/NoFolderValues.h"
#include "support/ScriptedPrompts.h"

namespace quillarde {
namespace {

void BM_MakeCopy(benchmark::State& state) {
  const std::string base =
      "md D:\\copie\\NomRep\r\ncopy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREP\r\necho NOMREP";
  for (auto _ : state) benchmark::DoNotOptimize(MakeCopy(base, "NOMREP", "Dossier_0001234"));
}
BENCHMARK(BM_MakeCopy);

void BM_AppendCopies(benchmark::State& state) {
  const std::string copy = "copy C:\\travail\\Dossier_0001234\\liste.txt D:\\copie\\Dossier_0001234";
  for (auto _ : state) {
    std::string finalScript;
    for (int i = 0; i < state.range(0); ++i) AppendLine(finalScript, copy);
    benchmark::DoNotOptimize(finalScript);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendCopies)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillarde

namespace quillarde {
namespace {

// A whole list-mode run of 1,000,000 values, plain and with each option: derived forms must
// stay within 1.2x of the plain run on the same base script (its codes are then plain text).
void BM_GenerateWithOptions(benchmark::State& state) {
  static const std::string values = [] {
    std::string list;
    for (int i = 1; i <= 1000000; ++i) list += "R&D_" + std::to_string(10000000 + i) + ".tar.gz\r\n";
    return list;
  }();
  HeadlessGenerationWindow window;
  window.request.listMode = true;
  window.request.placeholder = "NOMREP";
  window.request.baseScript =
      "md \"D:\\copie\\NOMREP~n\"\r\ncopy C:\\travail\\nomrep~nx\\liste.txt D:\\copie\\NOMREP~x & echo NOMREP~i6";
  window.request.valueList = values;
  window.request.derivedForms = state.range(0) == 1 || state.range(0) == 4;
  window.request.protection = state.range(0) == 2 || state.range(0) == 4 ? ValueProtection::Batch
                              : state.range(0) == 3                    ? ValueProtection::Shell
                                                                       : ValueProtection::None;
  static const char* const names[] = {"plain", "derived", "batch", "sh", "derived+batch"};
  state.SetLabel(names[state.range(0)]);
  ScriptedPrompts prompts;
  NoFolderValues folders;
  for (auto _ : state) {
    GenerateFinalScript(window, prompts, folders, NativeFileSystem());
    benchmark::DoNotOptimize(window.finalScript.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_GenerateWithOptions)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace quillarde

namespace quillarde {
namespace {

// The preview of 100,000 list values, every copy made to count the final script's lines: the
// window's pane must show it within 0.2 s of a pause in typing.
void BM_PreviewValues(benchmark::State& state) {
  std::vector<std::string> values;
  for (int i = 0; i < 100000; ++i) values.push_back("Dossier " + std::to_string(i % 90000) + (i % 7 ? "" : " & 50%"));
  ValuePreviewRequest request;
  request.generation.listMode = true;
  request.generation.placeholder = "NOMREP";
  request.generation.baseScript = "md \"D:\\copie\\NomRep\"\r\ncopy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREP";
  // 3: sh with the value in a here-document's body too, each body line checked per value.
  if (state.range(0) == 3) request.generation.baseScript += "\r\ncat <<EOF\r\nNOMREP\r\n\"NOMREP\" $x\r\nEOF";
  request.generation.protection = static_cast<ValueProtection>(std::min<std::int64_t>(state.range(0), 2));
  for (auto _ : state) benchmark::DoNotOptimize(PreviewValues(request, values).rows.size());
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_PreviewValues)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillarde
