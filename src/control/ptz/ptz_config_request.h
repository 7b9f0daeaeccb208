#pragma once

#include <map>

#include "connection/request_sender.h"
#include "control/ptz/digital_ptz_settings.h"
#include "model/devices/camera_record.h"

// The requests that replace a camera's presets on the server. Each returns whether it was queued.

namespace hx {

/// Sends `presets` as the mechanical camera's list. Presets that the server sent go back over its elements, and those
/// that it sent but the list lacks (without a name or a number) go along as they came.
bool SendPTZConfig(RequestSender& requests, const CameraRecord& camera, const std::map<int32_t, PtzPreset>& presets);

/// Sends `presets` as the list of the camera's digital-PTZ cameras, whose `settings` they replace. `view` is the holder
/// of the digital-PTZ camera that made the change. Its mode and lens are sent along.
bool SendPTZConfig(RequestSender& requests, const CameraRecord& camera, const CameraDigitalPtz& settings,
                   const std::map<int32_t, DigitalPTZPreset>& presets, const DigitalPTZHolder& view);

}  // namespace hx
