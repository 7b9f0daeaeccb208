/*
 * Replaces the library's clock with a shared atomic count of milliseconds, which starts at the
 * current time and moves by Advance.
 */
#include "support/fake_clock.h"

#include <atomic>

#include "platform/clock.h"

namespace hx::test {
namespace {

std::atomic<int64_t> fakeNow;

}  // namespace

FakeClock::FakeClock() {
  fakeNow = NowMs();
  ReplaceClock([] { return fakeNow.load(); });
}

FakeClock::~FakeClock() { ReplaceClock(nullptr); }

void FakeClock::Advance(std::chrono::milliseconds time) { fakeNow += time.count(); }

}  // namespace hx::test
