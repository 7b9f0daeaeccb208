#pragma once

#include <hxapi/cameras.h>

#include "connection/request_sender.h"
#include "core/source_id.h"

namespace hx {

class Cameras;

/// Asks the server to change how a camera's picture is captioned.
class OsdRequests {
 public:
  /// All must outlive this object.
  OsdRequests(const Cameras& cameras, const hxPlugin& modules, RequestSender& requests)
      : cameras_(cameras), modules_(modules), requests_(requests) {}

  /// `camera` may also be the id of a stream. Reads all of `info` but `size`, `fontFaceSize` and
  /// `fontColor`. Returns 0 when queued, -1
  /// for a source that is no known camera or a refused send.
  int32_t SetCameraOSDInfo(SourceId camera, const HXAPI_CameraOSDInfo& info);

 private:
  const Cameras& cameras_;
  const hxPlugin& modules_;
  RequestSender& requests_;
};

}  // namespace hx
