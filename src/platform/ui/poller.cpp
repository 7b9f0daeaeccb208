#include "platform/ui/poller.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace hx::ui {
namespace {

int OrThrow(int descriptor) {
  if (descriptor < 0) throw std::system_error(errno, std::generic_category(), "message loop");
  return descriptor;
}

}  // namespace

Descriptor::~Descriptor() {
  if (number_ >= 0) close(number_);
}

Poller::Poller() : set_(OrThrow(epoll_create1(EPOLL_CLOEXEC))) {}

bool Poller::Add(int descriptor, Interest interest, uint32_t key) {
  epoll_event event{.events = interest == Interest::kReadable ? uint32_t{EPOLLIN} : EPOLLOUT | EPOLLET,
                    .data = {.u64 = key}};
  return epoll_ctl(set_.get(), EPOLL_CTL_ADD, descriptor, &event) == 0;
}

void Poller::Remove(int descriptor) { epoll_ctl(set_.get(), EPOLL_CTL_DEL, descriptor, nullptr); }

std::span<const uint32_t> Poller::Ready(Keys& room) {
  std::array<epoll_event, std::tuple_size_v<Keys>> events;
  const auto count = static_cast<size_t>(std::max(epoll_wait(set_.get(), events.data(), int{events.size()}, 0), 0));
  for (size_t i = 0; i < count; ++i) room[i] = static_cast<uint32_t>(events[i].data.u64);
  return {room.data(), count};
}

bool Poller::Wait(int timeoutMs) const {
  pollfd entry{.fd = set_.get(), .events = POLLIN};
  return poll(&entry, 1, timeoutMs) < 0 ? errno == EINTR : (entry.revents & POLLNVAL) == 0;
}

Alarm::Alarm() : timer_(OrThrow(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK))) {}

void Alarm::Set(std::optional<int64_t> delayMs) {
  itimerspec setting{};
  if (delayMs) {
    // The extra nanosecond is there because a time of zero disarms.
    const int64_t delay = std::max<int64_t>(*delayMs, 0);
    setting.it_value = {.tv_sec = delay / 1000, .tv_nsec = delay % 1000 * 1'000'000 + 1};
  }
  timerfd_settime(timer_.get(), 0, &setting, nullptr);
}

}  // namespace hx::ui
