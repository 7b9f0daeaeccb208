#pragma once

#include <hxapi/cameras.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/xml.h"
#include "core/xml_document.h"
#include "model/colors.h"

namespace hx {

/// The stream id of a camera or audio input for which the server names no stream.
inline constexpr uint32_t kNoStream = 0xFFFFFFFF;

/// The stream of a camera's channel or of a search result: the number as the server writes it, signed, made positive.
/// Nothing, and a debug line, for one that 32 bits signed do not hold: 4294967295 would stand for stream 1.
std::optional<uint32_t> ReadStreamNumber(XmlElement element, const char* attribute);

/// The attributes of an `OSD` element that hold its flags, in the order in which requests write them.
inline constexpr std::pair<const char*, uint32_t> kOsdFlagAttributes[] = {
    {"Name", HXAPI_OSD_NAME}, {"Time", HXAPI_OSD_TIME}, {"Timezone", HXAPI_OSD_TIME_ZONE}, {"Date", HXAPI_OSD_DATE}};

/// How a client is to caption a camera's picture.
struct OnScreenDisplay {
  int32_t position = 0;
  uint32_t flags = 0;  ///< HXAPI_OSD_*
  std::string fontFace;
  uint32_t color = kNoColor;
  /// The colour as the server wrote it, which a request repeats while the host keeps `color`: a name outside the table
  /// reads as kNoColor, and writing that value would send another colour.
  std::optional<std::string> colorName;
  int32_t fontSize = 0;
  int32_t fontFamily = 0;
  int32_t fontStyle = 0;
  int32_t fontWeight = 0;

  /// False, with nothing written, for a wrong size.
  bool CopyOut(HXAPI_CameraOSDInfo& info) const;
};

struct PtzPreset {
  std::string name;
  std::vector<int32_t> tourPositions;
  /// The element that the server sent, which the list goes back over; none for a preset that the host makes. It lives
  /// in the camera's `sentPresets`.
  XmlElement sent = {};
};

/// The name and tour positions of a `Preset` element; false, with `preset` partly read, for one that lacks a name.
bool ReadPtzPreset(XmlElement element, PtzPreset& preset);

/// The speed codes that moves carry.
struct PtzSpeeds {
  int32_t pan = 32;
  int32_t tilt = 32;
  int32_t zoom = 2;
  int32_t focus = 32;
  int32_t iris = 32;
};

/// A camera's mechanical pan, tilt and zoom.
struct CameraPtz {
  bool enabled = false;
  /// Commands must name the camera's context.
  bool inContext = false;
  int32_t maxPresets = 0;
  std::map<int32_t, PtzPreset> presets;
  /// A copy of the element that listed the presets, which their `sent` elements belong to, and the `Preset` elements
  /// of it that the list lacks, without a name or a number: the list goes back with them as they came.
  std::shared_ptr<const XmlDocument> sentPresets;
  std::vector<XmlElement> unlistedPresets;

  /// The module that steers it over a serial port; 0 when its device does.
  uint32_t moduleId = 0;
  std::string protocol;
  std::string serialPort;
  int32_t address = 0;

  PtzSpeeds speeds;
};

/// Replaces the camera's presets with the `Preset` children of `owner`, by number.
void ReadPtzPresets(XmlElement owner, CameraPtz& ptz);

/// One video input in one context of its device.
struct CameraRecord {
  std::string name;

  // The parts of its id, as the document gave them.
  uint32_t context = 0;
  uint32_t pluginId = 0;
  uint32_t deviceNumber = 0;
  int32_t input = -1;

  // From the encoder channel that carries it. A camera without one keeps these values.
  int32_t encoder = -1;
  int32_t channel = -1;
  int32_t standard = -1;  ///< The codec's number.
  int32_t width = 0;
  int32_t height = 0;
  uint32_t streamId = kNoStream;
  float frameRate = 0;  ///< Not negative, and fits an int32_t.
  int32_t quality = 0;
  bool deviceEnabled = false;
  bool cropped = false;
  bool deblock = false;

  OnScreenDisplay osd;
  CameraPtz ptz;
};

}  // namespace hx
