#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "platform/SortKeys.h"

namespace {

// Paths of about 40 characters, as a folder walk gives them: shared leading folders, French
// names with accents, spaces, hyphens and numbers.
std::vector<std::string> MakePaths(std::size_t count) {
  const std::vector<std::string> folders = {
      "Projets",  "Archives", std::string("Données"),  "Clients", "photos",
      "Factures", "src",      std::string("Été 2024"), "backup",  "l'atelier"};
  const std::vector<std::string> names = {
      "rapport", "plan-masse", std::string("réunion"),   "Devis", "notes",
      "image",   "coupe_A",    std::string("élévation"), "liste", "CR"};
  const std::vector<std::string> extensions = {".txt", ".dwg", ".pdf", ".jpg", ".bat"};
  std::mt19937 random(42);
  std::vector<std::string> paths;
  paths.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string p = "/home/user/";
    p += folders[random() % folders.size()];
    p += '/';
    p += folders[random() % folders.size()];
    p += ' ';
    p += std::to_string(random() % 100);
    p += '/';
    p += names[random() % names.size()];
    p += std::to_string(random() % 1000);
    p += extensions[random() % extensions.size()];
    paths.push_back(std::move(p));
  }
  return paths;
}

const std::vector<std::string>& Paths(std::size_t count) {
  static std::vector<std::string> small = MakePaths(100'000);
  static std::vector<std::string> large = MakePaths(1'000'000);
  return count == small.size() ? small : large;
}

void BM_SortKey(benchmark::State& state) {
  const quillarde::ScopedCollationLocale french("fr_FR");
  const auto& paths = Paths(static_cast<std::size_t>(state.range(0)));
  std::uint64_t bytes = 0;
  std::string key;
  for (auto _ : state) {
    for (const std::string& p : paths) {
      key.clear();
      quillarde::AppendSortKey(p, key);
      bytes += key.size();
      benchmark::DoNotOptimize(key);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * paths.size()));
  state.counters["key_bytes"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations() * paths.size());
}
BENCHMARK(BM_SortKey)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_SortValues(benchmark::State& state) {
  const quillarde::ScopedCollationLocale french("fr_FR");
  const auto& paths = Paths(static_cast<std::size_t>(state.range(0)));
  std::vector<std::string> values;
  for (auto _ : state) {
    state.PauseTiming();
    values = paths;
    state.ResumeTiming();
    quillarde::SortValues(values);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * paths.size()));
}
BENCHMARK(BM_SortValues)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The single comparison, as an insertion into a sorted list uses it.
void BM_CompareValues(benchmark::State& state) {
  const quillarde::ScopedCollationLocale french("fr_FR");
  const auto& paths = Paths(100'000);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(quillarde::CompareValues(paths[i], paths[i + 1]));
    i = (i + 2) % (paths.size() - 1);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_CompareValues);

}  // namespace
