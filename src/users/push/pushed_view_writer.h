#pragma once

#include <cstdint>
#include <span>

#include "control/ptz/digital_ptz_cameras.h"
#include "core/modules.h"
#include "users/groups/camera_groups.h"
#include "users/views/layout_grid.h"

namespace hx {

/// Writes the `View` of a pushed live view: one pane for each source, in the order given, and the view's audio input.
class PushedViewWriter {
 public:
  /// All four must outlive the writer.
  PushedViewWriter(const hxPlugin& modules, const Cameras& cameras, DigitalPTZCameras& digitalPtzCameras,
                   const CameraGroups& groups)
      : modules_(modules), cameras_(cameras), digitalPtzCameras_(digitalPtzCameras), groups_(groups) {}

  /// Appends the view to `message`. Without `layout` its panes lie in the standard layout for their number.
  void Write(XmlNode message, std::span<const uint32_t> sources, const CustomLayoutRecord* layout);

 private:
  /// Writes one source, and tells whether it takes a pane.
  bool WriteSource(XmlNode view, SourceId id, uint32_t position);
  void WriteDigitalPtz(XmlNode input, DigitalPTZCamera& camera);

  const hxPlugin& modules_;
  const Cameras& cameras_;
  DigitalPTZCameras& digitalPtzCameras_;
  const CameraGroups& groups_;
};

}  // namespace hx
