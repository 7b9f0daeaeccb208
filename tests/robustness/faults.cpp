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
  size_t transfers = 0;
};

thread_local AllocationState tAllocations;
thread_local TransferState tTransfers;
std::atomic<size_t> gLiveScoped{0};

/// In front of every block of operator new, whatever its alignment.
struct alignas(16) Header {
  void* base;
  uint32_t scoped;
};
static_assert(sizeof(Header) == 16);

void* Allocate(size_t size, size_t alignment) {
  AllocationState& state = tAllocations;
  if (state.active && ++state.count == state.failAt) {
    state.failed = true;
    return nullptr;
  }
  const size_t padding = std::max(alignment, sizeof(Header));
  void* base = nullptr;
  if (alignment <= alignof(std::max_align_t)) {
    base = std::malloc(padding + size);
  } else if (posix_memalign(&base, alignment, padding + size) != 0) {
    base = nullptr;
  }
  if (!base) return nullptr;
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
  if (header->scoped) gLiveScoped.fetch_sub(1, std::memory_order_relaxed);
  std::free(header->base);
}

/// Whether this call of recv or send goes on, and how many bytes it may move.
bool Shape(size_t& size) {
  TransferState& state = tTransfers;
  if (!state.active) return true;
  if (state.shape.wouldBlock && state.calls++ % 2 == 0) {
    errno = EAGAIN;
    return false;
  }
  if (state.shape.maxBytes > 0) size = std::min(size, state.shape.maxBytes);
  ++state.transfers;
  return true;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

AllocationFaults::AllocationFaults(size_t failAt) { tAllocations = {.active = true, .failAt = failAt}; }
AllocationFaults::~AllocationFaults() { tAllocations.active = false; }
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
  static const auto next = hx::test::Next<ssize_t (*)(int, void*, size_t, int)>("recv");
  return hx::test::Shape(size) ? next(socket, buffer, size, flags) : -1;
}

extern "C" ssize_t send(int socket, const void* bytes, size_t size, int flags) {
  static const auto next = hx::test::Next<ssize_t (*)(int, const void*, size_t, int)>("send");
  return hx::test::Shape(size) ? next(socket, bytes, size, flags) : -1;
}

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
