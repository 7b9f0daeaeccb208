/*
 * Turns the video and codec elements of a device into camera records, audio inputs and stream
 * mappings, and the same elements of a status into events. For a configuration, ParseDevice reads
 * the device's own inputs and ParseContexts those of its contexts; PTZ settings, deblocking and
 * the current context stay in the parser between the two. Within one element the inputs come first
 * and make the records, then the encoder channels fill in their video properties. Presets wait
 * until all contexts are done. The ForEach helpers decide which elements count, so configuration
 * and status follow the same rules.
 */
#include "model/devices/camera_parser.h"

#include <hxapi/cameras.h>

#include "model/devices/cameras.h"
#include "model/devices/device_record.h"

namespace hx {
namespace {

constexpr uint32_t kChannelsPerEncoder = 16;
// Stands for "no input" from ForEachChannel and Sequence::InputOf alike; ParseChannel drops a
// channel that ends up with it.
constexpr uint32_t kNoInput = 0xFFFFFFFF;

// Flags are only ever added, so `osd` must start out with none, as it does in a record fresh from
// Cameras::Add.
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
  osd.colorName = element.Has("Color") ? std::optional<std::string>(element.Text("Color")) : std::nullopt;
}

void ReadPresets(XmlElement presets, CameraPtz& ptz) {
  ReadAttribute(presets, "MaxPresets", ptz.maxPresets);
  ReadPtzPresets(presets, ptz);
}

/// Nothing when the element is malformed.
std::optional<bool> IsCropped(XmlElement crop) {
  // A side of 10000 is the whole picture: 0, 0, 10000, 10000 is not cropped, and a width of 5000
  // is. A missing element means uncropped, but one that lacks a number makes ParseChannel drop the
  // whole channel.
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
  // This is 2147483520, the last float below 2^31; the next one would overflow an int32_t. A rate
  // that is negative, too large or not a number becomes 0.
  constexpr double kLargestFloatInRange = 0x7FFFFF80;
  return rate > 0 && rate <= kLargestFloatInRange ? static_cast<float>(rate) : 0;
}

/// A channel's place among a device's inputs: encoder x 16 + channel, which must be an input number.
std::optional<uint32_t> ChannelInput(XmlElement channel, int32_t encoder, int32_t number) {
  // Encoder 2, channel 3 is input 35. Encoder -1 with channel 20 would come to 4, a valid input of
  // another channel, so the negative number itself goes to the range check, which refuses it.
  constexpr NumberField kEncoderChannel{"encoder x 16 + channel", 0, SourceId::kInputMask};
  // Neither may be negative, or one would make up for the other.
  const int64_t input =
      encoder < 0 || number < 0 ? std::min(encoder, number) : int64_t{encoder} * kChannelsPerEncoder + number;
  if (!FitsField(channel, "encoder x 16 + channel", kEncoderChannel, input)) return std::nullopt;
  return static_cast<uint32_t>(input);
}

/// The number of an encoder or channel, which a sequence may take as negative. None, and a debug line, for a number
/// that 32 bits do not hold.
std::optional<int32_t> ReadNumber(XmlElement element) {
  return element.Misfits("Number", kWordField) ? std::nullopt : element.Int("Number");
}

/// Calls `visit(encoder, number, sequence)` for the well-formed encoders of a `Codec`.
template <typename Visit>
void ForEachEncoder(XmlElement codec, Visit visit) {
  for (const XmlElement encoder : codec.Children("Encoder")) {
    const auto number = ReadNumber(encoder);
    const XmlElement sequence = encoder.Child("Sequence");
    // A sequence without Pages rules out the whole encoder, its audio channels included. Pages="0"
    // is present and so passes; the sequence's frame rate is then 0.
    if (number && (!sequence || sequence.Int("Pages"))) visit(encoder, *number, sequence);
  }
}

/// Calls `visit(channel, number, input)` for the channels in use. A sequence uses even those that are disabled, and
/// deals out the inputs itself: kNoInput for `input` then.
template <typename Visit>
void ForEachChannel(XmlElement encoder, int32_t encoderNumber, XmlElement sequence, Visit visit) {
  for (const XmlElement channel : encoder.Children("Channel")) {
    const auto number = ReadNumber(channel);
    // A missing Enabled is an empty optional, which does not equal 0, so such a channel counts as
    // in use.
    if (!number || (!sequence && channel.Int("Enabled") == 0)) continue;
    const auto input = sequence ? std::optional(kNoInput) : ChannelInput(channel, encoderNumber, *number);
    if (input) visit(channel, *number, *input);
  }
}

/// Calls `visit(channel, input)`.
template <typename Visit>
void ForEachAudioChannel(XmlElement encoder, int32_t encoderNumber, Visit visit) {
  // Takes disabled channels too, and pays no heed to a sequence: audio inputs are numbered by
  // encoder and channel in either case.
  for (const XmlElement channel : encoder.Children("AudioChannel")) {
    const auto number = ReadNumber(channel);
    const auto input = number ? ChannelInput(channel, encoderNumber, *number) : std::nullopt;
    if (input) visit(channel, *input);
  }
}

/// Calls `visit(input, number)`.
template <typename Visit>
void ForEachVideoInput(XmlElement owner, Visit visit) {
  for (const XmlElement video : owner.Children("Video")) {
    for (const XmlElement input : video.Children("Input")) {
      if (const auto number = input.Field("Number", kInputField)) visit(input, *number);
    }
  }
}

void ReportInput(XmlElement input, SourceId camera, const EventSink& events) {
  HXAPI_EventRecord record{.sourceId = camera.value, .extra = kNoStatus};
  // Without both parts of the time there is no event. Loss and Motion are independent, so one
  // input can raise two events.
  if (!ReadAttribute(input, "Time", record.time) || !ReadAttribute(input, "Milliseconds", record.milliseconds)) return;
  if (const auto loss = input.Int("Loss")) events.NotifyRecord(HXAPI_EVENT_VIDEO_LOSS, *loss, record);
  if (const auto motion = input.Int("Motion")) events.NotifyRecord(HXAPI_EVENT_MOTION, *motion, record);
}

void ReportConnection(XmlElement channel, SourceId source, const EventSink& events) {
  HXAPI_EventRecord record{.sourceId = source.value, .extra = channel.UInt("Status").value_or(kNoStatus)};
  const auto connected = channel.Int("Connected");
  // Here the seconds are enough; the milliseconds may be missing.
  if (!connected || !ReadAttribute(channel, "Time", record.time)) return;
  ReadAttribute(channel, "Milliseconds", record.milliseconds);
  events.NotifyRecord(HXAPI_EVENT_SOURCE_CONNECTION, *connected, record);
}

}  // namespace

/// An encoder that takes several inputs in turn, and so divides its frame rate among them.
struct CameraConfigParser::Sequence {
  Sequence(XmlElement element, double fullRate) {
    // The map puts the entries in order of position, and of two with the same position the later
    // one counts. Gaps close up: positions 1, 4 and 7 become indices 0, 1 and 2.
    std::map<int32_t, uint32_t> byPosition;
    for (const XmlElement entry : element.Children("Entry")) {
      const auto position = entry.Int("Position");
      const auto input = entry.Field("Input", kInputField);
      if (position && input) byPosition[*position] = *input;
    }
    for (const auto& entry : byPosition) inputs.push_back(entry.second);
    // Four pages at 25 frames leave 6.25 for each input. The test avoids a division by zero, and
    // UsableRate later turns a negative result into 0.
    if (const int32_t pages = IntAttributeOrZero(element, "Pages")) frameRate = fullRate / pages;
  }

  // A negative channel number takes the first input, and one past the end gets kNoInput.
  uint32_t InputOf(int32_t channel) const {
    const auto index = static_cast<size_t>(std::max(0, channel));
    return index < inputs.size() ? inputs[index] : kNoInput;
  }

  std::vector<uint32_t> inputs;
  double frameRate = 0;
};

void CameraConfigParser::ParseDevice(XmlElement device) {
  // PTZ comes first because ParseInput consults it for each camera that it makes.
  TakePtz(device.Child("PTZ"));
  ParseCamera(device);
}

// Must run even for a device without contexts, since its last step also reads the presets that
// ParseDevice set aside.
void CameraConfigParser::ParseContexts(XmlElement device) {
  for (const XmlElement context : device.Children("Context")) {
    if (context.Misfits("Number", kContextField)) continue;
    ReadAttribute(context, "Number", owner_.context);
    if (const XmlElement ptz = context.Child("PTZ")) {
      TakePtz(ptz);
      // Never reset, so cameras of later contexts count as steered by context even if theirs has
      // no PTZ element.
      contextPtz_ = true;
    }
    ParseCamera(context);
  }
  // Find cannot give null here: ParseInput adds the record before it notes the id.
  for (const auto& [id, presets] : presetsToRead_) ReadPresets(presets, cameras_.Find(id)->ptz);
}

void CameraConfigParser::TakePtz(XmlElement ptz) {
  ReadAttribute(ptz, "Enabled", ptzEnabled_);
  ReadAttribute(ptz, "Supported", ptzSupported_);
  // The presets of an earlier PTZ element do not carry over, unlike the two attributes above.
  presetsByInput_.clear();
  for (const XmlElement presets : ptz.Children("Presets")) {
    // Presets without an Input belong to input 0. emplace keeps the first element for an input and
    // ignores repeats.
    if (!presets.Misfits("Input", kInputField)) presetsByInput_.emplace(presets.UInt("Input").value_or(0), presets);
  }
}

void CameraConfigParser::ParseCamera(XmlElement element) {
  constexpr double kPalRate = 25;
  constexpr double kNtscRate = 30;
  // Inputs go before the codec, because ParseChannel fills in records that must already exist.
  ForEachVideoInput(element, [&](XmlElement input, uint32_t number) { ParseInput(input, number); });

  const XmlElement codec = element.Child("Codec");
  // The inputs above were made with the earlier value. ParseChannel writes this one to the cameras
  // that have a channel here; without the attribute the earlier value stays.
  if (const auto deblock = codec.Int("Deblock")) deblock_ = *deblock != 0;
  // Anything but "PAL", a missing standard included, counts as 30 frames.
  const double fullRate = element.Text("Standard") == "PAL" ? kPalRate : kNtscRate;
  ForEachEncoder(codec, [&](XmlElement encoder, int32_t encoderNumber, XmlElement sequenceElement) {
    const Sequence sequence(sequenceElement, fullRate);
    // Null for an encoder without a sequence, whose channels then keep their own input and frame
    // rate.
    const Sequence* dealer = sequenceElement ? &sequence : nullptr;
    ForEachChannel(encoder, encoderNumber, sequenceElement, [&](XmlElement channel, int32_t number, uint32_t input) {
      ParseChannel(channel, encoderNumber, number, dealer ? dealer->InputOf(number) : input, dealer);
    });
    ForEachAudioChannel(encoder, encoderNumber,
                        [&](XmlElement channel, uint32_t input) { ParseAudioChannel(channel, input); });
  });
}

void CameraConfigParser::ParseInput(XmlElement input, uint32_t number) {
  constexpr uint32_t kMaskBits = 32;
  const SourceId id = owner_.Camera(number);
  // Add puts a blank record in place of an old one, so an input that the document repeats loses
  // what its channels had set until a channel names it again.
  CameraRecord& camera = cameras_.Add(id);
  camera.name = input.Text("Name");
  camera.context = owner_.context;
  camera.pluginId = owner_.pluginId;
  camera.deviceNumber = owner_.deviceNumber;
  camera.input = static_cast<int32_t>(number);
  camera.deblock = deblock_;
  if (const XmlElement osd = input.Child("OSD")) ReadOsd(osd, camera.osd);

  camera.ptz.inContext = contextPtz_;
  // One bit for each input, repeating after 32: with a mask of 5, inputs 0 and 2 have PTZ, and so
  // does input 32. The shift count must stay below 32.
  camera.ptz.enabled = ptzEnabled_ != 0 && (ptzSupported_ >> number % kMaskBits & 1) != 0;
  // A repeated input may have lost its PTZ, and must not keep the presets noted for it earlier.
  presetsToRead_.erase(id);
  if (const auto presets = presetsByInput_.find(number); camera.ptz.enabled && presets != presetsByInput_.end()) {
    presetsToRead_[id] = presets->second;
  }

  cameras_.MapStream(id.value, id);
  // Listeners run before the codec is read: the record has its name and PTZ state, but neither
  // stream nor size nor presets yet.
  for (DeviceListener* listener : listeners_) listener->OnVideoInput(input, id, device_);
}

void CameraConfigParser::ParseChannel(XmlElement channel, int32_t encoder, int32_t number, uint32_t input,
                                      const Sequence* sequence) {
  const auto standard = channel.Int("Standard");
  const auto width = channel.Int("Width");
  const auto height = channel.Int("Height");
  const auto stream = ReadStreamNumber(channel, "ID");
  const auto frameRate = channel.Real("Framerate");
  const auto quality = channel.Int("Quality");
  const auto cropped = IsCropped(channel.Child("Crop"));
  // All or nothing: a channel with one value missing or malformed changes no camera and maps no
  // stream.
  if (!standard || !width || !height || !stream || !frameRate || !quality || !cropped || input == kNoInput) return;

  const SourceId id = owner_.Camera(input);
  const uint32_t streamId = *stream;
  // Mapped before the lookup, so the stream leads to its source id even when no camera record has
  // that id.
  cameras_.MapStream(streamId, id);
  CameraRecord* camera = cameras_.Find(id);
  if (!camera) return;
  camera->encoder = encoder;
  camera->channel = number;
  camera->standard = *standard;
  camera->width = *width;
  camera->height = *height;
  camera->streamId = streamId;
  // The channel's own rate gives way to the sequence's, though the attribute must be there to get
  // this far.
  camera->frameRate = UsableRate(sequence ? sequence->frameRate : *frameRate);
  camera->quality = *quality;
  camera->deviceEnabled = device_.enabled;
  camera->cropped = *cropped;
  camera->deblock = deblock_;
}

void CameraConfigParser::ParseAudioChannel(XmlElement channel, uint32_t input) {
  // Makes the entry if there is none. A repeated channel updates the same record, and attributes
  // that it lacks keep their values.
  AudioInputRecord& record = device_.audioInputs[input];
  ReadAttribute(channel, "Enabled", record.enabled);
  // The codec byte holds the server's number plus kFirstCodec: a number past it would stand for another codec.
  if (const auto standard = BoundedAttribute(channel, "Standard", 0, 0xFF - AudioInputRecord::kFirstCodec)) {
    record.codec = static_cast<uint8_t>(*standard + AudioInputRecord::kFirstCodec);
  }
  ReadAttribute(channel, "SampleRate", record.sampleRate);
  ReadAttribute(channel, "BitRate", record.bitRate);
  ReadAttribute(channel, "BufSizeSamples", record.bufferSamples);
  ReadAttribute(channel, "ID", record.streamId);
  cameras_.MapStream(record.streamId, owner_.Audio(input));
}

// Inputs and audio channels are looked up by input number, video channels by encoder and channel.
// What the configuration did not make raises no event.
void ParseCameraStatus(XmlElement element, const InputOwner& owner, const IpDeviceRecord& device,
                       const Cameras& cameras, const EventSink& events) {
  ForEachVideoInput(element, [&](XmlElement input, uint32_t number) {
    if (cameras.Find(owner.Camera(number))) ReportInput(input, owner.Camera(number), events);
  });
  ForEachEncoder(element.Child("Codec"), [&](XmlElement encoder, int32_t encoderNumber, XmlElement sequence) {
    ForEachChannel(encoder, encoderNumber, sequence, [&](XmlElement channel, int32_t number, uint32_t /*input*/) {
      // The input is of no use here, as it is kNoInput under a sequence. FindOnChannel relies on
      // the index that Cameras::CollectCameraIds builds, so that must have run since the last
      // configuration.
      const auto camera =
          cameras.FindOnChannel({owner.pluginId, owner.deviceNumber, owner.context, encoderNumber, number});
      if (camera) ReportConnection(channel, *camera, events);
    });
    ForEachAudioChannel(encoder, encoderNumber, [&](XmlElement channel, uint32_t input) {
      if (device.audioInputs.contains(input)) ReportConnection(channel, owner.Audio(input), events);
    });
  });
}

}  // namespace hx
