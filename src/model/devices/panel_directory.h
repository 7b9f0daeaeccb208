#pragma once

#include <optional>

#include "model/devices/device_record.h"

namespace hx {

/// What requests about devices need to know of the access-control panels, which a higher layer keeps.
class PanelDirectory {
 public:
  /// The panel with exactly this key, or null.
  virtual const DeviceConnection* FindPanel(SourceId key) const = 0;

  /// The lowest number from 1 that no panel of the plug-in has. Nothing when the plug-in has a panel at that address
  /// and port already, or its numbers are used up.
  virtual std::optional<uint32_t> NextFreeDeviceNumber(uint32_t pluginId, const DeviceConnection& connection) const = 0;

 protected:
  ~PanelDirectory() = default;
};

}  // namespace hx
