#include "model/devices/device_record.h"

#include "core/copy_out.h"
#include "core/text.h"

namespace hx {

bool AudioInputRecord::CopyOut(HXAPI_AudioInfo& info) const {
  if (info.size != sizeof info) return false;
  CopyTextCutAndMeasure(name, info.name, info.nameSize);
  info.flags = HXAPI_AUDIO_INPUT | (enabled ? HXAPI_AUDIO_ENABLED : 0) | (output ? HXAPI_AUDIO_OUTPUT : 0);
  info.format = codec == 0 ? HXAPI_AUDIO_FORMAT_NONE : codec - kFirstCodec;
  info.sampleRate = sampleRate;
  info.bitRate = bitRate;
  info.bufferSamples = bufferSamples;
  return true;
}

bool DeviceConnection::CopyCredentials(char* userOut, uint32_t* userSize, char* passwordOut,
                                       uint32_t* passwordSize) const {
  if (address.empty()) return false;
  const bool userCopied = CopyTextOrMeasure(username, userOut, userSize);
  return CopyTextOrMeasure(password.text(), passwordOut, passwordSize) && userCopied;
}

std::string_view IpDeviceRecord::VideoOutputName(SourceId output) const {
  const auto found = videoOutputs.find(output);
  return found == videoOutputs.end() ? std::string_view("") : found->second;
}

std::string CanonicalSerialText(std::string_view serial) {
  constexpr size_t kMacDigits = 12;
  std::string text = ToUpper(serial);
  std::replace(text.begin(), text.end(), ':', '-');
  if (text.size() == kMacDigits) {
    for (size_t at = kMacDigits - 2; at > 0; at -= 2) text.insert(at, 1, '-');
  }
  return text;
}

}  // namespace hx
