// Whatever a server might send, from its first byte to its last. The handle may close the connection or carry on; it
// must not crash, hang, leak or swell.
#include <cstddef>
#include <cstdint>

#include "support/raw_peer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hx::test::FeedToHandle({reinterpret_cast<const char*>(data), size});
  return 0;
}
