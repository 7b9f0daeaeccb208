#pragma once

#include <string>

#include "model/records/record_form.h"

namespace hx {

/// The units of the times, and the meaning of the days' bits, are the server's.
struct TimeTrigger {
  uint32_t number = 0;
  std::string name;
  int64_t start = -1;
  int64_t end = -1;
  int32_t days = -1;
  /// False for a trigger that the server sent without days. It reads as days 0, since -1 would delete it when the host
  /// sends what it read, and goes back without days while the host leaves them at 0. Not part of the form.
  bool hasDays = true;

  /// The number does not count.
  bool operator==(const TimeTrigger& other) const {
    return name == other.name && start == other.start && end == other.end && days == other.days &&
           hasDays == other.hasDays;
  }
  static constexpr Form kForm{"Input",
                              Field{"Number", &TimeTrigger::number},
                              Field{"Name", &TimeTrigger::name},
                              Field{"Start", &TimeTrigger::start},
                              Field{"End", &TimeTrigger::end},
                              Field{"Days", &TimeTrigger::days}};
};

/// An alarm output of a device.
struct TriggerPort {
  uint32_t number = 0;
  std::string name;
  bool normallyLow = false;
  bool relay = false;

  bool operator==(const TriggerPort&) const = default;
  static constexpr Form kForm{"Output", Field{"Number", &TriggerPort::number}, Field{"Name", &TriggerPort::name},
                              Field{"NormallyLow", &TriggerPort::normallyLow}, Field{"Relay", &TriggerPort::relay}};
};

}  // namespace hx
