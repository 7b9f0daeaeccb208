#include "comparison.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "table.h"

namespace hx::bench {

bool AddRow(Row row) {
  const auto run = [row](benchmark::State& state) {
    for ([[maybe_unused]] auto once : state) {
      try {
        Record(state, row, row.measure());
      } catch (const std::exception& error) {
        state.SkipWithError(error.what());
      }
    }
  };
  benchmark::RegisterBenchmark(row.name.c_str(), run)->Iterations(1);
  return true;
}

Figures Compare(const Measurement& ours, const Measurement& reference, int rounds) {
  Require(rounds > 0, "a comparison needs a round");
  ours();
  reference();

  std::vector<Figures> results;
  for (int round = 0; round < rounds; ++round) {
    // Who goes second finds the caches warm, so the order alternates.
    Figures figures{};
    if (round % 2 == 0) {
      figures.ours = ours();
      figures.reference = reference();
    } else {
      figures.reference = reference();
      figures.ours = ours();
    }
    Require(figures.reference > 0, "the reference measured nothing");
    results.push_back(figures);
  }
  std::ranges::sort(results, {}, [](const Figures& figures) { return figures.ours / figures.reference; });
  return results[results.size() / 2];
}

void Require(bool condition, const char* what) {
  if (!condition) throw std::runtime_error(what);
}

}  // namespace hx::bench
