// Realistic `Devices` sections, for tests, benchmarks and the demo:
//
//   Session session(DevicesSection(4, {.codec = kMjpeg, .width = 640, .height = 480}, {AudioSpec{}}));
//   HXAPI_StreamCamera(session, CameraId(0));  // Its frames carry CameraStream(0).
//
// Cameras and audio inputs are counted from 0, in the order in which the library lists them. They sit on encoders of 16
// inputs each, first those of CameraPI and then those of EncoderPI.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/documents.h"
#include "support/video_stream.h"

namespace hx::test {

inline constexpr uint32_t kInputsPerDevice = 16;
inline constexpr uint32_t kDevicesPerModule = 128;
inline constexpr uint32_t kMaxCameras = 2 * kDevicesPerModule * kInputsPerDevice;

/// The key of the device that holds the camera, or the audio input, with this index.
constexpr uint32_t DeviceOfInput(uint32_t index) {
  const uint32_t device = index / kInputsPerDevice;
  return (device < kDevicesPerModule ? kCameraModule : kEncoderModule) | (1 + device % kDevicesPerModule) << 8;
}
constexpr uint32_t CameraId(uint32_t index) { return DeviceOfInput(index) | index % kInputsPerDevice; }
constexpr uint32_t AudioId(uint32_t index) { return CameraId(index) | 0x80; }
constexpr uint32_t CameraStream(uint32_t index) { return 1000 + index; }
constexpr uint32_t AudioStream(uint32_t index) { return 9000 + index; }

struct CameraSpec {
  /// Empty: "Camera 1" for the first, and so on.
  std::string name = {};
  Codec codec = kH264;
  int width = 352;
  int height = 288;
  int frameRate = 25;
  bool deblock = false;
  /// Mechanical PTZ.
  bool ptz = false;
  /// Further children of its `Input`, such as "<DigPTZ/>".
  std::string children = {};
};

struct AudioSpec {
  /// Empty: "Microphone 1" for the first, and so on.
  std::string name = {};
  /// 0 G.711, 1 IMA ADPCM, 4 AAC, 5 G.726.
  int codec = 0;
  int sampleRate = 8000;
  int bitRate = 64000;
  int bufferSamples = 160;
  /// It takes talk-back.
  bool output = true;
};

/// The sections of a configuration. A device deblocks when its first camera does.
std::string DevicesSection(const std::vector<CameraSpec>& cameras, const std::vector<AudioSpec>& audio = {});
std::string DevicesSection(uint32_t count, const CameraSpec& camera = {}, const std::vector<AudioSpec>& audio = {});

/// The sections of a status in which so many cameras are connected and calm. It raises three events for each camera
/// and one for each device.
std::string DevicesStatus(uint32_t cameras);

}  // namespace hx::test
