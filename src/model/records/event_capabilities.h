#pragma once

#include "model/records/record_form.h"

namespace hx {

/// Which events a server can raise, and what it can do in answer to them.
struct EventCapabilities {
  int32_t id = 0;
  int32_t maximumLogAge = -1;
  int32_t minimumFreeBytes = -1;
  bool eventMonitor = false;
  bool maxType = false;
  bool analytics = false;
  bool deviceFailure = false;
  bool ipConnection = false;
  bool audioConnection = false;
  bool deviceConnection = false;
  bool softTrigger = false;
  bool timeTrigger = false;
  bool hasThrottleAlarms = false;
  bool videoLoss = false;
  bool videoMotion = false;
  bool inputTrigger = false;
  bool posPort = false;
  bool posProfile = false;
  bool button = false;
  bool temperature = false;
  bool hasFanAlarms = false;
  bool storage = false;
  bool hwmVoltage = false;
  bool hwmTemperature = false;
  bool hwmFanSpeed = false;
  bool archive = false;
  bool archiveTask = false;
  bool contentAge = false;
  bool recordVideo = false;
  bool recordAudio = false;
  bool outputTrigger = false;
  bool outputVideo = false;
  bool notify = false;
  bool videoRecall = false;
  bool powerSupply = false;
  bool outputPtz = false;
  bool serialConnection = false;
  bool sourceGroups = false;
  bool autoConnection = false;
  bool accessControl = false;

  bool operator==(const EventCapabilities&) const = default;
  static constexpr Form kForm{"Events",
                              Field{"ID", &EventCapabilities::id},
                              Field{"MaximumLogAge", &EventCapabilities::maximumLogAge},
                              Field{"MinimumFreeBytes", &EventCapabilities::minimumFreeBytes},
                              Field{"EventMonitor", &EventCapabilities::eventMonitor},
                              Field{"MaxType", &EventCapabilities::maxType},
                              Field{"Analytics", &EventCapabilities::analytics},
                              Field{"DeviceFailure", &EventCapabilities::deviceFailure},
                              Field{"IPConnection", &EventCapabilities::ipConnection},
                              Field{"AudioConnection", &EventCapabilities::audioConnection},
                              Field{"DeviceConnection", &EventCapabilities::deviceConnection},
                              Field{"SoftTrigger", &EventCapabilities::softTrigger},
                              Field{"TimeTrigger", &EventCapabilities::timeTrigger},
                              Field{"HasThrottleAlarms", &EventCapabilities::hasThrottleAlarms},
                              Field{"VideoLoss", &EventCapabilities::videoLoss},
                              Field{"VideoMotion", &EventCapabilities::videoMotion},
                              Field{"InputTrigger", &EventCapabilities::inputTrigger},
                              Field{"PosPort", &EventCapabilities::posPort},
                              Field{"PosProfile", &EventCapabilities::posProfile},
                              Field{"Button", &EventCapabilities::button},
                              Field{"Temperature", &EventCapabilities::temperature},
                              Field{"HasFanAlarms", &EventCapabilities::hasFanAlarms},
                              Field{"Storage", &EventCapabilities::storage},
                              Field{"HWMVoltage", &EventCapabilities::hwmVoltage},
                              Field{"HWMTemperature", &EventCapabilities::hwmTemperature},
                              Field{"HWMFanSpeed", &EventCapabilities::hwmFanSpeed},
                              Field{"Archive", &EventCapabilities::archive},
                              Field{"ArchiveTask", &EventCapabilities::archiveTask},
                              Field{"ContentAge", &EventCapabilities::contentAge},
                              Field{"RecordVideo", &EventCapabilities::recordVideo},
                              Field{"RecordAudio", &EventCapabilities::recordAudio},
                              Field{"OutputTrigger", &EventCapabilities::outputTrigger},
                              Field{"OutputVideo", &EventCapabilities::outputVideo},
                              Field{"Notify", &EventCapabilities::notify},
                              Field{"VideoRecall", &EventCapabilities::videoRecall},
                              Field{"PowerSupply", &EventCapabilities::powerSupply},
                              Field{"OutputPTZ", &EventCapabilities::outputPtz},
                              Field{"SerialConnection", &EventCapabilities::serialConnection},
                              Field{"SourceGroups", &EventCapabilities::sourceGroups},
                              Field{"AutoConnection", &EventCapabilities::autoConnection},
                              Field{"AccessControl", &EventCapabilities::accessControl}};
};

}  // namespace hx
