#include <benchmark/benchmark.h>

#include <cstdio>

#include "table.h"

/// Exits with 0 when at least one row ran and every row met its target.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: %s [filter] [--benchmark_list_tests] [--benchmark_out=FILE]\n", argv[0]);
    return 2;
  }
  hx::bench::Table table;
  const size_t rows = benchmark::RunSpecifiedBenchmarks(&table, argc == 2 ? argv[1] : benchmark::GetBenchmarkFilter());
  benchmark::Shutdown();
  return rows > 0 && table.allMet() ? 0 : 1;
}
