#pragma once

#include <string_view>

#include "core/modules.h"
#include "core/xml.h"
#include "model/devices/cameras.h"
#include "model/devices/devices.h"
#include "users/groups/camera_groups.h"
#include "users/views/view_record.h"

namespace hx {

/// Reads `View` elements, of the server's tables and of views that other clients push. A pane names a camera, an audio
/// input or a group that must be in the mirror; what is not there is left out.
class ViewReader {
 public:
  /// All four must outlive the reader.
  ViewReader(const hxPlugin& modules, const Cameras& cameras, const Devices& devices, const CameraGroups& groups)
      : modules_(modules), cameras_(cameras), devices_(devices), groups_(groups) {}

  /// The view's name, after `path`, its description, order and pane count.
  static ViewRecord ReadViewHeader(std::string_view path, XmlElement element);

  /// Adds the view's panes, audio input and grid. A pane that the element gives twice takes the later one.
  void ReadViewXml(XmlElement element, ViewRecord& view) const;

 private:
  void ReadCameras(XmlElement element, ViewRecord& view) const;
  void ReadInputs(XmlElement owner, uint32_t base, ViewRecord& view) const;
  void ReadPanes(XmlElement element, ViewRecord& view) const;

  const hxPlugin& modules_;
  const Cameras& cameras_;
  const Devices& devices_;
  const CameraGroups& groups_;
};

}  // namespace hx
