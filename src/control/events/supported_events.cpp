#include "control/events/supported_events.h"

#include <algorithm>
#include <span>

#include "control/events/event_translation.h"

namespace hx {
namespace {

struct Capability {
  bool EventCapabilities::*flag;
  uint32_t code;
};

constexpr Capability kHealthCodes[] = {
    {&EventCapabilities::temperature, HXAPI_HEALTH_DEVICE_TEMPERATURE},
    {&EventCapabilities::hasFanAlarms, HXAPI_HEALTH_DEVICE_FAN},
    {&EventCapabilities::storage, HXAPI_HEALTH_STORAGE},
    {&EventCapabilities::deviceFailure, HXAPI_HEALTH_DEVICE_FAILURE},
    {&EventCapabilities::hasThrottleAlarms, HXAPI_HEALTH_MEMORY_THROTTLING},
    {&EventCapabilities::hwmVoltage, HXAPI_HEALTH_SENSOR_VOLTAGE},
    {&EventCapabilities::hwmTemperature, HXAPI_HEALTH_SENSOR_TEMPERATURE},
    {&EventCapabilities::hwmFanSpeed, HXAPI_HEALTH_SENSOR_FAN_SPEED},
    {&EventCapabilities::archive, HXAPI_HEALTH_ARCHIVE},
    {&EventCapabilities::archiveTask, HXAPI_HEALTH_ARCHIVE_TASK},
    {&EventCapabilities::contentAge, HXAPI_HEALTH_STORAGE_CONTENT_AGE},
    {&EventCapabilities::contentAge, HXAPI_HEALTH_ARCHIVE_CONTENT_AGE},
    {&EventCapabilities::powerSupply, HXAPI_HEALTH_DEVICE_POWER_SUPPLY},
};

constexpr Capability kSources[] = {
    {&EventCapabilities::softTrigger, HXAPI_SOURCE_SOFT_TRIGGER},
    {&EventCapabilities::timeTrigger, HXAPI_SOURCE_TIME_TRIGGER},
    {&EventCapabilities::inputTrigger, HXAPI_SOURCE_INPUT_TRIGGER},
    {&EventCapabilities::videoLoss, HXAPI_SOURCE_VIDEO_LOSS},
    {&EventCapabilities::videoMotion, HXAPI_SOURCE_VIDEO_MOTION},
    {&EventCapabilities::deviceConnection, HXAPI_SOURCE_DEVICE_CONNECTION},
    {&EventCapabilities::posPort, HXAPI_SOURCE_POS_PORT},
    {&EventCapabilities::posProfile, HXAPI_SOURCE_POS_PROFILE},
    {&EventCapabilities::button, HXAPI_SOURCE_BUTTON},
    {&EventCapabilities::analytics, HXAPI_SOURCE_ANALYTICS},
    {&EventCapabilities::sourceGroups, HXAPI_SOURCE_GROUP},
    {&EventCapabilities::ipConnection, HXAPI_SOURCE_CHANNEL_CONNECTION},
    {&EventCapabilities::audioConnection, HXAPI_SOURCE_AUDIO_CONNECTION},
    {&EventCapabilities::autoConnection, HXAPI_SOURCE_AUTO_CONNECTION},
    {&EventCapabilities::accessControl, HXAPI_SOURCE_ACCESS_INPUT},
    {&EventCapabilities::accessControl, HXAPI_SOURCE_ACCESS_CONNECTION},
    {&EventCapabilities::serialConnection, HXAPI_SOURCE_SERIAL_STATUS},
};

constexpr Capability kTargets[] = {
    {&EventCapabilities::recordVideo, HXAPI_LINK_RECORD_VIDEO},
    {&EventCapabilities::recordAudio, HXAPI_LINK_RECORD_AUDIO},
    {&EventCapabilities::outputTrigger, HXAPI_LINK_OUTPUT_TRIGGER},
    {&EventCapabilities::outputVideo, HXAPI_LINK_OUTPUT_VIDEO},
    {&EventCapabilities::notify, HXAPI_LINK_NOTIFY},
    {&EventCapabilities::videoRecall, HXAPI_LINK_VIDEO_RECALL},
    {&EventCapabilities::outputPtz, HXAPI_LINK_PTZ},
    {&EventCapabilities::archive, HXAPI_LINK_ARCHIVE},
};

std::vector<uint32_t> CodesOf(std::span<const Capability> table, const EventCapabilities& capabilities) {
  std::vector<uint32_t> codes;
  for (const auto& [flag, code] : table) {
    if (capabilities.*flag) codes.push_back(code);
  }
  return codes;
}

bool Lists(const std::vector<uint32_t>& codes, uint32_t code) { return std::ranges::find(codes, code) != codes.end(); }

}  // namespace

void SupportedEvents::ParseCapabilities(XmlElement section) {
  RecordRead(capabilities_, section);
  healthCodes_ = CodesOf(kHealthCodes, capabilities_);

  sources_ = CodesOf(kSources, capabilities_);
  if (!healthCodes_.empty()) sources_.push_back(HXAPI_SOURCE_HEALTH);
  std::ranges::sort(sources_);
  sources_.push_back(HXAPI_SOURCE_NONE);

  targets_ = CodesOf(kTargets, capabilities_);
  targets_.push_back(HXAPI_LINK_NONE);
}

bool SupportedEvents::SupportsLink(const EventSourceInfo& source, uint32_t targetKind) const {
  if (source.kind == HXAPI_SOURCE_HEALTH && !Lists(healthCodes_, source.subValue)) return false;
  return Lists(sources_, source.kind) && Lists(targets_, targetKind);
}

}  // namespace hx
