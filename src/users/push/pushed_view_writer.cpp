#include "users/push/pushed_view_writer.h"

#include <algorithm>
#include <limits>

#include "model/sources/source_lists.h"

namespace hx {
namespace {

/// The number of panes that `count` sources need, without a custom layout.
int32_t StandardPanesFor(int64_t count) {
  return StandardPaneCount(static_cast<int32_t>(std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max())));
}

}  // namespace

void PushedViewWriter::Write(XmlNode message, std::span<const uint32_t> sources, const CustomLayoutRecord* layout) {
  const XmlNode view =
      XmlAppendChild(message, "View").Set("Name", "Remote View").Set("Index", 0).Set("Description", "");
  const auto panes = layout ? static_cast<uint32_t>(layout->grid.slots().size())
                            : static_cast<uint32_t>(StandardPanesFor(static_cast<int64_t>(sources.size())));
  view.Set("Layout", panes);
  const XmlNode grid = XmlAppendChild(view, "Layout");
  if (layout) WriteLayoutGrid(*layout, grid);

  uint32_t position = 0;
  int64_t audioInputs = 0;
  for (const uint32_t id : sources) {
    if (WriteSource(view, SourceId{id}, position)) {
      ++position;
    } else {
      ++audioInputs;
    }
  }
  // An audio input takes no pane, and leaves one pane fewer to lay out.
  if (!layout && audioInputs > 0) {
    view.Set("Layout", StandardPanesFor(static_cast<int64_t>(sources.size()) - audioInputs));
  }
}

bool PushedViewWriter::WriteSource(XmlNode view, SourceId id, uint32_t position) {
  if (id.value == 0) return true;
  const SourceKind kind = GetPluginKind(id, modules_);
  if (kind == SourceKind::kGroup) {
    // A view holds one group, a map: a later one takes its place.
    const CameraGroup* group = groups_.GetGroupEntry(id.value);
    if (!group || !group->hasMap) return true;
    const auto module = static_cast<int32_t>(modules_.GetPluginId(kGroupsModule));
    XmlGetOrCreateChild(XmlFindOrCreateChildByInt(view, "Groups", "ID", module), "Group")
        .Set("Name", group->name)
        .Set("Position", position);
    return true;
  }
  if (kind == SourceKind::kSerialPort) {
    // In the form that views name their text panes in, a port of its own for each pane.
    const auto module = static_cast<int32_t>(modules_.GetPluginId(kSerialModule));
    const XmlNode input = XmlGetOrCreateChild(XmlFindOrCreateChildByInt(view, "Serial", "ID", module), "Input");
    XmlAppendChild(input, "Device").Set("ID", id.deviceNumber()).Set("Position", position);
    return true;
  }
  if (kind == SourceKind::kVideo && !cameras_.FindCamera(id)) return true;

  // A digital-PTZ camera goes as its source camera, with where it looks.
  DigitalPTZCamera* digital = digitalPtzCameras_.Find(id);
  const SourceId written = digital ? cameras_.Resolve(id) : id;
  const XmlNode input = AddSourceElement(written, view, modules_, true);
  switch (kind) {
    case SourceKind::kVideo:
      input.Set("AutoContext", written.context());
      if (digital) WriteDigitalPtz(input, *digital);
      input.Set("Position", position);
      return true;
    case SourceKind::kAudio: return false;
    default: return true;
  }
}

void PushedViewWriter::WriteDigitalPtz(XmlNode input, DigitalPTZCamera& camera) {
  const CDigitalPTZ& drawn = camera.GetDigitalPTZ(false);
  const int32_t subMode = drawn.GetSetting();
  const XmlNode digPtz = XmlAppendChild(input, "DigPTZ").Set("SubMode", subMode);
  if (subMode == 1) {
    const PanTiltZoom angles = drawn.GetPanTiltZoom();
    digPtz.Set("Pan", double{angles.pan}).Set("Tilt", double{angles.tilt}).Set("Zoom", double{angles.zoom});
  } else {
    const Rect rect = camera.GetDigitalPTZ(true).GetSourceRect();
    digPtz.Set("Left", rect.x).Set("Top", rect.y).Set("Width", rect.width).Set("Height", rect.height);
  }
}

}  // namespace hx
