#pragma once

#include <hxapi/callback.h>

#include "core/document.h"
#include "core/source_id.h"
#include "core/xml.h"

namespace hx {

struct IpDeviceRecord;

/// Lets a domain read its own parts of the `Devices` sections, in step with the parser, into a table of its own. The
/// calls for one device come in the order in which they stand here. A document may name a device or an input twice.
/// The arguments live until the call returns.
class DeviceListener {
 public:
  /// A configuration begins: every camera, device and audio input is gone.
  virtual void OnDevicesCleared() {}

  /// A status has raised the device's own events, and not yet its cameras'. `record` holds its key and the time.
  virtual void OnDeviceStatus(XmlElement /*element*/, const IpDeviceRecord& /*device*/,
                              const HXAPI_EventRecord& /*record*/) {}

  /// A configuration has made a camera of this `Input`. Its codec and size are not known yet. The cameras of the
  /// device's contexts follow OnDevice.
  virtual void OnVideoInput(XmlElement /*element*/, SourceId /*camera*/, const IpDeviceRecord& /*device*/) {}

  /// Either kind of document has dealt with the device's cameras of context 0.
  virtual void OnDevice(DocumentKind /*kind*/, XmlElement /*element*/, SourceId /*key*/,
                        const IpDeviceRecord& /*device*/) {}

 protected:
  ~DeviceListener() = default;
};

}  // namespace hx
