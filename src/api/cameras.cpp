#include <hxapi/cameras.h>

#include "api/device_lookups.h"
#include "core/copy_out.h"

using namespace hx;
using namespace hx::api;

int32_t HXAPI_NumCameras(HXAPI_Handle handle) {
  return Count(handle, [](Handle& h) { return h.data().cameras.primaryIds().size(); });
}

uint32_t HXAPI_GetCameraId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, 0, [&](Handle& h) { return IdAt(h.data().cameras.primaryIds(), index); });
}

int32_t HXAPI_NumMultistreamCameras(HXAPI_Handle handle) {
  return Count(handle, [](Handle& h) { return h.data().cameras.ids().size(); });
}

uint32_t HXAPI_GetMultistreamCameraId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, 0, [&](Handle& h) { return IdAt(h.data().cameras.ids(), index); });
}

uint32_t HXAPI_GetParentCameraId(HXAPI_Handle /*handle*/, uint32_t camera) {
  return camera & (SourceId::kDeviceKeyMask | SourceId::kInputMask);
}

int32_t HXAPI_IsPrimary(HXAPI_Handle /*handle*/, uint32_t camera) { return SourceId{camera}.context() == 0; }

uint32_t HXAPI_GetCamerasDeviceId(HXAPI_Handle /*handle*/, uint32_t camera) { return SourceId{camera}.deviceKey(); }

int32_t HXAPI_GetCameraInputNumber(HXAPI_Handle /*handle*/, uint32_t camera) {
  return static_cast<int32_t>(SourceId{camera}.inputNumber());
}

int32_t HXAPI_GetCameraName(HXAPI_Handle handle, uint32_t camera, char* name, uint32_t size) {
  return WithCamera(handle, camera, -1, [&](const CameraRecord& record) {
    CopyTextCut(record.name, name, size);
    return HXAPI_OK;
  });
}

int32_t HXAPI_SetCameraName(HXAPI_Handle handle, uint32_t camera, const char* name) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().deviceRequests.SetCameraName({camera}, name); });
}

int32_t HXAPI_IsCameraEnabled(HXAPI_Handle handle, uint32_t camera) {
  return WithCamera(handle, camera, 0, [](const CameraRecord& record) { return record.deviceEnabled; });
}

int32_t HXAPI_IsCropped(HXAPI_Handle handle, uint32_t camera) {
  return WithCamera(handle, camera, 0, [](const CameraRecord& record) { return record.cropped; });
}

int32_t HXAPI_IsPTZEnabled(HXAPI_Handle handle, uint32_t camera) {
  return Call(handle, false, [&](Handle& h) { return h.data().cameras.IsPTZEnabled({camera}); });
}

int32_t HXAPI_IsAnalogPTZ(HXAPI_Handle handle, uint32_t camera) {
  return WithCamera(handle, camera, 0, [](const CameraRecord& record) { return record.ptz.moduleId != 0; });
}

int32_t HXAPI_GetCameraFormat(HXAPI_Handle handle, uint32_t camera) {
  return WithCamera(handle, camera, -1, [](const CameraRecord& record) { return record.standard; });
}

int32_t HXAPI_GetCameraResolution(HXAPI_Handle handle, uint32_t camera, uint32_t* width, uint32_t* height) {
  if (!width || !height) return HXAPI_FAILED;
  return WithCamera(handle, camera, -1, [&](const CameraRecord& record) {
    *width = static_cast<uint32_t>(record.width);
    *height = static_cast<uint32_t>(record.height);
    return HXAPI_OK;
  });
}

int32_t HXAPI_GetCameraFramerate(HXAPI_Handle handle, uint32_t camera) {
  return WithCamera(handle, camera, -1, [](const CameraRecord& record) { return record.frameRate; });
}

int32_t HXAPI_GetCameraQuality(HXAPI_Handle handle, uint32_t camera) {
  return WithCamera(handle, camera, -1, [](const CameraRecord& record) { return record.quality; });
}

int32_t HXAPI_GetCameraOSDInfo(HXAPI_Handle handle, uint32_t camera, HXAPI_CameraOSDInfo* info) {
  const auto copy = [&](const CameraRecord& record) { return info && record.osd.CopyOut(*info); };
  return WithCamera(handle, camera, false, copy) ? HXAPI_OK : HXAPI_FAILED;
}

int32_t HXAPI_SetCameraOSDInfo(HXAPI_Handle handle, uint32_t camera, const HXAPI_CameraOSDInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().osdRequests.SetCameraOSDInfo({camera}, *info); });
}

int32_t HXAPI_GetCameraOSDDisplay(HXAPI_Handle handle, uint32_t camera) {
  return WithCamera(handle, camera, -1, [](const CameraRecord& record) { return record.osd.flags; });
}

int32_t HXAPI_GetCameraOSDPosition(HXAPI_Handle handle, uint32_t camera) {
  return WithCamera(handle, camera, -1, [](const CameraRecord& record) { return record.osd.position; });
}
