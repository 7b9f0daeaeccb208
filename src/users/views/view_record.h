#pragma once

#include <hxapi/views.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/ptz/digital_ptz_settings.h"
#include "core/source_id.h"
#include "users/views/layout.h"

namespace hx {

/// What one pane of a view shows.
struct ViewItem {
  /// A camera, a camera group, or 0: an event monitor, a text-only pane or a group that the tree lacks.
  SourceId source;
  /// The port whose point-of-sale text the pane shows; 0 for none.
  SourceId serialSource;
  /// The camera's stored digital PTZ; its sub-mode is unknown unless the view gave it.
  DigitalPTZPreset digitalPTZ;
};

struct ViewRecord {
  /// With the folders before it, each followed by a newline.
  std::string name;
  std::string description;
  int32_t index = -1;
  /// The panes that the view states; -1 when it states none.
  int32_t paneCount = -1;
  /// By pane position.
  std::map<int32_t, ViewItem> items;
  /// The view's own grid; empty when it has none.
  Layout grid;
  /// The view's audio input, or 0.
  SourceId audio;

  /// The number of panes, by the grid when there is one.
  int32_t panes() const { return grid.slots().empty() ? paneCount : static_cast<int32_t>(grid.slots().size()); }
};

/// One step of a tour, where its host structure can point.
struct TourStop {
  std::string view;
  HXAPI_TourStepInfo step;
};

struct TourRecord {
  std::string name;
  std::string description;
  int32_t index = -1;
  /// Each stop stays at its address, and so do the texts of the record once the list is complete.
  std::vector<std::unique_ptr<TourStop>> stops;
  /// One for each stop, in the same order.
  std::vector<const HXAPI_TourStepInfo*> steps;
};

}  // namespace hx
