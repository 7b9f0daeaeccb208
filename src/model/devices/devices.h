#pragma once

#include <map>
#include <optional>
#include <vector>

#include "core/id_map.h"
#include "model/devices/device_record.h"

namespace hx {

/// The server's devices, by device key. Every configuration replaces the records, so keep ids and not pointers.
class Devices {
 public:
  /// The device with exactly this key, or null.
  const IpDeviceRecord* Find(SourceId key) const { return records_.Find(key.value); }
  IpDeviceRecord* Find(SourceId key) { return records_.Find(key.value); }

  /// The audio input with the id's device and input number, or null.
  const AudioInputRecord* FindDeviceInput(SourceId id) const;

  /// Ascending.
  const std::vector<SourceId>& ids() const { return ids_; }

  /// The number for a further device of a plug-in. Nothing when the plug-in has a device at that address and port
  /// already, or its numbers are used up.
  std::optional<uint32_t> NextDeviceNumber(uint32_t pluginId, const DeviceConnection& connection) const;

  // For the parser. The list of ids sees new devices after CollectDeviceIds.
  void Clear();
  IpDeviceRecord& FindOrAdd(SourceId key) { return records_.FindOrAdd(key.value); }
  /// Notes a device that gets no record, so that no new device takes its place on the server.
  void ReserveNumber(SourceId key);
  void CollectDeviceIds();

 private:
  IdMap<IpDeviceRecord> records_;
  std::vector<SourceId> ids_;
  std::map<uint32_t, uint32_t> highestReserved_;  // By plug-in.
};

}  // namespace hx
