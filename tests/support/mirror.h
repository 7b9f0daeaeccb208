// Reads the mirror and its events in a form that one expectation can compare.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "support/host.h"

namespace hx::test {

/// What a getter that ends in (buffer, size) copies: `TextFrom(HXAPI_GetDriveName, session, 0u)`. "<failed>" unless it
/// returns 0.
template <typename Getter, typename... Arguments>
std::string TextFrom(Getter getter, HXAPI_Handle handle, Arguments... arguments) {
  std::array<char, 256> buffer{};
  return getter(handle, arguments..., buffer.data(), uint32_t{buffer.size()}) == 0 ? buffer.data() : "<failed>";
}

/// An event that carries an HXAPI_EventRecord, with the fields that most alarms use.
struct Alarm {
  int32_t code = 0;
  intptr_t value = 0;
  uint32_t sourceId = 0;
  uint32_t time = 0;
  uint16_t milliseconds = 0;
  uint32_t extra = 0;
  uint8_t kind = 0;

  bool operator==(const Alarm&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Alarm& alarm) {
    return out << '{' << alarm.code << ", " << alarm.value << ", " << alarm.sourceId << ", " << alarm.time << ", "
               << alarm.milliseconds << ", " << alarm.extra << ", " << int{alarm.kind} << '}';
  }
};

/// Takes the host's events, and returns those whose data has the size of an HXAPI_EventRecord.
inline std::vector<Alarm> TakeAlarms(Host& host) {
  std::vector<Alarm> alarms;
  for (const Event& event : host.TakeEvents()) {
    if (event.data.size() != sizeof(HXAPI_EventRecord)) continue;
    const auto record = event.As<HXAPI_EventRecord>();
    alarms.push_back(
        {event.code, event.value, record.sourceId, record.time, record.milliseconds, record.extra, record.kind});
  }
  return alarms;
}

}  // namespace hx::test
