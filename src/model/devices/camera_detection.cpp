/*
 * Asks the server to scan for IP cameras and hands what it reports to the host as events.
 * DetectIPCameras sends the request and returns at once with a result code; the findings arrive
 * through ParseDetection, which splits a section into a list of network adapters and a list of
 * cameras with the same detection time. The lists point into the section and into local
 * containers, so nothing of them outlasts the parse. The one value kept between calls is
 * supportsIncremental_, from the configuration.
 */
#include "model/devices/camera_detection.h"

#include <hxapi/devices.h>

#include <algorithm>
#include <deque>

#include "platform/clock.h"

namespace hx {
namespace {

/// Makers whose plug-in has another name than the one that a scan reports.
constexpr std::pair<std::string_view, const char*> kMakerNames[] = {{"Axis", "AXIS VAPIX"},
                                                                    {"Arecont", "Arecont Vision"}};

// The result is the view's data() used as a C string, so the text must end in a null and live as
// long as the list that points to it. An element `Axis` without an "oem" gives "AXIS VAPIX"; a
// maker outside the table passes unchanged.
const char* MakerOf(XmlElement camera) {
  const std::string_view maker = camera.Text("oem").empty() ? camera.Name() : camera.Text("oem");
  for (const auto& [reported, name] : kMakerNames) {
    if (maker == reported) return name;
  }
  return maker.data();
}

}  // namespace

void CameraDetection::ParseDetection(DocumentKind kind, XmlElement section) {
  if (kind == DocumentKind::kConfig) {
    supportsIncremental_ = IntAttributeOrZero(section, "SupportsIncremental");
  } else if (section.Int("ID")) {
    // The condition asks whether an ID is there, not whether it is nonzero: "0" gets here too. A
    // missing time goes out as 0.
    const int64_t detectedAt = TimeAttribute(section, "DetectedAt").value_or(0);
    ReportAdapters(section, detectedAt);
    ReportCameras(section, detectedAt);
  }
}

int32_t CameraDetection::DetectIPCameras(bool alarm) {
  if (!rights_.MayConfigure()) return HXAPI_DETECTION_NO_RIGHTS;
  // HXAPI_OK tells that the request went out, not that a camera was found.
  return requests_.SendRequest(packet::kImmediateAction, BuildIPCamDetectRequest(alarm), "rescan") ? HXAPI_OK
                                                                                                   : HXAPI_FAILED;
}

Request CameraDetection::BuildIPCamDetectRequest(bool alarm) const {
  Request request = requests_.BuildRequestEnvelope("IPCamDetect", kCameraDetectionModule);
  XmlAppendChild(request.body, "Rescan")
      .Set("Time", static_cast<int32_t>(UtcSeconds()))
      .Set("Milliseconds", 0)
      .Set("Timeout", 0)
      .Set("Action", 0)
      .Set("Alarm", alarm);
  return request;
}

void CameraDetection::ReportAdapters(XmlElement section, int64_t detectedAt) const {
  std::deque<std::string> macs;  // Its texts stay in place as it grows.
  std::vector<HXAPI_DetectionAdapter> adapters;
  for (const XmlElement status : section.Children("Status")) {
    for (const XmlElement adapter : status.Children("Adapter")) {
      const auto last = adapter.Int("Last");
      // An adapter that lacks one of the three is left out of the list, and the others still go
      // out.
      if (!last || !adapter.Has("Address") || adapter.Text("MAC").empty()) continue;
      std::string& mac = macs.emplace_back(adapter.Text("MAC"));
      std::replace(mac.begin(), mac.end(), '-', ':');
      adapters.push_back({adapter.Find("Address"), mac.c_str(), *last});
    }
  }
  if (adapters.empty()) return;
  events_.NotifyRecord(HXAPI_EVENT_DETECTION_ADAPTERS, 1,
                       HXAPI_DetectionAdapterList{adapters.data(), static_cast<uint32_t>(adapters.size()), detectedAt});
}

void CameraDetection::ReportCameras(XmlElement section, int64_t detectedAt) const {
  std::vector<HXAPI_DetectedCamera> cameras;
  for (const XmlElement camera : section.Children()) {
    if (camera.Name() == "Status") continue;
    cameras.push_back({.name = camera.Find("name"),
                       .mac = camera.Find("mac"),
                       .ip = camera.Find("ip"),
                       .model = camera.Find("model"),
                       .firmware = camera.Find("firmware"),
                       .maker = MakerOf(camera),
                       .adapter = camera.Text("adapter").empty() ? "0.0.0.0" : camera.Find("adapter"),
                       .addressable = IntAttributeOrZero(camera, "Addressable") != 0});
  }
  // Unlike the adapters, an empty camera list is still reported, as a null pointer with a count of
  // 0.
  events_.NotifyRecord(HXAPI_EVENT_DETECTED_CAMERAS, section.Int("Last").value_or(1),
                       HXAPI_DetectedCameraList{cameras.empty() ? nullptr : cameras.data(),
                                                static_cast<uint32_t>(cameras.size()), detectedAt});
}

}  // namespace hx
