#include <benchmark/benchmark.h>

#include "generation/GenerationEngine.h"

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
