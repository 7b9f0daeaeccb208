#include "model/devices/devices.h"

#include <algorithm>

namespace hx {

const AudioInputRecord* Devices::FindDeviceInput(SourceId id) const {
  const IpDeviceRecord* device = Find({id.deviceKey()});
  if (!device) return nullptr;
  const auto input = device->audioInputs.find(id.inputNumber());
  return input == device->audioInputs.end() ? nullptr : &input->second;
}

std::optional<uint32_t> Devices::NextDeviceNumber(uint32_t pluginId, const DeviceConnection& connection) const {
  constexpr uint32_t kFirstNumber = 2;
  constexpr uint32_t kLastNumber = 255;
  uint32_t next = kFirstNumber;
  if (const auto reserved = highestReserved_.find(pluginId); reserved != highestReserved_.end()) {
    next = std::max(next, reserved->second + 1);
  }
  for (const SourceId key : ids_) {
    if (key.moduleId() != pluginId) continue;
    const IpDeviceRecord& device = *Find(key);
    if (device.address == connection.address && device.port == connection.port) return std::nullopt;
    next = std::max(next, key.deviceNumber() + 1);
  }
  return next <= kLastNumber ? std::optional(next) : std::nullopt;
}

void Devices::Clear() {
  records_.Clear();
  ids_.clear();
  highestReserved_.clear();
}

void Devices::ReserveNumber(SourceId key) {
  uint32_t& highest = highestReserved_[key.moduleId()];
  highest = std::max(highest, key.deviceNumber());
}

void Devices::CollectDeviceIds() {
  ids_.clear();
  for (const uint32_t id : records_.ids()) ids_.push_back({id});
  std::sort(ids_.begin(), ids_.end());
}

}  // namespace hx
