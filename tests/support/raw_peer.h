// A server that is nothing but bytes, for tests and fuzzers that feed a handle what no honest server sends:
//
//   FeedToHandle(EncodePlain({kStatus, 2, "<hxDVR><Memory Throttling='"}));
#pragma once

#include <string_view>

namespace hx::test {

/// Gives a new handle `stream` as all that its server says, over a socket pair, and drives the handle until it has
/// closed the connection: after the end of the stream, or earlier. What the handle sends is read and dropped.
/// Each event's data is copied, so that a sanitizer sees a size that overstates it. Returns the number of events.
size_t FeedToHandle(std::string_view stream);

}  // namespace hx::test
