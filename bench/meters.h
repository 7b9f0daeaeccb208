#pragma once

#include <cstdint>
#include <functional>

namespace hx::bench {

using Work = std::function<void()>;

/// The time on the wall that one call of `work` takes. For work that waits, on a socket say.
double WallSeconds(const Work& work);

/// The processor time of this thread in one call of `work`, system calls included. For work that cannot be repeated.
double ProcessorSeconds(const Work& work);

/// The processor time of this thread per call of `work`, which is repeated for about 20 ms. Time that other processes
/// take does not count.
double SecondsPerCall(const Work& work);

/// How often this thread allocates during `work`: through new or malloc, in any library.
uint64_t CountAllocations(const Work& work);

/// By how many bytes `work` makes the process's resident memory grow. Every thread counts, so a server that takes part
/// belongs in another process.
double ResidentGrowth(const Work& work);

}  // namespace hx::bench
