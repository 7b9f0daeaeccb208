#pragma once

#include <map>
#include <memory>

#include "control/ptz/digital_ptz_settings.h"
#include "decode/ptz/normal_digital_ptz.h"
#include "model/devices/cameras.h"
#include "model/sources/source_ids.h"

namespace hx {

/// A view of a camera that the host pans, tilts and zooms by itself. Directions are the host's: tilt +1 is up.
class DigitalPTZCamera {
 public:
  /// The object to draw with or, `forMoves`, the one to move. They differ for a dewarped view that is moved by a
  /// rectangle: a plain crop lies on top of that.
  CDigitalPTZ& GetDigitalPTZ(bool forMoves);

  /// The object to move, when that is a crop.
  NormalDigitalPTZ* GetCrop() { return dynamic_cast<NormalDigitalPTZ*>(&GetDigitalPTZ(true)); }

  bool UsesSourceRect() const { return holder_->CheckSetting(holder_->GetSetting()); }

  /// One step at the axis' speed. Any direction but -1 and +1 is a stop.
  void Pan(int32_t direction);
  void Tilt(int32_t direction);
  void Zoom(int32_t direction);
  /// 0, or the HXAPI_DIGITAL_PTZ_CANNOT_* of the first move that is not possible.
  int32_t CanMove(int32_t pan, int32_t tilt, int32_t zoom);

  /// Takes on the preset's rectangle or its angles, whichever the present sub-mode is moved by.
  void MoveTo(const DigitalPTZPreset& preset);
  /// Stores the sub-mode and the position. The name stays.
  void StorePosition(DigitalPTZPreset& preset);

  DigitalPTZHolder& holder() { return holder_; }
  PtzSpeeds& speeds() { return speeds_; }

 private:
  DigitalPTZHolder holder_;
  std::unique_ptr<NormalDigitalPTZ> crop_;
  PtzSpeeds speeds_;
};

/// The digital-PTZ cameras of a handle. Each is an alias of its source camera in the camera table.
class DigitalPTZCameras {
 public:
  /// Both must outlive this object.
  DigitalPTZCameras(Cameras& cameras, const DigitalPTZSettings& settings) : cameras_(cameras), settings_(settings) {}

  /// The HXAPI_DIGITAL_PTZ_* types that the camera with exactly this id offers.
  uint32_t GetDigitalPTZTypes(SourceId camera) const;

  /// Returns the id of a new view of the whole of `camera`; 0 when the camera does not offer the type.
  SourceId CreateDigitalPTZCamera(SourceId camera, uint32_t type);
  bool DeleteDigitalPTZCamera(SourceId id);

  /// Null for any other id. The host may delete it from any event.
  DigitalPTZCamera* Find(SourceId id);
  /// The lowest id among the views of `camera`.
  std::optional<SourceId> FirstOf(SourceId camera) const;
  /// 0 for any other id.
  SourceId GetDigitalPTZSourceCamera(SourceId id) const;

 private:
  SourceId NewDigitalPTZCameraId();

  Cameras& cameras_;
  const DigitalPTZSettings& settings_;
  SourceIdGenerator ids_;
  std::map<SourceId, DigitalPTZCamera> records_;
};

}  // namespace hx
