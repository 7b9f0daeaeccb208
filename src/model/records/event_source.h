#pragma once

#include "core/xml.h"

namespace hx {

/// The shapes in which documents name what raises an event.
enum class EventSourceKind {
  /// A number in it is wider than 32 bits.
  kRefused = -1,
  kNone = 0,
  kSensorTemperature = 1,
  kSensorVoltage = 2,
  kSensorFanSpeed = 3,
  kMemoryThrottling = 4,
  kStorage = 5,
  kStorageContentAge = 6,
  kSoftTrigger = 8,
  kTimeTrigger = 9,
  kPosKeyword = 10,
  kPosProfile = 11,
  kDeviceButton = 12,
  kDeviceConnected = 13,
  kDeviceFailure = 14,
  kDeviceTemperature = 15,
  kDeviceFan = 16,
  kDevicePowerSupply = 17,
  kTriggerInput = 18,
  kVideoMotion = 19,
  kVideoLoss = 20,
  kVideoButton = 21,
  kChannelConnected = 22,
  kAudioChannelConnected = 23,
  kAccessConnected = 24,
  kAccessAlarm = 25,
  kAccessAlert = 26,
  kArchives = 27,
  kArchiveTask = 28,
  kArchiveContentAge = 29,
  kAnalyticsRule = 30,
  kSourceGroup = 31,
  kAutoConnection = 32,
  kSerialStatus = 33,
  kAny = 34,
  kDefault = 35,
};

/// The numbers that an event's source may carry. Its kind tells which of them count.
struct EventSource {
  /// Of the innermost thing named: an input, a trigger, a point-of-sale port or profile, a group.
  uint32_t number = 0;
  uint32_t keywordId = 0;
  uint32_t pluginId = 0;
  uint32_t deviceNumber = 0;
  bool alarm = false;
  uint32_t context = 0;
  uint32_t channel = 0;
  uint32_t archiveTask = 0;
  uint32_t ruleId = 0;
  uint32_t anyType = 0;

  bool operator==(const EventSource&) const = default;
};

/// Tells which source the children of `element` name, and stores every number met. Of several, the highest kind holds.
EventSourceKind ReadEventSource(EventSource& source, XmlElement element);

/// Appends the elements of a source and returns the innermost. Writes nothing, and returns none, for kNone.
XmlNode WriteEventSource(const EventSource& source, XmlNode parent, EventSourceKind kind);

}  // namespace hx
