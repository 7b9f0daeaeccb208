#pragma once

#include <hxapi/event_kinds.h>

#include <utility>

#include "model/records/event_action.h"
#include "model/records/event_source.h"

namespace hx {

/// Pairs the shapes of documents with the kinds of the interface. What a side lacks translates to 0.
template <typename Element, size_t N>
struct EventCodeMap {
  std::pair<Element, uint32_t> pairs[N];

  constexpr uint32_t ToInterface(Element element) const {
    for (const auto& pair : pairs) {
      if (pair.first == element) return pair.second;
    }
    return 0;
  }

  constexpr Element ToElement(uint32_t code) const {
    for (const auto& pair : pairs) {
      if (pair.second == code) return pair.first;
    }
    return Element::kNone;
  }
};

inline constexpr EventCodeMap<EventSourceKind, 18> EventSourceKindMap{{
    {EventSourceKind::kSoftTrigger, HXAPI_SOURCE_SOFT_TRIGGER},
    {EventSourceKind::kTimeTrigger, HXAPI_SOURCE_TIME_TRIGGER},
    {EventSourceKind::kTriggerInput, HXAPI_SOURCE_INPUT_TRIGGER},
    {EventSourceKind::kVideoLoss, HXAPI_SOURCE_VIDEO_LOSS},
    {EventSourceKind::kVideoMotion, HXAPI_SOURCE_VIDEO_MOTION},
    {EventSourceKind::kDeviceConnected, HXAPI_SOURCE_DEVICE_CONNECTION},
    {EventSourceKind::kChannelConnected, HXAPI_SOURCE_CHANNEL_CONNECTION},
    {EventSourceKind::kAudioChannelConnected, HXAPI_SOURCE_AUDIO_CONNECTION},
    {EventSourceKind::kPosKeyword, HXAPI_SOURCE_POS_PORT},
    {EventSourceKind::kPosProfile, HXAPI_SOURCE_POS_PROFILE},
    {EventSourceKind::kDeviceButton, HXAPI_SOURCE_BUTTON},
    {EventSourceKind::kAnalyticsRule, HXAPI_SOURCE_ANALYTICS},
    {EventSourceKind::kSourceGroup, HXAPI_SOURCE_GROUP},
    {EventSourceKind::kAutoConnection, HXAPI_SOURCE_AUTO_CONNECTION},
    {EventSourceKind::kDefault, HXAPI_SOURCE_DEFAULT},
    {EventSourceKind::kAccessAlarm, HXAPI_SOURCE_ACCESS_INPUT},
    {EventSourceKind::kAccessConnected, HXAPI_SOURCE_ACCESS_CONNECTION},
    {EventSourceKind::kSerialStatus, HXAPI_SOURCE_SERIAL_STATUS},
}};

inline constexpr EventCodeMap<EventSourceKind, 13> HealthEventMap{{
    {EventSourceKind::kDeviceFailure, HXAPI_HEALTH_DEVICE_FAILURE},
    {EventSourceKind::kDeviceTemperature, HXAPI_HEALTH_DEVICE_TEMPERATURE},
    {EventSourceKind::kDeviceFan, HXAPI_HEALTH_DEVICE_FAN},
    {EventSourceKind::kDevicePowerSupply, HXAPI_HEALTH_DEVICE_POWER_SUPPLY},
    {EventSourceKind::kSensorTemperature, HXAPI_HEALTH_SENSOR_TEMPERATURE},
    {EventSourceKind::kSensorVoltage, HXAPI_HEALTH_SENSOR_VOLTAGE},
    {EventSourceKind::kSensorFanSpeed, HXAPI_HEALTH_SENSOR_FAN_SPEED},
    {EventSourceKind::kMemoryThrottling, HXAPI_HEALTH_MEMORY_THROTTLING},
    {EventSourceKind::kStorage, HXAPI_HEALTH_STORAGE},
    {EventSourceKind::kArchives, HXAPI_HEALTH_ARCHIVE},
    {EventSourceKind::kArchiveTask, HXAPI_HEALTH_ARCHIVE_TASK},
    {EventSourceKind::kStorageContentAge, HXAPI_HEALTH_STORAGE_CONTENT_AGE},
    {EventSourceKind::kArchiveContentAge, HXAPI_HEALTH_ARCHIVE_CONTENT_AGE},
}};

inline constexpr EventCodeMap<EventActionKind, 8> LinkActionMap{{
    {EventActionKind::kCamera, HXAPI_LINK_RECORD_VIDEO},
    {EventActionKind::kAudio, HXAPI_LINK_RECORD_AUDIO},
    {EventActionKind::kNotify, HXAPI_LINK_NOTIFY},
    {EventActionKind::kTriggerOutput, HXAPI_LINK_OUTPUT_TRIGGER},
    {EventActionKind::kVideoOutput, HXAPI_LINK_OUTPUT_VIDEO},
    {EventActionKind::kArchive, HXAPI_LINK_ARCHIVE},
    {EventActionKind::kExportProfile, HXAPI_LINK_VIDEO_RECALL},
    {EventActionKind::kPtz, HXAPI_LINK_PTZ},
}};

inline constexpr EventCodeMap<EventActionKind, 6> MonitoringActionMap{{
    {EventActionKind::kPlaySound, HXAPI_ACTION_SOUND},
    {EventActionKind::kTour, HXAPI_ACTION_TOUR},
    {EventActionKind::kView, HXAPI_ACTION_VIEW},
    {EventActionKind::kCameraPreset, HXAPI_ACTION_CAMERA_PRESET},
    {EventActionKind::kCamera, HXAPI_ACTION_CAMERA},
    {EventActionKind::kEmpty, HXAPI_ACTION_NOTHING},
}};

}  // namespace hx
