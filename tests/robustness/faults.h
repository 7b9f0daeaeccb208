// Faults that a test injects into what its own thread does. The library runs on the host's thread and the loopback
// server on a thread of its own, so only the library meets them. This binary replaces the global operator new and the
// socket calls recv and send for that; no other binary and not the library does.
#pragma once

#include <cstddef>

namespace hx::test {

/// While it lives, the allocations on this thread are counted, and the `failAt`-th one (from 1; 0 for none) fails: the
/// throwing forms of operator new throw std::bad_alloc, the others return null. Without a sanitizer, which keeps malloc
/// to itself, the C allocations of the library and of the libraries it calls count too. Scopes do not nest.
class AllocationFaults {
 public:
  explicit AllocationFaults(size_t failAt = 0);
  AllocationFaults(const AllocationFaults&) = delete;
  AllocationFaults& operator=(const AllocationFaults&) = delete;
  ~AllocationFaults();

  /// The allocations tried so far, the failed one included.
  size_t count() const;
  bool failed() const;
};

/// The blocks of operator new that were allocated on some thread inside an AllocationFaults scope and are not freed
/// yet, wherever they are freed. What a scope leaves behind shows as a difference.
size_t LiveScopedAllocations();

/// How the socket calls of this thread behave while it lives. Scopes do not nest.
struct TransferShape {
  /// The most bytes that one recv or send moves; 0 for no limit.
  size_t maxBytes = 1;
  /// Every other call fails with EAGAIN before it moves anything.
  bool wouldBlock = false;
};

class ShapedTransfers {
 public:
  explicit ShapedTransfers(TransferShape shape = {});
  ShapedTransfers(const ShapedTransfers&) = delete;
  ShapedTransfers& operator=(const ShapedTransfers&) = delete;
  ~ShapedTransfers();

  /// The calls of recv and send that moved bytes.
  size_t transfers() const;
};

/// The descriptors that the process has open.
size_t OpenDescriptors();

}  // namespace hx::test
