/*
 * Takes the figures that the rows compare: wall time, processor time, allocations and resident
 * memory. Each meter reads a value before and after the work, which runs on the calling thread.
 * The allocation functions at the end feed the counter that CountAllocations reads.
 */
#include "meters.h"

#include <malloc.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace hx::bench {
namespace {

constexpr double kLeastTimedSeconds = 0.02;

// One counter per thread, so malloc can raise it without a lock. Its constant initial value
// matters: malloc may run before any dynamic initialization. Frees are not counted.
thread_local uint64_t allocations = 0;

double Now(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Unlike /proc/self/statm, the roll-up is exact.
double ResidentBytes() {
  // The file gives the size in units of 1024 bytes: "Rss: 2048 kB" becomes 2,097,152. A file that
  // cannot be read throws instead of giving 0.
  std::ifstream rollup("/proc/self/smaps_rollup");
  double kibibytes = 0;
  for (std::string word; rollup >> word;) {
    if (word == "Rss:" && rollup >> kibibytes) return kibibytes * 1024;
  }
  throw std::runtime_error("cannot read the resident size");
}

}  // namespace

double WallSeconds(const Work& work) {
  const double start = Now(CLOCK_MONOTONIC);
  work();
  return Now(CLOCK_MONOTONIC) - start;
}

double ProcessorSeconds(const Work& work) {
  const double start = Now(CLOCK_THREAD_CPUTIME_ID);
  work();
  return Now(CLOCK_THREAD_CPUTIME_ID) - start;
}

double SecondsPerCall(const Work& work) {
  // Reading this clock is a system call, so the batches between readings double.
  const double start = Now(CLOCK_THREAD_CPUTIME_ID);
  uint64_t calls = 0;
  // Work of 1 ms runs in batches of 1, 2, 4, 8 and 16. The total is 15 ms after the fourth, so the
  // fifth ends it with 31 ms over 31 calls.
  for (uint64_t batch = 1;; batch *= 2) {
    for (uint64_t i = 0; i < batch; ++i) work();
    calls += batch;
    const double elapsed = Now(CLOCK_THREAD_CPUTIME_ID) - start;
    if (elapsed >= kLeastTimedSeconds) return elapsed / static_cast<double>(calls);
  }
}

uint64_t CountAllocations(const Work& work) {
  const uint64_t before = allocations;
  work();
  return allocations - before;
}

double ResidentGrowth(const Work& work) {
  // Freed pages that are still resident would be reused unseen.
  malloc_trim(0);
  const double before = ResidentBytes();
  work();
  // Negative when the work gives back more than it takes.
  return ResidentBytes() - before;
}

}  // namespace hx::bench

// These take the place of glibc's allocation functions in the whole process: they count and pass on.
#pragma GCC visibility push(default)
extern "C" {

// These are glibc's own entry points. Calling malloc from its replacement would recurse without
// end.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) noexcept {
  ++hx::bench::allocations;
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
  ++hx::bench::allocations;
  return __libc_calloc(count, size);
}

// Counts once per call, whether the block grows in place or moves.
void* realloc(void* block, size_t size) noexcept {
  ++hx::bench::allocations;
  return __libc_realloc(block, size);
}

void* memalign(size_t alignment, size_t size) noexcept {
  ++hx::bench::allocations;
  return __libc_memalign(alignment, size);
}

// Counted in memalign, so it must not raise the counter itself.
void* aligned_alloc(size_t alignment, size_t size) noexcept { return memalign(alignment, size); }

int posix_memalign(void** result, size_t alignment, size_t size) noexcept {
  void* block = memalign(alignment, size);
  // On failure the caller's pointer stays as it was.
  if (block == nullptr) return ENOMEM;
  *result = block;
  return 0;
}

}  // extern "C"
#pragma GCC visibility pop
