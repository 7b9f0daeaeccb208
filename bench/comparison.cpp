#include "comparison.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "table.h"

namespace hx::bench {
namespace {

/// What a row's process hands back.
struct Outcome {
  Figures figures{};
  bool failed = false;
  char error[256]{};
};

/// Runs `measure` in a process of its own, forked from a benchmark that has measured nothing. A row then meets the
/// heap as the first row would: the chunks that earlier rows left behind made the allocator's work, and with it some
/// ratios, depend on which rows ran before.
Figures MeasureApart(const std::function<Figures()>& measure) {
  int ends[2];
  Require(::pipe(ends) == 0, "no pipe to the row's process");
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    Outcome outcome;
    try {
      outcome.figures = measure();
    } catch (const std::exception& error) {
      outcome.failed = true;
      std::snprintf(outcome.error, sizeof outcome.error, "%s", error.what());
    }
    const bool written = ::write(ends[1], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
    ::_exit(written ? 0 : 1);
  }
  ::close(ends[1]);
  Outcome outcome;
  ssize_t got = 0;
  if (child > 0) {
    do {
      got = ::read(ends[0], &outcome, sizeof outcome);
    } while (got < 0 && errno == EINTR);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ::close(ends[0]);
  Require(child > 0, "the row's process could not start");
  Require(got == static_cast<ssize_t>(sizeof outcome), "the row's process ended without a result");
  if (outcome.failed) throw std::runtime_error(outcome.error);
  return outcome.figures;
}

}  // namespace

bool AddRow(Row row) {
  const auto run = [row](benchmark::State& state) {
    for ([[maybe_unused]] auto once : state) {
      try {
        Record(state, row, MeasureApart(row.measure));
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
