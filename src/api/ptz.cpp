#include <hxapi/ptz.h>
#include <hxapi/views.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

namespace {

int32_t Move(HXAPI_Handle handle, uint32_t camera, PtzAxis axis, int32_t direction) {
  return Call(handle, false, [&](Handle& h) { return h.data().ptzCommands.Move({camera}, axis, direction); });
}

int32_t SetSpeed(HXAPI_Handle handle, uint32_t camera, PtzAxis axis, uint32_t speed) {
  return Call(handle, false, [&](Handle& h) { return h.data().ptzCommands.SetSpeed({camera}, axis, speed); });
}

}  // namespace

int32_t HXAPI_PTZPan(HXAPI_Handle handle, uint32_t camera, int32_t direction) {
  return Move(handle, camera, PtzAxis::kPan, direction);
}

int32_t HXAPI_PTZTilt(HXAPI_Handle handle, uint32_t camera, int32_t direction) {
  return Move(handle, camera, PtzAxis::kTilt, direction);
}

int32_t HXAPI_PTZZoom(HXAPI_Handle handle, uint32_t camera, int32_t direction) {
  return Move(handle, camera, PtzAxis::kZoom, direction);
}

int32_t HXAPI_PTZFocus(HXAPI_Handle handle, uint32_t camera, int32_t direction) {
  return Move(handle, camera, PtzAxis::kFocus, direction);
}

int32_t HXAPI_PTZIris(HXAPI_Handle handle, uint32_t camera, int32_t direction) {
  return Move(handle, camera, PtzAxis::kIris, direction);
}

int32_t HXAPI_PTZSetPanSpeed(HXAPI_Handle handle, uint32_t camera, uint32_t speed) {
  return SetSpeed(handle, camera, PtzAxis::kPan, speed);
}

int32_t HXAPI_PTZSetTiltSpeed(HXAPI_Handle handle, uint32_t camera, uint32_t speed) {
  return SetSpeed(handle, camera, PtzAxis::kTilt, speed);
}

int32_t HXAPI_PTZSetZoomSpeed(HXAPI_Handle handle, uint32_t camera, uint32_t speed) {
  return SetSpeed(handle, camera, PtzAxis::kZoom, speed);
}

int32_t HXAPI_PTZSetFocusSpeed(HXAPI_Handle handle, uint32_t camera, uint32_t speed) {
  return SetSpeed(handle, camera, PtzAxis::kFocus, speed);
}

int32_t HXAPI_PTZSetIrisSpeed(HXAPI_Handle handle, uint32_t camera, uint32_t speed) {
  return SetSpeed(handle, camera, PtzAxis::kIris, speed);
}

int32_t HXAPI_PTZArbCmd(HXAPI_Handle handle, uint32_t camera, uint32_t command) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().ptzCommands.PTZArbCmd({camera}, command); });
}

int32_t HXAPI_NumPTZPresets(HXAPI_Handle handle, uint32_t camera) {
  return Call(handle, 0, [&](Handle& h) { return h.data().ptzPresets.NumPTZPresets({camera}); });
}

int32_t HXAPI_GetPTZPresetId(HXAPI_Handle handle, uint32_t camera, uint32_t index) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().ptzPresets.GetPTZPresetId({camera}, index); });
}

int32_t HXAPI_GetPTZPresetName(HXAPI_Handle handle, uint32_t camera, int32_t preset, char* buffer, uint32_t size) {
  return Try(handle, [&](Handle& h) { return h.data().ptzPresets.GetPTZPresetName({camera}, preset, buffer, size); });
}

int32_t HXAPI_PTZGotoPreset(HXAPI_Handle handle, uint32_t camera, int32_t preset) {
  return Call(handle, false, [&](Handle& h) { return h.data().ptzPresets.GotoPreset({camera}, preset); });
}

int32_t HXAPI_PTZSetPreset(HXAPI_Handle handle, uint32_t camera, int32_t preset) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().ptzPresets.SetPreset({camera}, preset); });
}

int32_t HXAPI_PTZCreatePresetById(HXAPI_Handle handle, uint32_t camera, int32_t preset, const char* name) {
  if (!name) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().ptzPresets.CreatePresetById({camera}, preset, name); });
}

int32_t HXAPI_PTZCreatePreset(HXAPI_Handle handle, uint32_t camera, const char* name) {
  if (!name) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().ptzPresets.CreatePreset({camera}, name); });
}

int32_t HXAPI_PTZRenamePreset(HXAPI_Handle handle, uint32_t camera, int32_t preset, const char* name) {
  if (!name) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().ptzPresets.RenamePreset({camera}, preset, name); });
}

int32_t HXAPI_PTZDeletePreset(HXAPI_Handle handle, uint32_t camera, int32_t preset) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().ptzPresets.DeletePreset({camera}, preset); });
}

uint32_t HXAPI_GetDigitalPTZTypes(HXAPI_Handle handle, uint32_t camera) {
  return Call(handle, 0, [&](Handle& h) { return h.data().digitalPtzCameras.GetDigitalPTZTypes({camera}); });
}

uint32_t HXAPI_CreateDigitalPTZCamera(HXAPI_Handle handle, uint32_t camera, uint32_t type) {
  return Call(handle, 0,
              [&](Handle& h) { return h.data().digitalPtzCameras.CreateDigitalPTZCamera({camera}, type).value; });
}

int32_t HXAPI_DeleteDigitalPTZCamera(HXAPI_Handle handle, uint32_t camera) {
  return Try(handle, [&](Handle& h) { return h.data().digitalPtzCameras.DeleteDigitalPTZCamera({camera}); });
}

int32_t HXAPI_CanDigitalPTZ(HXAPI_Handle handle, uint32_t camera, int32_t pan, int32_t tilt, int32_t zoom) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    DigitalPTZCamera* view = h.data().digitalPtzCameras.Find({camera});
    return view ? view->CanMove(pan, tilt, zoom) : int32_t{HXAPI_FAILED};
  });
}

int32_t HXAPI_GetDigitalPTZTypeForViewEx(HXAPI_Handle handle, const char* view, int32_t pane, uint32_t kind) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().viewDigitalPtz.GetDigitalPTZTypeForView(view, pane, kind); });
}

int32_t HXAPI_GetDigitalPTZTypeForView(HXAPI_Handle handle, const char* view, int32_t pane) {
  return HXAPI_GetDigitalPTZTypeForViewEx(handle, view, pane, HXAPI_VIEWS_SERVER);
}

int32_t HXAPI_ApplyDigitalPTZSettingsForViewEx(HXAPI_Handle handle, const char* view, int32_t pane, uint32_t camera,
                                               uint32_t kind) {
  return Try(handle, [&](Handle& h) {
    return h.data().viewDigitalPtz.ApplyDigitalPTZSettingsForView(view, pane, {camera}, kind);
  });
}

int32_t HXAPI_ApplyDigitalPTZSettingsForView(HXAPI_Handle handle, const char* view, int32_t pane, uint32_t camera) {
  return HXAPI_ApplyDigitalPTZSettingsForViewEx(handle, view, pane, camera, HXAPI_VIEWS_SERVER);
}

int32_t HXAPI_NumSerialPTZProtocols(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return static_cast<int32_t>(h.data().serialPtz.protocols().size()); });
}

uint32_t HXAPI_GetSerialPTZProtocolId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, 0, [&](Handle& h) { return h.data().serialPtz.protocols().KeyAt(index).value_or(0); });
}

int32_t HXAPI_GetSerialPTZProtocolInfo(HXAPI_Handle handle, uint32_t id, HXAPI_SerialPTZProtocolInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().serialPtz.GetSerialPTZProtocolInfo(id, *info); });
}
