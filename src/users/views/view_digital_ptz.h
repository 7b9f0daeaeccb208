#pragma once

#include "control/ptz/digital_ptz_cameras.h"
#include "users/views/views.h"

namespace hx {

/// The digital PTZ that a view stores for its camera panes, for the digital-PTZ cameras that a host opens on them.
class ViewDigitalPtz {
 public:
  /// All three must outlive this object.
  ViewDigitalPtz(const Views& views, const Cameras& cameras, DigitalPTZCameras& digitalPtzCameras)
      : views_(views), cameras_(cameras), digitalPtzCameras_(digitalPtzCameras) {}

  /// The HXAPI_DIGITAL_PTZ_* type that the pane's settings are for, 0 when it has none, or -1 when there is no pane.
  int32_t GetDigitalPTZTypeForView(const char* view, int32_t pane, uint32_t kind) const;
  /// Moves a digital-PTZ camera to the pane's settings. False when there are none, or no such camera.
  bool ApplyDigitalPTZSettingsForView(const char* view, int32_t pane, SourceId camera, uint32_t kind);

 private:
  const Views& views_;
  const Cameras& cameras_;
  DigitalPTZCameras& digitalPtzCameras_;
};

}  // namespace hx
