// Whatever a server might send, from its first byte to its last. The handle may close the connection or carry on; it
// must not crash, hang, leak or swell, and what its events hand out must be there to read.
#include <cstddef>
#include <cstdint>

#include "common/scripted_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hx::fuzz::ScriptedServer server;
  server.SayLast({reinterpret_cast<const char*>(data), size});
  return 0;
}
