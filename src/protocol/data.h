#pragma once

#include "connection/services.h"
#include "model/devices/cameras.h"
#include "model/devices/device_plugins.h"
#include "model/devices/devices.h"
#include "model/devices/devices_parser.h"
#include "model/memory_throttling.h"
#include "model/sources/sources.h"
#include "users/second_reviewer.h"

namespace hx {

/// Every domain of one handle, each wired to the few things that it needs. A domain comes after those that it uses.
struct CData {
  Services& services;

  // The server
  MemoryThrottling memory{services.events};

  // Devices and cameras
  Cameras cameras{};
  Devices devices{};
  DevicePlugins devicePlugins{};
  DevicesParser devicesParser{cameras, devices, devicePlugins, services.events};
  Sources sources{services.modules, cameras, devices};

  // Device and event control

  // Users, groups and views
  SecondReviewer secondReviewer{services.events};
};

}  // namespace hx
