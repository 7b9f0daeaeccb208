#pragma once

#include <hxapi/ptz.h>

#include <string>

#include "core/sorted_table.h"
#include "core/xml.h"
#include "model/devices/cameras.h"

namespace hx {

/// A protocol in which the server can steer cameras over a serial port.
struct SerialPtzProtocol {
  std::string name;
  /// Only the numbers that follow the name are used.
  HXAPI_SerialPTZProtocolInfo limits{};
};

using SerialPtzProtocols = SortedTable<uint32_t, SerialPtzProtocol>;

/// The configuration's `PTZ` section: which cameras hang on serial ports, and the protocols for them.
class SerialPtz {
 public:
  /// `cameras` must outlive this object.
  explicit SerialPtz(Cameras& cameras) : cameras_(cameras) {}

  /// After the cameras have been read. A configuration without the section keeps the protocols.
  void ParsePTZ(XmlElement section);
  /// A new connection's first configuration is about to be applied: nothing of another server's remains.
  void OnNewServer() { protocols_ = {}; }

  const SerialPtzProtocols& protocols() const { return protocols_; }
  /// Returns the export's result.
  int32_t GetSerialPTZProtocolInfo(uint32_t id, HXAPI_SerialPTZProtocolInfo& info) const;

 private:
  void ParseDevices(XmlElement devices, uint32_t moduleId);

  Cameras& cameras_;
  SerialPtzProtocols protocols_;
};

}  // namespace hx
