#pragma once

#include "connection/request_sender.h"
#include "control/ptz/digital_ptz_cameras.h"
#include "core/rights.h"

namespace hx {

enum class PtzAxis { kPan, kTilt, kZoom, kFocus, kIris };

/// The commands that move no axis. Each takes a preset's number, or the host's own value.
enum class PtzOpcode : uint32_t { kStorePreset = 58, kClearPreset = 59, kGotoPreset = 60, kArbitrary = 64 };

/// Steers cameras: mechanical ones by request, digital-PTZ cameras on the spot.
class PtzCommands {
 public:
  /// All four must outlive this object.
  PtzCommands(Cameras& cameras, DigitalPTZCameras& digitalPtzCameras, const Rights& rights, RequestSender& requests)
      : cameras_(cameras), digitalPtzCameras_(digitalPtzCameras), rights_(rights), requests_(requests) {}

  // These two tell whether the command was queued or, for a digital-PTZ camera, carried out.

  /// `direction` is -1, +1 or 0 to stop.
  bool Move(SourceId id, PtzAxis axis, int32_t direction);
  /// `percent` is at most 100. The speed holds for later moves, even when the command is refused.
  bool SetSpeed(SourceId id, PtzAxis axis, uint32_t percent);

  /// 1 when queued, 0 when not, -1 when no camera has exactly this id.
  int32_t PTZArbCmd(SourceId id, uint32_t value);

  bool MaySteer() const { return rights_.Allows(HXAPI_PRIVILEGE_PTZ); }
  /// For the camera with exactly this id. Returns whether the request was queued.
  bool SendPTZCommand(SourceId id, PtzOpcode opcode, uint32_t parameter);

 private:
  Cameras& cameras_;
  DigitalPTZCameras& digitalPtzCameras_;
  const Rights& rights_;
  RequestSender& requests_;
};

}  // namespace hx
