#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

namespace hx {

/// Finds a stream's real frame rate, undisturbed by the odd gap.
class FrameIntervals {
 public:
  void CountExportFrameInterval(uint32_t seconds, uint16_t milliseconds) {
    const int64_t time = int64_t{seconds} * 1000 + milliseconds;
    if (previous_) ++counts_[time - *previous_];
    previous_ = time;
  }

  /// The most frequent interval in milliseconds, and of several the smallest. 0 when it is unknown or not positive.
  uint32_t GetExportFrameInterval() const {
    const auto most = std::max_element(counts_.begin(), counts_.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts_.end() ? 0 : static_cast<uint32_t>(std::clamp<int64_t>(most->first, 0, INT32_MAX));
  }

 private:
  std::optional<int64_t> previous_;
  std::map<int64_t, uint32_t> counts_;
};

}  // namespace hx
