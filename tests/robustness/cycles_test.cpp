// Many handles, one after another and side by side.
#include <gtest/gtest.h>
#include <malloc.h>

#include <thread>
#include <vector>

#include "faults.h"
#include "trip.h"

// There when a sanitizer has replaced malloc.
extern "C" [[gnu::weak]] size_t __sanitizer_get_current_allocated_bytes();

namespace hx::test {
namespace {

size_t HeapInUse() {
  return __sanitizer_get_current_allocated_bytes ? __sanitizer_get_current_allocated_bytes() : mallinfo2().uordblks;
}

TEST(Cycles, AThousandHandlesLeaveMemoryAndDescriptorsLevel) {
  constexpr int kServers = 20;
  constexpr int kCyclesPerServer = 50;
  constexpr TripOptions kLive{.whole = false};
  WarmUp();
  const TripFiles files;
  size_t blocks = 0;
  size_t descriptors = 0;
  size_t heap = 0;
  // Each server keeps a little of every connection, so the levels are taken while none is running.
  for (int round = 0; round < kServers; ++round) {
    {
      TripServer server;
      for (int cycle = 0; cycle < kCyclesPerServer; ++cycle) {
        const TripResult result = [&] {
          const AllocationFaults counted;
          return MakeTrip(server, files, kLive);
        }();
        ASSERT_TRUE(IsComplete(result, kLive)) << "cycle " << round * kCyclesPerServer + cycle << ": " << result;
      }
      server.WaitUntilAllClosed();
    }
    if (round == 0) {
      blocks = LiveScopedAllocations();
      descriptors = OpenDescriptors();
      heap = HeapInUse();
    }
  }
  EXPECT_EQ(LiveScopedAllocations(), blocks);
  EXPECT_EQ(OpenDescriptors(), descriptors);
  // A block of 100 bytes lost in each cycle would add up to 95,000.
  EXPECT_LT(HeapInUse(), heap + 64 * 1024) << "from " << heap;
}

TEST(Threads, EightHandlesOnEightThreadsEachGoTheWholeWay) {
  constexpr int kThreads = 8;
  constexpr int kTrips = 3;
  std::vector<TripResult> results(kThreads * kTrips);
  {
    std::vector<std::jthread> threads;
    for (int index = 0; index < kThreads; ++index) {
      threads.emplace_back([&results, index] {
        const TripFiles files;
        TripServer server;
        for (int trip = 0; trip < kTrips; ++trip) results[index * kTrips + trip] = MakeTrip(server, files);
      });
    }
  }
  for (size_t i = 0; i < results.size(); ++i) EXPECT_TRUE(IsComplete(results[i])) << "trip " << i << ": " << results[i];
}

}  // namespace
}  // namespace hx::test
