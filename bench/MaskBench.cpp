// Folder-filter masks over a million paths: the dialog's way (a mask wrapped and compiled for
// every entry) and one compiled mask for comparison.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "common/PathStyle.h"
#include "values/FolderFilter.h"
#include "values/Mask.h"

namespace quillarde {
namespace {

const std::vector<std::string>& MillionFolders() {
  static const std::vector<std::string> folders = [] {
    std::mt19937 random(42);
    const char* top[] = {"Projets", "Archives", "Clients", "Plans"};
    std::vector<std::string> result;
    result.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) {
      result.push_back(
          std::string("C:\\") + top[random() % 4] + "\\Client_" + std::to_string(random() % 5000) +
          "\\" + std::to_string(2000 + random() % 25) + "\\Lot_" + std::to_string(random() % 100));
    }
    return result;
  }();
  return folders;
}

void BM_FolderFilterThreeStars(benchmark::State& state) {
  const auto& folders = MillionFolders();
  const std::vector<std::string> pieces = {"Cli*t*20*"};
  for (auto _ : state) {
    std::size_t selected = 0;
    for (const auto& folder : folders)
      selected += FolderEntrySelected(pieces, folder, PathStyle::Windows());
    benchmark::DoNotOptimize(selected);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(folders.size()));
}
BENCHMARK(BM_FolderFilterThreeStars)->Unit(benchmark::kMillisecond);

void BM_CompiledMaskThreeStars(benchmark::State& state) {
  const auto& folders = MillionFolders();
  const TMask mask("*\\Cli*t*20*\\*");
  for (auto _ : state) {
    std::size_t selected = 0;
    for (const auto& folder : folders) selected += mask.Matches(folder);
    benchmark::DoNotOptimize(selected);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(folders.size()));
}
BENCHMARK(BM_CompiledMaskThreeStars)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillarde
