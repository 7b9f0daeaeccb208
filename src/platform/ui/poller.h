#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace hx::ui {

/// Owns a file descriptor. A negative one is none.
class Descriptor {
 public:
  explicit Descriptor(int number) : number_(number) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();

  int get() const { return number_; }

 private:
  int number_;
};

/// A set of descriptors, itself a descriptor that is readable while one of them is ready.
class Poller {
 public:
  enum class Interest {
    kReadable,        ///< Reported as long as it holds.
    kBecameWritable,  ///< Reported once for each change.
  };
  using Keys = std::array<uint32_t, 64>;

  /// Throws std::system_error when the system refuses.
  Poller();

  [[nodiscard]] bool Add(int descriptor, Interest interest, uint32_t key);
  void Remove(int descriptor);

  /// The keys of those that are ready now. Where they are more than `room` takes, they take turns.
  std::span<const uint32_t> Ready(Keys& room);
  /// Waits until one is ready, the time is over (negative: never) or a signal arrives. False when the wait failed.
  [[nodiscard]] bool Wait(int timeoutMs) const;

  int descriptor() const { return set_.get(); }

 private:
  Descriptor set_;
};

/// A descriptor that becomes readable after a delay in real time.
class Alarm {
 public:
  /// Throws std::system_error when the system refuses.
  Alarm();

  /// Replaces the delay. Without one it never rings.
  void Set(std::optional<int64_t> delayMs);

  int descriptor() const { return timer_.get(); }

 private:
  Descriptor timer_;
};

}  // namespace hx::ui
