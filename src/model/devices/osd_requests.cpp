#include "model/devices/osd_requests.h"

#include "core/text.h"
#include "model/colors.h"
#include "model/devices/cameras.h"
#include "model/sources/source_lists.h"

namespace hx {

int32_t OsdRequests::SetCameraOSDInfo(SourceId camera, const HXAPI_CameraOSDInfo& info) {
  const SourceId stream = cameras_.GetSourceIdForStream(camera.value);
  const SourceId source = stream.value != 0 ? stream : camera;
  const CameraRecord* record = GetPluginKind(source, modules_) == SourceKind::kVideo ? cameras_.Find(source) : nullptr;
  if (!record) return HXAPI_FAILED;

  const Request request = requests_.BuildRequestEnvelope();
  const XmlNode osd = XmlAppendChild(AddSourceElement(source, request.body, modules_), "OSD");
  for (const auto& [attribute, flag] : kOsdFlagAttributes) osd.Set(attribute, (info.flags & flag) != 0);
  osd.Set("Position", info.position);
  // A colour that the host kept goes back as the server wrote it, or not at all where it wrote none.
  if (info.color != record->osd.color) {
    osd.Set("Color", ColorNameFromValue(info.color));
  } else if (record->osd.colorName) {
    osd.Set("Color", *record->osd.colorName);
  }
  // A face that the host did not read, with no buffer for it, stays the server's.
  osd.Set("FontFamily", info.fontFamily)
      .Set("FontFace", info.fontFace ? std::string_view(info.fontFace) : std::string_view(record->osd.fontFace))
      .Set("FontSize", static_cast<uint32_t>(info.fontSize))
      .Set("FontStyle", info.fontStyle)
      .Set("FontWeight", info.fontWeight);
  return requests_.SendRequest(packet::kConfigChange, request, "camera osd") ? HXAPI_OK : HXAPI_FAILED;
}

}  // namespace hx
