/*
 * Replaces operator new and delete, recv and send and, without a sanitizer, the C allocation
 * functions, so that scope objects can make them misbehave. A scope object only switches state of
 * its own thread on and off: allocations consult it through FailsNow, socket calls through Shape.
 * Blocks of operator new carry a header in front, from which a later delete, on whatever thread,
 * finds the real start of the block and keeps the process-wide count of scoped blocks right.
 */
#include "faults.h"

#include <dlfcn.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define HX_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(HX_SANITIZED)
// A sanitizer keeps malloc to itself, so only operator new is replaced.
#define HX_REPLACES_MALLOC 0
#else
#define HX_REPLACES_MALLOC 1
// glibc's own allocator, under the names that it keeps for those who replace malloc.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);
extern "C" void* __libc_memalign(size_t alignment, size_t size);
extern "C" void __libc_free(void* block);
#endif

namespace hx::test {
namespace {

/// What a scope of this thread asked for. Plain values only: operator new reads them before anything is constructed.
struct AllocationState {
  bool active = false;
  size_t failAt = 0;
  size_t count = 0;
  bool failed = false;
};

struct TransferState {
  bool active = false;
  TransferShape shape;
  size_t calls = 0;
  // Raised when a call is let through, before the real function runs.
  size_t transfers = 0;
};

thread_local AllocationState tAllocations;
thread_local TransferState tTransfers;
// Atomic because a block may be freed on another thread than the one that allocated it. Only the
// number matters, so relaxed order is enough.
std::atomic<size_t> gLiveScoped{0};

/// In front of every block of operator new, whatever its alignment.
struct alignas(16) Header {
  // What RawAllocate returned. It lies before the header itself when the alignment is above 16.
  void* base;
  // Noted at allocation, since the scope may be over, or belong to another thread, when the block
  // is freed.
  uint32_t scoped;
};
// At 16 bytes, a header right before a block aligned to 16 is itself aligned.
static_assert(sizeof(Header) == 16);

/// Whether this allocation is the one to fail.
bool FailsNow() {
  AllocationState& state = tAllocations;
  // The count rises before it is compared, so a failAt of 0 matches no allocation. With failAt 3
  // the calls count 1, 2, 3, 4 and only the third fails. Outside a scope nothing is counted.
  if (!state.active || ++state.count != state.failAt) return false;
  state.failed = true;
  return true;
}

// Calls glibc's own names, because the malloc defined below would ask FailsNow again and count one
// operator new twice.
void* RawAllocate(size_t size, size_t alignment) {
#if HX_REPLACES_MALLOC
  return alignment <= alignof(std::max_align_t) ? __libc_malloc(size) : __libc_memalign(alignment, size);
#else
  void* block = nullptr;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  return posix_memalign(&block, alignment, size) == 0 ? block : nullptr;
#endif
}

void RawFree(void* block) {
#if HX_REPLACES_MALLOC
  __libc_free(block);
#else
  std::free(block);
#endif
}

void* Allocate(size_t size, size_t alignment) {
  if (FailsNow()) return nullptr;
  // At least the alignment, so that the block stays aligned, and at least 16, so that the header
  // fits. For an alignment of 64 the block starts at base + 64 and its header at base + 48; for 16
  // the header starts at base.
  const size_t padding = std::max(alignment, sizeof(Header));
  void* base = RawAllocate(padding + size, alignment);
  if (!base) return nullptr;
  const AllocationState& state = tAllocations;
  auto* block = static_cast<std::byte*>(base) + padding;
  auto* header = reinterpret_cast<Header*>(block) - 1;
  header->base = base;
  header->scoped = state.active;
  if (state.active) gLiveScoped.fetch_add(1, std::memory_order_relaxed);
  return block;
}

void* AllocateOrThrow(size_t size, size_t alignment) {
  void* block = Allocate(size, alignment);
  if (!block) throw std::bad_alloc();
  return block;
}

void Free(void* block) {
  if (!block) return;
  const Header* header = static_cast<Header*>(block) - 1;
  // Goes by the mark in the block, not by this thread's state: a block from before the scope must
  // not lower the count when it is freed inside it.
  if (header->scoped) gLiveScoped.fetch_sub(1, std::memory_order_relaxed);
  RawFree(header->base);
}

/// Whether this call of recv or send goes on, and how many bytes it may move.
bool Shape(size_t& size) {
  TransferState& state = tTransfers;
  if (!state.active) return true;
  // Calls 0, 2, 4 and so on fail, so the first call of a scope is refused and the next one passes.
  // recv and send share this count.
  if (state.shape.wouldBlock && state.calls++ % 2 == 0) {
    errno = EAGAIN;
    return false;
  }
  if (state.shape.maxBytes > 0) size = std::min(size, state.shape.maxBytes);
  ++state.transfers;
  return true;
}

// RTLD_NEXT looks past this binary's own definition to the one it hides; a plain lookup could find
// the replacement, which would then call itself.
template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// Assigning the whole state also resets count and failed from an earlier scope on this thread.
AllocationFaults::AllocationFaults(size_t failAt) { tAllocations = {.active = true, .failAt = failAt}; }
AllocationFaults::~AllocationFaults() { tAllocations.active = false; }
// Read from the calling thread's state, not from the object, so ask on the thread that made the
// scope.
size_t AllocationFaults::count() const { return tAllocations.count; }
bool AllocationFaults::failed() const { return tAllocations.failed; }

size_t LiveScopedAllocations() { return gLiveScoped.load(std::memory_order_relaxed); }

ShapedTransfers::ShapedTransfers(TransferShape shape) { tTransfers = {.active = true, .shape = shape}; }
ShapedTransfers::~ShapedTransfers() { tTransfers.active = false; }
size_t ShapedTransfers::transfers() const { return tTransfers.transfers; }

size_t OpenDescriptors() {
  // The iterator holds one descriptor of its own while it counts.
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {})) - 1;
}

}  // namespace hx::test

using hx::test::Allocate;
using hx::test::AllocateOrThrow;
using hx::test::Free;

extern "C" ssize_t recv(int socket, void* buffer, size_t size, int flags) {
  // Looked up once, at the first call. A refused call returns -1 with the errno that Shape set and
  // does not reach the socket.
  static const auto next = hx::test::Next<ssize_t (*)(int, void*, size_t, int)>("recv");
  return hx::test::Shape(size) ? next(socket, buffer, size, flags) : -1;
}

extern "C" ssize_t send(int socket, const void* bytes, size_t size, int flags) {
  static const auto next = hx::test::Next<ssize_t (*)(int, const void*, size_t, int)>("send");
  return hx::test::Shape(size) ? next(socket, bytes, size, flags) : -1;
}

#if HX_REPLACES_MALLOC
// Blocks of C pass through unmarked, so free needs no header, whoever allocated the block.
extern "C" void* malloc(size_t size) { return hx::test::FailsNow() ? nullptr : __libc_malloc(size); }
extern "C" void* calloc(size_t count, size_t size) {
  return hx::test::FailsNow() ? nullptr : __libc_calloc(count, size);
}
// An injected failure leaves the old block untouched and still owned by the caller, as C requires
// of realloc.
extern "C" void* realloc(void* block, size_t size) {
  return hx::test::FailsNow() ? nullptr : __libc_realloc(block, size);
}
extern "C" void free(void* block) { __libc_free(block); }
extern "C" void* memalign(size_t alignment, size_t size) {
  return hx::test::FailsNow() ? nullptr : __libc_memalign(alignment, size);
}
// Counted once, inside memalign; asking FailsNow here as well would count it twice.
extern "C" void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
extern "C" int posix_memalign(void** block, size_t alignment, size_t size) {
  // The error is the return value, not errno, and the caller's pointer stays as it was.
  if (hx::test::FailsNow()) return ENOMEM;
  *block = __libc_memalign(alignment, size);
  return *block ? 0 : ENOMEM;
}
#endif

// NOLINTBEGIN(misc-new-delete-overloads): every form is replaced, in pairs that clang-tidy does not see.
void* operator new(size_t size) { return AllocateOrThrow(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__); }
void* operator new[](size_t size) { return AllocateOrThrow(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new(size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<size_t>(alignment));
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<size_t>(alignment));
}

// Every form of delete ends in Free: the header holds what is needed, so size and alignment are
// ignored.
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, size_t) noexcept { Free(block); }
void operator delete[](void* block, size_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete(void* block, std::align_val_t) noexcept { Free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Free(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { Free(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { Free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { Free(block); }
// NOLINTEND(misc-new-delete-overloads)
