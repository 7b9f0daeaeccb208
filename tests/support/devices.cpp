#include "support/devices.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace hx::test {
namespace {

/// The sections for so many inputs. `write` continues the start tag of the device whose first input it is given.
std::string Sections(size_t inputs, const std::function<void(std::ostream&, uint32_t first)>& write) {
  constexpr uint32_t kInputsPerModule = kDevicesPerModule * kInputsPerDevice;
  if (inputs > kMaxCameras) throw std::runtime_error("too many inputs");
  std::ostringstream xml;
  for (uint32_t start = 0; start < inputs; start += kInputsPerModule) {
    xml << "<Devices ID='" << (start == 0 ? kCameraModule : kEncoderModule) << "' Description='"
        << (start == 0 ? "Halvix IP" : "Halvix Encoder") << "' DefaultPort='80' DefaultUsername='admin'>";
    for (uint32_t first = start; first < std::min<size_t>(inputs, start + kInputsPerModule);
         first += kInputsPerDevice) {
      xml << "<Device Number='" << (DeviceOfInput(first) >> 8 & 0xFF) << "'";
      write(xml, first);
      xml << "</Device>";
    }
    xml << "</Devices>";
  }
  return xml.str();
}

/// Calls `visit(index, number)` for those of `count` inputs that lie on the device.
void ForInputs(uint32_t first, size_t count, const std::function<void(uint32_t, uint32_t)>& visit) {
  for (uint32_t i = first; i < std::min<size_t>(count, first + kInputsPerDevice); ++i) visit(i, i - first);
}

std::string NameOf(const std::string& given, const char* kind, uint32_t index) {
  return given.empty() ? kind + std::to_string(index + 1) : EscapeXml(given);
}

}  // namespace

std::string DevicesSection(const std::vector<CameraSpec>& cameras, const std::vector<AudioSpec>& audio) {
  return Sections(std::max(cameras.size(), audio.size()), [&](std::ostream& xml, uint32_t first) {
    const uint32_t device = first / kInputsPerDevice;
    xml << " Enabled='1' Name='HX-16E' Firmware='4.2.0' Standard='PAL' Serial='00:40:7f:00:00:" << std::hex
        << device / 16 << device % 16 << std::dec << "' ipAddress='10.0." << device
        << ".10' Port='80' username='admin' password='secret' Temperature='70' Fan='1'>";

    uint32_t ptz = 0;
    xml << "<Video>";
    ForInputs(first, cameras.size(), [&](uint32_t i, uint32_t number) {
      ptz |= uint32_t{cameras[i].ptz} << number;
      xml << "<Input Number='" << number << "' Name='" << NameOf(cameras[i].name, "Camera ", i) << "'>"
          << "<OSD Name='1' Time='1' Timezone='0' Date='1' Position='1' Color='WHITE' FontFamily='74' FontFace='Sans'"
          << " FontSize='10' FontStyle='90' FontWeight='90'/>" << cameras[i].children << "</Input>";
    });
    xml << "</Video><PTZ Enabled='" << (ptz != 0) << "' Supported='" << ptz << "'/><Audio>";
    ForInputs(first, audio.size(), [&](uint32_t i, uint32_t number) {
      xml << "<Input Number='" << number << "' Name='" << NameOf(audio[i].name, "Microphone ", i) << "' Output='"
          << audio[i].output << "'/>";
    });

    xml << "</Audio><Codec Deblock='" << (first < cameras.size() && cameras[first].deblock) << "'><Encoder Number='0'>";
    ForInputs(first, cameras.size(), [&](uint32_t i, uint32_t number) {
      xml << "<Channel Number='" << number << "' Enabled='1' ID='" << CameraStream(i) << "' Standard='"
          << cameras[i].codec << "' Width='" << cameras[i].width << "' Height='" << cameras[i].height << "' Framerate='"
          << cameras[i].frameRate << "' Quality='5'/>";
    });
    ForInputs(first, audio.size(), [&](uint32_t i, uint32_t number) {
      xml << "<AudioChannel Number='" << number << "' Enabled='1' ID='" << AudioStream(i) << "' Standard='"
          << audio[i].codec << "' SampleRate='" << audio[i].sampleRate << "' BitRate='" << audio[i].bitRate
          << "' BufSizeSamples='" << audio[i].bufferSamples << "'/>";
    });
    xml << "</Encoder></Codec>";
  });
}

std::string DevicesSection(uint32_t count, const CameraSpec& camera, const std::vector<AudioSpec>& audio) {
  return DevicesSection(std::vector(count, camera), audio);
}

std::string DevicesStatus(uint32_t cameras) {
  constexpr const char* kTime = " Time='1700000000' Milliseconds='250'";
  return Sections(cameras, [&](std::ostream& xml, uint32_t first) {
    xml << kTime << " Connected='1'><Video>";
    ForInputs(first, cameras, [&](uint32_t, uint32_t number) {
      xml << "<Input Number='" << number << "'" << kTime << " Loss='0' Motion='0'/>";
    });
    xml << "</Video><Codec><Encoder Number='0'>";
    ForInputs(first, cameras, [&](uint32_t, uint32_t number) {
      xml << "<Channel Number='" << number << "'" << kTime << " Connected='1' Status='0'/>";
    });
    xml << "</Encoder></Codec>";
  });
}

}  // namespace hx::test
