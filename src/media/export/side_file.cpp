/*
 * Builds the XML that tells a player how to show an export: a captioned channel per source, then a
 * view that places the channels in panes. A source's index in `sources` ties the two together,
 * being both its channel number and its pane.
 */
#include "media/export/side_file.h"

#include "control/ptz/digital_ptz_settings.h"
#include "model/devices/cameras.h"
#include "model/server/server_time.h"

namespace hx {
namespace {

/// The panes of the smallest standard layout that holds `count` sources. Beyond the largest, one pane.
int32_t LayoutSize(size_t count) {
  // Kept in ascending order, since the first match wins: 2 sources pass {1, 1} and get 4 panes.
  constexpr std::pair<size_t, int32_t> kLayouts[] = {{1, 1}, {3, 4}, {8, 9}, {16, 16}, {25, 25}, {36, 36}};
  for (const auto& [most, panes] : kLayouts) {
    if (count <= most) return panes;
  }
  return 1;
}

// The zone offset is written with its sign reversed, and widened first so that the negation is
// done in 64 bits.
void WriteCaption(XmlNode osd, const OnScreenDisplay& display, const ServerTime& time) {
  const auto flag = [&](uint32_t bit) { return (display.flags & bit) != 0; };
  osd.Set("Name", flag(HXAPI_OSD_NAME))
      .Set("Time", flag(HXAPI_OSD_TIME))
      .Set("Timezone", flag(HXAPI_OSD_TIME_ZONE))
      .Set("Date", flag(HXAPI_OSD_DATE))
      .Set("GMTOffset", -int64_t{time.zoneOffset()})
      .Set("ObservesDST", time.daylightSaving())
      .Set("Position", display.position)
      .Set("Color", ColorNameFromValue(display.color))
      .Set("FontFamily", display.fontFamily)
      .Set("FontFace", display.fontFace)
      .Set("FontSize", static_cast<uint32_t>(display.fontSize))
      .Set("FontStyle", display.fontStyle)
      .Set("FontWeight", display.fontWeight);
}

}  // namespace

XmlDocument BuildExportSideFile(Request envelope, std::span<const SourceId> sources, const SideFileModel& model) {
  const XmlNode root = envelope.document.root();
  const XmlNode channels = XmlAppendChild(root, "Channels")
                               .Set("ShowSunkenBorder", 1)
                               .Set("ShowRecStatusBorder", 1)
                               .Set("PanelSizeRatio", 0)
                               .Set("DeblockingMode", 0)
                               .Set("ServerTime", 1);
  // Stands in for a source without a camera record, which thus keeps its channel: the view counts
  // on one for each index.
  const CameraRecord noCamera;
  for (size_t i = 0; i < sources.size(); ++i) {
    const CameraRecord* camera = model.cameras.FindCamera(sources[i]);
    if (!camera) camera = &noCamera;
    const XmlNode channel = XmlAppendChild(channels, "Channel").Set("Number", i).Set("Deblock", camera->deblock);
    if (const DigitalPTZHolder* holder = model.digitalPtz.FindHolder(sources[i])) WriteDewarpMode(*holder, channel);
    WriteCaption(XmlAppendChild(channel, "OSD"), camera->osd, model.time);
  }

  const XmlNode view = XmlAppendChild(root, "View");
  // Past 36 sources LayoutSize gives 1, so the count decides: 40 sources get 40 panes. With 2
  // sources, panes 2 and 3 stay empty, as channel -1.
  const int32_t panes = std::max(LayoutSize(sources.size()), static_cast<int32_t>(sources.size()));
  for (int32_t i = 0; i < panes; ++i) {
    const bool used = static_cast<size_t>(i) < sources.size();
    XmlAppendChild(view, "Position").Set("Number", i).Set("Channel", used ? i : -1);
  }
  return std::move(envelope.document);
}

}  // namespace hx
