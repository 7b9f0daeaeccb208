#pragma once

#include <vector>

#include "api/call.h"
#include "core/source_id.h"

// The shapes that the getters of cameras and devices share.

namespace hx::api {

/// What `count(h)` gives, as hosts take it; 0 where Call fails.
template <typename Body>
int32_t Count(HXAPI_Handle handle, Body count) {
  return Call(handle, 0, [&](Handle& h) { return static_cast<int32_t>(count(h)); });
}

/// 0 for an index out of range.
inline uint32_t IdAt(const std::vector<SourceId>& ids, uint32_t index) {
  return index < ids.size() ? ids[index].value : 0;
}

/// `get(camera)`, or `absent` for an unknown camera. A digital-PTZ camera stands for its source.
template <typename Result, typename Get>
Result WithCamera(HXAPI_Handle handle, uint32_t id, Result absent, Get get) {
  return Call(handle, absent, [&](Handle& h) -> Result {
    const CameraRecord* camera = h.data().cameras.FindCamera({id});
    return camera ? static_cast<Result>(get(*camera)) : absent;
  });
}

/// `get(device)`, or `absent` when no device has exactly this key.
template <typename Result, typename Get>
Result WithDevice(HXAPI_Handle handle, uint32_t key, Result absent, Get get) {
  return Call(handle, absent, [&](Handle& h) -> Result {
    const IpDeviceRecord* device = h.data().devices.Find({key});
    return device ? static_cast<Result>(get(*device)) : absent;
  });
}

/// The same, where an access-control panel counts too. `get` takes the record of either.
template <typename Result, typename Get>
Result WithDeviceOrPanel(HXAPI_Handle handle, uint32_t key, Result absent, Get get) {
  return Call(handle, absent, [&](Handle& h) -> Result {
    if (const IpDeviceRecord* device = h.data().devices.Find({key})) return static_cast<Result>(get(*device));
    const AccessControlDevice* panel = h.data().accessControl.FindPanel({key});
    return panel ? static_cast<Result>(get(*panel)) : absent;
  });
}

}  // namespace hx::api
