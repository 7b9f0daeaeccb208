#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

namespace hx {

/// Finds a stream's real frame rate, undisturbed by the odd gap.
class FrameIntervals {
 public:
  void CountExportFrameInterval(uint32_t seconds, uint16_t milliseconds) {
    const int64_t time = int64_t{seconds} * 1000 + milliseconds;
    if (previous_) {
      ++counts_[time - *previous_];
      ++intervals_;
    } else {
      first_ = time;
    }
    previous_ = time;
  }

  /// The most frequent interval in milliseconds; of several, the one nearest to the mean, so that the video keeps its
  /// length, and of two as near the smaller. 0 when it is unknown or not positive, as with times in whole seconds.
  uint32_t GetExportFrameInterval() const {
    const int64_t span = previous_.value_or(0) - first_;
    // The length that an interval gives the video, against its real length.
    const auto distance = [&](int64_t interval) {
      return std::abs(static_cast<double>(interval) * static_cast<double>(intervals_) - static_cast<double>(span));
    };
    const auto better = [&](const auto& a, const auto& b) {
      if (a.second != b.second) return a.second < b.second;
      return distance(a.first) > distance(b.first);
    };
    const auto most = std::max_element(counts_.begin(), counts_.end(), better);
    return most == counts_.end() ? 0 : static_cast<uint32_t>(std::clamp<int64_t>(most->first, 0, INT32_MAX));
  }

  /// The mean interval in whole milliseconds, 0 when it is unknown or not positive.
  uint32_t GetMeanInterval() const {
    if (intervals_ == 0 || *previous_ <= first_) return 0;
    return static_cast<uint32_t>(std::clamp<int64_t>((*previous_ - first_) / intervals_, 0, INT32_MAX));
  }

 private:
  std::optional<int64_t> previous_;
  int64_t first_ = 0;
  int64_t intervals_ = 0;
  std::map<int64_t, uint32_t> counts_;
};

}  // namespace hx
