#include "connection/security/random_pool.h"

#include <cryptopp/osrng.h>

#include <mutex>

namespace hx {

void DrawFromSharedRandomPool(ByteSpan out) {
  // Seeded on first use, so that loading the library cannot fail or block.
  static std::mutex NetworkLock;
  static CryptoPP::AutoSeededRandomPool SharedRandomPool;
  const std::lock_guard lock(NetworkLock);
  SharedRandomPool.GenerateBlock(out.data(), out.size());
}

}  // namespace hx
