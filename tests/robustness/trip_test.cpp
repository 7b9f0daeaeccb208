// A host's whole way through the library, against a server that writes single bytes, hangs up anywhere, or a library
// whose allocations fail one at a time.
#include <gtest/gtest.h>

#include "faults.h"
#include "trip.h"

namespace hx::test {
namespace {

/// What a scope of the test must leave as it found it.
struct Level {
  size_t allocations = LiveScopedAllocations();
  size_t descriptors = OpenDescriptors();
};

void ExpectLevel(const Level& before) {
  EXPECT_EQ(LiveScopedAllocations(), before.allocations) << "blocks leaked";
  EXPECT_EQ(OpenDescriptors(), before.descriptors) << "descriptors leaked";
}

TEST(Trip, GoesTheWholeWayWithSingleBytesAndWouldBlock) {
  const TripFiles files;
  TripServer plain;
  const TripResult expected = MakeTrip(plain, files);
  ASSERT_TRUE(IsComplete(expected)) << expected;

  TripServer singleBytes({.singleBytes = true});
  for (const TransferShape shape : {TransferShape{}, TransferShape{.wouldBlock = true}}) {
    SCOPED_TRACE(shape.wouldBlock ? "one byte a call, and every other call would block" : "one byte a call");
    size_t transfers = 0;
    const TripResult result = [&] {
      const ShapedTransfers shaped(shape);
      const TripResult made = MakeTrip(singleBytes, files);
      transfers = shaped.transfers();
      return made;
    }();
    EXPECT_EQ(result, expected);
    EXPECT_GT(transfers, static_cast<size_t>(expected.exportedBytes)) << "the library did not go through recv";
  }
}

TEST(Trip, AHangUpAtAnyPacketIsAnErrorAndLeavesNothingBehind) {
  WarmUp();
  const TripFiles files;
  for (const bool withinPacket : {false, true}) {
    bool completed = false;
    for (size_t packets = 1; !completed && packets < 200; ++packets) {
      SCOPED_TRACE((withinPacket ? "half-way through packet " : "after packet ") + std::to_string(packets));
      TripServer server({.hangUpAfter = packets, .hangUpWithinPacket = withinPacket});
      const Level before;
      const TripResult result = [&] {
        const AllocationFaults counted;
        return MakeTrip(server, files);
      }();
      server.WaitUntilAllClosed();
      ExpectLevel(before);
      EXPECT_FALSE(result.threw);
      completed = IsComplete(result);
      // Only a hang-up after the last packet lets the trip end well; before it, some step must have failed.
      if (!completed) {
        EXPECT_GT(result.failures, 0) << result;
      }
    }
    EXPECT_TRUE(completed);
  }
}

TEST(Trip, EachFailingAllocationIsAnErrorAndLeavesNothingBehind) {
  const TripFiles files;
  TripServer server;
  WarmUp();
  size_t allocations = 0;
  TripResult expected;
  {
    const AllocationFaults counted;
    expected = MakeTrip(server, files);
    allocations = counted.count();
  }
  server.WaitUntilAllClosed();
  ASSERT_TRUE(IsComplete(expected)) << expected;
  ASSERT_GT(allocations, 100u);

  for (size_t failing = 1; failing <= allocations; ++failing) {
    SCOPED_TRACE("allocation " + std::to_string(failing) + " of " + std::to_string(allocations));
    const Level before;
    bool failed = false;
    const TripResult result = [&] {
      const AllocationFaults faults(failing);
      const TripResult made = MakeTrip(server, files, {.timeoutSeconds = 2});
      failed = faults.failed();
      return made;
    }();
    server.WaitUntilAllClosed();
    ExpectLevel(before);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(result.threw);
    if (result.failures == 0) {
      // A frame that cannot be decoded says so in its event, and the next key frame starts the pictures again.
      TripResult seen = result;
      if (seen.pictures >= TripServer::frames() - TripServer::keyInterval()) seen.pictures = expected.pictures;
      EXPECT_EQ(seen, expected) << "a step that lost something reported success";
    }
  }
}

}  // namespace
}  // namespace hx::test
