#pragma once

#include "connection/request_sender.h"
#include "control/ptz/digital_ptz_settings.h"
#include "model/devices/camera_record.h"

// The requests that replace a camera's presets on the server. Each returns whether it was queued.

namespace hx {

bool SendPTZConfig(RequestSender& requests, const CameraRecord& camera);

/// `view` is the holder of the digital-PTZ camera that made the change. Its mode and lens are sent along.
bool SendPTZConfig(RequestSender& requests, const CameraRecord& camera, const CameraDigitalPtz& settings,
                   const DigitalPTZHolder& view);

}  // namespace hx
