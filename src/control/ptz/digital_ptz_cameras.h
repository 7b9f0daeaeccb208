#pragma once

#include <map>
#include <memory>

#include "decode/ptz/digital_ptz_holder.h"
#include "decode/ptz/normal_digital_ptz.h"
#include "model/devices/cameras.h"
#include "model/sources/source_ids.h"

namespace hx {

/// A view of a camera that the host pans, tilts and zooms by itself.
class DigitalPTZCamera {
 public:
  /// The object to draw with or, `forMoves`, the one to move. They differ for a dewarped view that is moved by a
  /// rectangle: a plain crop lies on top of that.
  CDigitalPTZ& GetDigitalPTZ(bool forMoves);

  /// The object to move, when that is a crop.
  NormalDigitalPTZ* GetCrop() { return dynamic_cast<NormalDigitalPTZ*>(&GetDigitalPTZ(true)); }

  bool UsesSourceRect() const { return holder_->CheckSetting(holder_->GetSetting()); }

  DigitalPTZHolder& holder() { return holder_; }

 private:
  DigitalPTZHolder holder_;
  std::unique_ptr<NormalDigitalPTZ> crop_;
};

/// The digital-PTZ cameras of a handle. Each is an alias of its source camera in the camera table.
class DigitalPTZCameras {
 public:
  explicit DigitalPTZCameras(Cameras& cameras) : cameras_(cameras) {}

  /// Adds an enabled crop of the whole of `camera`, and returns its id; 0 when the next id is still in use.
  SourceId Add(SourceId camera);

  /// Null for any other id. The host may delete it from any event.
  DigitalPTZCamera* Find(SourceId id);

 private:
  Cameras& cameras_;
  SourceIdGenerator ids_;
  std::map<SourceId, DigitalPTZCamera> records_;
};

}  // namespace hx
