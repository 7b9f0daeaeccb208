#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "comparison.h"

namespace hx::bench {

/// Stores a row's result as counters of its run, where `Table` and --benchmark_out find it.
void Record(benchmark::State& state, const Row& row, Figures figures);

/// Prints each row as it finishes.
class Table : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;

  /// False once a row has failed or missed its target.
  bool allMet() const { return allMet_; }

 private:
  int nameWidth_ = 0;
  bool allMet_ = true;
};

}  // namespace hx::bench
