#include "model/devices/camera_parser.h"

#include <hxapi/cameras.h>

#include "model/devices/cameras.h"
#include "model/devices/device_record.h"

namespace hx {
namespace {

constexpr uint32_t kChannelsPerEncoder = 16;
constexpr uint32_t kNoInput = 0xFFFFFFFF;

void ReadOsd(XmlElement element, OnScreenDisplay& osd) {
  for (const auto& [attribute, flag] : kOsdFlagAttributes) {
    if (IntAttributeOrZero(element, attribute) != 0) osd.flags |= flag;
  }
  ReadAttribute(element, "Position", osd.position);
  ReadAttribute(element, "FontFace", osd.fontFace);
  ReadAttribute(element, "FontSize", osd.fontSize);
  ReadAttribute(element, "FontFamily", osd.fontFamily);
  ReadAttribute(element, "FontStyle", osd.fontStyle);
  ReadAttribute(element, "FontWeight", osd.fontWeight);
  osd.color = ColorValueFromName(element.Text("Color"));
}

void ReadPresets(XmlElement presets, CameraPtz& ptz) {
  ReadAttribute(presets, "MaxPresets", ptz.maxPresets);
  ptz.presets = ReadPtzPresets(presets);
}

/// Nothing when the element is malformed.
std::optional<bool> IsCropped(XmlElement crop) {
  constexpr int32_t kWholeSide = 10000;
  if (!crop) return false;
  const auto left = crop.Int("Left");
  const auto top = crop.Int("Top");
  const auto width = crop.Int("Width");
  const auto height = crop.Int("Height");
  if (!left || !top || !width || !height) return std::nullopt;
  return *left != 0 || *top != 0 || *width != kWholeSide || *height != kWholeSide;
}

/// Hosts get the rate as an int32_t.
float UsableRate(double rate) {
  constexpr double kLargestFloatInRange = 0x7FFFFF80;
  return rate > 0 && rate <= kLargestFloatInRange ? static_cast<float>(rate) : 0;
}

/// Calls `visit(encoder, number, sequence)` for the well-formed encoders of a `Codec`.
template <typename Visit>
void ForEachEncoder(XmlElement codec, Visit visit) {
  for (const XmlElement encoder : codec.Children("Encoder")) {
    const auto number = encoder.UInt("Number");
    const XmlElement sequence = encoder.Child("Sequence");
    if (number && (!sequence || sequence.Int("Pages"))) visit(encoder, *number, sequence);
  }
}

/// Calls `visit(channel, number)` for the channels in use. A sequence uses even those that are disabled.
template <typename Visit>
void ForEachChannel(XmlElement encoder, XmlElement sequence, Visit visit) {
  for (const XmlElement channel : encoder.Children("Channel")) {
    const auto number = channel.UInt("Number");
    if (number && (sequence || channel.Int("Enabled") != 0)) visit(channel, *number);
  }
}

/// Calls `visit(channel, input)`.
template <typename Visit>
void ForEachAudioChannel(XmlElement encoder, uint32_t encoderNumber, Visit visit) {
  for (const XmlElement channel : encoder.Children("AudioChannel")) {
    if (const auto number = channel.UInt("Number")) visit(channel, encoderNumber * kChannelsPerEncoder + *number);
  }
}

/// Calls `visit(input, number)`.
template <typename Visit>
void ForEachVideoInput(XmlElement owner, Visit visit) {
  for (const XmlElement video : owner.Children("Video")) {
    for (const XmlElement input : video.Children("Input")) {
      if (const auto number = input.UInt("Number")) visit(input, *number);
    }
  }
}

void ReportInput(XmlElement input, SourceId camera, const EventSink& events) {
  HXAPI_EventRecord record{.sourceId = camera.value, .extra = kNoStatus};
  if (!ReadAttribute(input, "Time", record.time) || !ReadAttribute(input, "Milliseconds", record.milliseconds)) return;
  if (const auto loss = input.Int("Loss")) events.NotifyRecord(HXAPI_EVENT_VIDEO_LOSS, *loss, record);
  if (const auto motion = input.Int("Motion")) events.NotifyRecord(HXAPI_EVENT_MOTION, *motion, record);
}

void ReportConnection(XmlElement channel, SourceId source, const EventSink& events) {
  HXAPI_EventRecord record{.sourceId = source.value, .extra = channel.UInt("Status").value_or(kNoStatus)};
  const auto connected = channel.Int("Connected");
  if (!connected || !ReadAttribute(channel, "Time", record.time)) return;
  ReadAttribute(channel, "Milliseconds", record.milliseconds);
  events.NotifyRecord(HXAPI_EVENT_SOURCE_CONNECTION, *connected, record);
}

}  // namespace

/// An encoder that takes several inputs in turn, and so divides its frame rate among them.
struct CameraConfigParser::Sequence {
  Sequence(XmlElement element, double fullRate) {
    std::map<int32_t, uint32_t> byPosition;
    for (const XmlElement entry : element.Children("Entry")) {
      const auto position = entry.Int("Position");
      const int32_t input = entry.Int("Input").value_or(-1);
      if (position && input >= 0) byPosition[*position] = static_cast<uint32_t>(input);
    }
    for (const auto& entry : byPosition) inputs.push_back(entry.second);
    if (const int32_t pages = IntAttributeOrZero(element, "Pages")) frameRate = fullRate / pages;
  }

  uint32_t InputOf(uint32_t channel) const {
    const auto index = static_cast<size_t>(std::max(0, static_cast<int32_t>(channel)));
    return index < inputs.size() ? inputs[index] : kNoInput;
  }

  std::vector<uint32_t> inputs;
  double frameRate = 0;
};

void CameraConfigParser::ParseDevice(XmlElement device) {
  TakePtz(device.Child("PTZ"));
  ParseCamera(device);
}

void CameraConfigParser::ParseContexts(XmlElement device) {
  for (const XmlElement context : device.Children("Context")) {
    ReadAttribute(context, "Number", owner_.context);
    if (const XmlElement ptz = context.Child("PTZ")) {
      TakePtz(ptz);
      contextPtz_ = true;
    }
    ParseCamera(context);
  }
  for (const auto& [id, presets] : presetsToRead_) ReadPresets(presets, cameras_.Find(id)->ptz);
}

void CameraConfigParser::TakePtz(XmlElement ptz) {
  ReadAttribute(ptz, "Enabled", ptzEnabled_);
  ReadAttribute(ptz, "Supported", ptzSupported_);
  presetsByInput_.clear();
  for (const XmlElement presets : ptz.Children("Presets")) {
    presetsByInput_.emplace(presets.UInt("Input").value_or(0), presets);
  }
}

void CameraConfigParser::ParseCamera(XmlElement element) {
  constexpr double kPalRate = 25;
  constexpr double kNtscRate = 30;
  ForEachVideoInput(element, [&](XmlElement input, uint32_t number) { ParseInput(input, number); });

  const XmlElement codec = element.Child("Codec");
  if (const auto deblock = codec.Int("Deblock")) deblock_ = *deblock != 0;
  const double fullRate = element.Text("Standard") == "PAL" ? kPalRate : kNtscRate;
  ForEachEncoder(codec, [&](XmlElement encoder, uint32_t encoderNumber, XmlElement sequenceElement) {
    const Sequence sequence(sequenceElement, fullRate);
    ForEachChannel(encoder, sequenceElement, [&](XmlElement channel, uint32_t number) {
      ParseChannel(channel, encoderNumber, number, sequenceElement ? &sequence : nullptr);
    });
    ForEachAudioChannel(encoder, encoderNumber,
                        [&](XmlElement channel, uint32_t input) { ParseAudioChannel(channel, input); });
  });
}

void CameraConfigParser::ParseInput(XmlElement input, uint32_t number) {
  constexpr uint32_t kMaskBits = 32;
  const SourceId id = owner_.Camera(number);
  CameraRecord& camera = cameras_.Add(id);
  camera.name = input.Text("Name");
  camera.context = owner_.context;
  camera.pluginId = owner_.pluginId;
  camera.deviceNumber = owner_.deviceNumber;
  camera.input = static_cast<int32_t>(number);
  camera.deblock = deblock_;
  if (const XmlElement osd = input.Child("OSD")) ReadOsd(osd, camera.osd);

  camera.ptz.inContext = contextPtz_;
  camera.ptz.enabled = ptzEnabled_ != 0 && (ptzSupported_ >> number % kMaskBits & 1) != 0;
  presetsToRead_.erase(id);
  if (const auto presets = presetsByInput_.find(number); camera.ptz.enabled && presets != presetsByInput_.end()) {
    presetsToRead_[id] = presets->second;
  }

  if (number != kNoInput) cameras_.MapStream(id.value, id);
  for (DeviceListener* listener : listeners_) listener->OnVideoInput(input, id, device_);
}

void CameraConfigParser::ParseChannel(XmlElement channel, uint32_t encoder, uint32_t number, const Sequence* sequence) {
  const auto standard = channel.Int("Standard");
  const auto width = channel.Int("Width");
  const auto height = channel.Int("Height");
  const auto stream = channel.Int("ID");
  const auto frameRate = channel.Real("Framerate");
  const auto quality = channel.Int("Quality");
  const auto cropped = IsCropped(channel.Child("Crop"));
  const uint32_t input = sequence ? sequence->InputOf(number) : encoder * kChannelsPerEncoder + number;
  if (!standard || !width || !height || !stream || !frameRate || !quality || !cropped || input == kNoInput) return;

  const SourceId id = owner_.Camera(input);
  const auto streamId = static_cast<uint32_t>(std::abs(int64_t{*stream}));
  cameras_.MapStream(streamId, id);
  CameraRecord* camera = cameras_.Find(id);
  if (!camera) return;
  camera->encoder = static_cast<int32_t>(encoder);
  camera->channel = static_cast<int32_t>(number);
  camera->standard = *standard;
  camera->width = *width;
  camera->height = *height;
  camera->streamId = streamId;
  camera->frameRate = UsableRate(sequence ? sequence->frameRate : *frameRate);
  camera->quality = *quality;
  camera->deviceEnabled = device_.enabled;
  camera->cropped = *cropped;
  camera->deblock = deblock_;
}

void CameraConfigParser::ParseAudioChannel(XmlElement channel, uint32_t input) {
  AudioInputRecord& record = device_.audioInputs[input];
  ReadAttribute(channel, "Enabled", record.enabled);
  if (const auto standard = channel.UInt("Standard")) {
    record.codec = static_cast<uint8_t>(*standard + AudioInputRecord::kFirstCodec);
  }
  ReadAttribute(channel, "SampleRate", record.sampleRate);
  ReadAttribute(channel, "BitRate", record.bitRate);
  ReadAttribute(channel, "BufSizeSamples", record.bufferSamples);
  ReadAttribute(channel, "ID", record.streamId);
  cameras_.MapStream(record.streamId, owner_.Audio(input));
}

void ParseCameraStatus(XmlElement element, const InputOwner& owner, const IpDeviceRecord& device,
                       const Cameras& cameras, const EventSink& events) {
  ForEachVideoInput(element, [&](XmlElement input, uint32_t number) {
    if (cameras.Find(owner.Camera(number))) ReportInput(input, owner.Camera(number), events);
  });
  ForEachEncoder(element.Child("Codec"), [&](XmlElement encoder, uint32_t encoderNumber, XmlElement sequence) {
    ForEachChannel(encoder, sequence, [&](XmlElement channel, uint32_t number) {
      const auto camera = cameras.FindOnChannel({owner.pluginId, owner.deviceNumber, owner.context,
                                                 static_cast<int32_t>(encoderNumber), static_cast<int32_t>(number)});
      if (camera) ReportConnection(channel, *camera, events);
    });
    ForEachAudioChannel(encoder, encoderNumber, [&](XmlElement channel, uint32_t input) {
      if (device.audioInputs.contains(input)) ReportConnection(channel, owner.Audio(input), events);
    });
  });
}

}  // namespace hx
