#pragma once

#include <hxapi/devices.h>

#include <map>
#include <memory>
#include <string>

#include "core/secret.h"
#include "core/source_id.h"
#include "model/devices/camera_record.h"

namespace hx {

struct AudioInputRecord {
  /// What the codec byte adds to the server's number of the codec.
  static constexpr int32_t kFirstCodec = 144;

  std::string name;
  /// The device can also play audio.
  bool output = false;
  bool enabled = false;
  /// The codec byte; 0 when the server named none.
  uint8_t codec = 0;
  uint32_t sampleRate = 0;
  uint32_t bitRate = 0;
  uint32_t bufferSamples = 0;
  uint32_t streamId = kNoStream;

  /// False, with nothing written, for a wrong size.
  bool CopyOut(HXAPI_AudioInfo& info) const;
};

/// How the server reaches a device: what a host may change of it. A blank one removes the device.
struct DeviceConnection {
  bool enabled = false;
  std::string address;
  /// As the server wrote it, also past 16 bits, so that a request gives it back whole.
  int32_t port = 0;
  std::string username;
  SecretText password;

  /// True when each text was delivered, or only measured for a null buffer. Whoever calls this tests the rights.
  bool CopyCredentials(char* userOut, uint32_t* userSize, char* passwordOut, uint32_t* passwordSize) const;
};

/// An IP camera, an encoder, a switch or a capture board.
struct IpDeviceRecord : DeviceConnection {
  /// Never null. It is shared, since a copy for each device would let a small document fill the memory.
  std::shared_ptr<const std::string> pluginDescription;
  std::string name;
  std::string oem;
  std::string firmware;
  std::string serial;
  int32_t standard = HXAPI_STANDARD_NONE;
  int32_t temperatureLimit = 0;
  uint32_t capabilities = 0;  ///< HXAPI_DEVICE_*
  std::string failureMessage;
  std::map<uint32_t, AudioInputRecord> audioInputs;  ///< By input number.
  std::map<SourceId, std::string> videoOutputs;

  const std::string& vendor() const { return oem.empty() ? *pluginDescription : oem; }
  std::string DisplayName() const { return pluginDescription->empty() ? name : *pluginDescription + ' ' + name; }
  /// Empty for an output that the device does not list.
  std::string_view VideoOutputName(SourceId output) const;
};

/// A serial number in capitals, and a MAC address as six pairs with hyphens.
std::string CanonicalSerialText(std::string_view serial);

}  // namespace hx
