#pragma once

#include <string>

#include "model/records/device_capabilities.h"
#include "model/records/record_form.h"

// The elements that configure devices and their inputs.

namespace hx {

struct DevicePluginDefaults {
  std::string description;
  int32_t maxDevices = -1;
  std::string defaultUsername;
  SecretText defaultPassword;
  int32_t defaultPort = 0;
  int64_t socketTimeout = -1;
  int64_t connectionInterval = -1;
  int64_t secondsPerConnect = -1;
  int32_t bufferLength = -1;

  bool operator==(const DevicePluginDefaults&) const = default;
};

/// Equal when the defaults are, whatever the id.
struct DevicePluginConfig : DevicePluginDefaults {
  int32_t id = 0;

  static constexpr Form kForm{"Devices",
                              Field{"ID", &DevicePluginConfig::id},
                              Field{"Description", &DevicePluginConfig::description},
                              Field{"MaxDevices", &DevicePluginConfig::maxDevices},
                              Field{"DefaultUsername", &DevicePluginConfig::defaultUsername},
                              Field{"DefaultPassword", &DevicePluginConfig::defaultPassword},
                              Field{"DefaultPort", &DevicePluginConfig::defaultPort},
                              Field{"SocketTimeout", &DevicePluginConfig::socketTimeout},
                              Field{"ConnectionInterval", &DevicePluginConfig::connectionInterval},
                              Field{"SecondsPerConnect", &DevicePluginConfig::secondsPerConnect},
                              Field{"BufferLength", &DevicePluginConfig::bufferLength}};
};

struct IpDeviceConfig {
  int32_t number = 0;
  bool enabled = true;
  std::string standard;
  std::string name;
  std::string serial;
  std::string firmware;
  bool button = false;
  int32_t temperature = -1;
  bool powerSupply = false;
  IPv4 ipAddress;
  std::string username;
  SecretText password;
  uint16_t port = 0;

  bool operator==(const IpDeviceConfig&) const = default;
  static constexpr Form kForm{"Device",
                              Field{"Number", &IpDeviceConfig::number},
                              Field{"Enabled", &IpDeviceConfig::enabled},
                              Field{"Standard", &IpDeviceConfig::standard},
                              Field{"Name", &IpDeviceConfig::name},
                              Field{"Serial", &IpDeviceConfig::serial},
                              Field{"Firmware", &IpDeviceConfig::firmware},
                              Field{"Button", &IpDeviceConfig::button},
                              Field{"Temperature", &IpDeviceConfig::temperature},
                              Field{"PowerSupply", &IpDeviceConfig::powerSupply},
                              Field{"ipAddress", &IpDeviceConfig::ipAddress},
                              Field{"username", &IpDeviceConfig::username},
                              Field{"password", &IpDeviceConfig::password},
                              Field{"Port", &IpDeviceConfig::port},
                              Form{"Audio"},
                              Returned{"Video"}};
};

struct VideoInputConfig {
  int32_t number = 0;
  std::string name;
  uint8_t brightness = 0;
  uint8_t contrast = 0;
  uint8_t saturation = 0;
  uint8_t hue = 0;
  uint8_t sharpness = 0;

  bool operator==(const VideoInputConfig&) const = default;
  static constexpr Form kForm{"Input",
                              Field{"Number", &VideoInputConfig::number},
                              Field{"Name", &VideoInputConfig::name},
                              Field{"Brightness", &VideoInputConfig::brightness},
                              Field{"Contrast", &VideoInputConfig::contrast},
                              Field{"Saturation", &VideoInputConfig::saturation},
                              Field{"Hue", &VideoInputConfig::hue},
                              Field{"Sharpness", &VideoInputConfig::sharpness}};
};

struct InputNameConfig {
  int32_t number = 0;
  std::string name;

  bool operator==(const InputNameConfig&) const = default;
  static constexpr Form kForm{"Input", Field{"Number", &InputNameConfig::number},
                              Field{"Name", &InputNameConfig::name}};
};

struct ContactInputConfig {
  int32_t number = 0;
  std::string name;
  bool normallyClosed = false;

  bool operator==(const ContactInputConfig&) const = default;
  static constexpr Form kForm{"Input", Field{"Number", &ContactInputConfig::number},
                              Field{"Name", &ContactInputConfig::name},
                              Field{"NormallyClosed", &ContactInputConfig::normallyClosed}};
};

struct RelayInputConfig {
  int32_t number = 0;
  std::string name;
  bool output = false;

  bool operator==(const RelayInputConfig&) const = default;
  static constexpr Form kForm{"Input", Field{"Number", &RelayInputConfig::number},
                              Field{"Name", &RelayInputConfig::name}, Field{"Output", &RelayInputConfig::output},
                              Returned{"Schedule"}};
};

/// A video channel of an encoder.
struct ChannelConfig {
  int32_t id = 0;
  bool enabled = true;
  int32_t number = 0;
  int32_t standard = -1;
  int32_t width = -1;
  int32_t height = -1;
  int32_t quality = -1;
  int32_t sensitivity = -1;
  int32_t framerate = -1;
  std::string mask;
  int32_t motionWindows = -1;
  bool motionIncludeOnly = false;

  bool operator==(const ChannelConfig&) const = default;
  static constexpr Form kForm{"Channel",
                              Field{"ID", &ChannelConfig::id},
                              Field{"Enabled", &ChannelConfig::enabled},
                              Field{"Number", &ChannelConfig::number},
                              Field{"Standard", &ChannelConfig::standard},
                              Field{"Width", &ChannelConfig::width},
                              Field{"Height", &ChannelConfig::height},
                              Field{"Quality", &ChannelConfig::quality},
                              Field{"Sensitivity", &ChannelConfig::sensitivity},
                              Field{"Framerate", &ChannelConfig::framerate},
                              Field{"Mask", &ChannelConfig::mask},
                              Field{"MotionWindows", &ChannelConfig::motionWindows},
                              Field{"MotionIncludeOnly", &ChannelConfig::motionIncludeOnly}};
};

struct ResolutionConfig {
  std::string name;
  int32_t width = 0;
  int32_t height = 0;

  bool operator==(const ResolutionConfig&) const = default;
  static constexpr Form kForm{"Resolution", Field{"Name", &ResolutionConfig::name},
                              Field{"Width", &ResolutionConfig::width}, Field{"Height", &ResolutionConfig::height}};
};

struct FramerateConfig {
  std::string steps;

  bool operator==(const FramerateConfig&) const = default;
  static constexpr Form kForm{"Framerate", Field{"Steps", &FramerateConfig::steps}};
};

struct PresetConfig : DigPtzRect {
  int32_t number = 0;
  std::string name;

  bool operator==(const PresetConfig&) const = default;
  static constexpr Form kForm{"Preset",
                              Field{"Number", &PresetConfig::number},
                              Field{"Name", &PresetConfig::name},
                              Field{"SubMode", &PresetConfig::subMode},
                              Field{"Left", &PresetConfig::left},
                              Field{"Top", &PresetConfig::top},
                              Field{"Width", &PresetConfig::width},
                              Field{"Height", &PresetConfig::height}};
};

/// The four flags choose what the caption shows.
struct OsdConfig {
  bool name = false;
  bool time = false;
  bool timezone = false;
  bool date = false;
  int32_t position = -1;
  std::string color;
  int32_t fontFamily = -1;
  std::string fontFace;
  int32_t fontSize = -1;
  int32_t fontStyle = -1;
  int32_t fontWeight = -1;

  bool operator==(const OsdConfig&) const = default;
  static constexpr Form kForm{"OSD",
                              Field{"Name", &OsdConfig::name},
                              Field{"Time", &OsdConfig::time},
                              Field{"Timezone", &OsdConfig::timezone},
                              Field{"Date", &OsdConfig::date},
                              Field{"Position", &OsdConfig::position},
                              Field{"Color", &OsdConfig::color},
                              Field{"FontFamily", &OsdConfig::fontFamily},
                              Field{"FontFace", &OsdConfig::fontFace},
                              Field{"FontSize", &OsdConfig::fontSize},
                              Field{"FontStyle", &OsdConfig::fontStyle},
                              Field{"FontWeight", &OsdConfig::fontWeight}};
};

struct FontConfig {
  int32_t fontColorBlue = -1;
  int32_t fontColorGreen = -1;
  int32_t fontColorRed = -1;
  std::string fontFaceName;
  int32_t fontFamily = -1;
  int32_t fontSize = -1;
  int32_t fontWeight = -1;
  int32_t style = -1;

  bool operator==(const FontConfig&) const = default;
  static constexpr Form kForm{"Font",
                              Field{"FontColorBlue", &FontConfig::fontColorBlue},
                              Field{"FontColorGreen", &FontConfig::fontColorGreen},
                              Field{"FontColorRed", &FontConfig::fontColorRed},
                              Field{"FontFaceName", &FontConfig::fontFaceName},
                              Field{"FontFamily", &FontConfig::fontFamily},
                              Field{"FontSize", &FontConfig::fontSize},
                              Field{"FontWeight", &FontConfig::fontWeight},
                              Field{"Style", &FontConfig::style}};
};

}  // namespace hx
