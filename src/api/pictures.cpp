#include <hxapi/pictures.h>

#include "api/call.h"
#include "api/source_list.h"
#include "platform/debug_log.h"

using namespace hx;
using namespace hx::api;

namespace {

SourceId LastShownCamera(HXAPI_Handle handle) {
  return Call(handle, SourceId{}, [](Handle& h) { return h.media().decoders.lastShownCamera(); });
}

/// Runs the body of an export that writes a file, and tells whether it did.
template <typename Body>
int32_t Save(HXAPI_Handle handle, const char* path, Body body) {
  if (!path) DebugLog("cannot save a picture: the path is NULL");
  return path && Call(handle, false, body) ? 0 : HXAPI_SAVE_FAILED;
}

}  // namespace

int32_t HXAPI_GetDibSizedEx(HXAPI_Handle handle, uint32_t camera, void* buffer, uint32_t size,
                            HXAPI_BitmapHeader* header, int32_t width, int32_t height) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.media().pictures.GetDib(SourceId{camera}, {{buffer, size}, header}, Size{width, height});
  });
}

int32_t HXAPI_GetDibSized(HXAPI_Handle handle, void* buffer, uint32_t size, HXAPI_BitmapHeader* header, int32_t width,
                          int32_t height) {
  return HXAPI_GetDibSizedEx(handle, LastShownCamera(handle).value, buffer, size, header, width, height);
}

int32_t HXAPI_GetDibEx(HXAPI_Handle handle, uint32_t camera, void* buffer, uint32_t size, HXAPI_BitmapHeader* header) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.media().pictures.GetDib(SourceId{camera}, {{buffer, size}, header});
  });
}

int32_t HXAPI_GetDib(HXAPI_Handle handle, void* buffer, uint32_t size, HXAPI_BitmapHeader* header) {
  return HXAPI_GetDibEx(handle, LastShownCamera(handle).value, buffer, size, header);
}

int32_t HXAPI_GetDibMultiEx(HXAPI_Handle handle, void* buffer, uint32_t size, HXAPI_BitmapHeader* header, int32_t width,
                            int32_t height, const uint32_t* cameras, int32_t count, int32_t incremental) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) -> int32_t {
    const auto list = CopySourceList(cameras, count);
    if (!list) return HXAPI_FAILED;
    return h.media().composites.GetDibMultiEx(*list, {{buffer, size}, header}, {width, height}, incremental != 0);
  });
}

int32_t HXAPI_GetDibMulti(HXAPI_Handle handle, void* buffer, uint32_t size, HXAPI_BitmapHeader* header, int32_t width,
                          int32_t height, int32_t incremental) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.media().composites.GetDibMultiEx(h.media().selection.activeSources(), {{buffer, size}, header},
                                              {width, height}, incremental != 0);
  });
}

int32_t HXAPI_SaveDib(HXAPI_Handle handle, const char* path) {
  return Save(handle, path, [&](Handle& h) { return h.media().pictures.SaveDib(LastShownCamera(handle), path); });
}

int32_t HXAPI_SaveDibMulti(HXAPI_Handle handle, const char* path, int32_t width, int32_t height) {
  return Save(handle, path, [&](Handle& h) {
    return h.media().composites.SaveDibMultiEx(h.media().selection.activeSources(), path, {width, height});
  });
}

int32_t HXAPI_SaveDibMultiEx(HXAPI_Handle handle, const char* path, int32_t width, int32_t height,
                             const uint32_t* cameras, int32_t count) {
  return Save(handle, path, [&](Handle& h) {
    const auto list = CopySourceList(cameras, count);
    return list && h.media().composites.SaveDibMultiEx(*list, path, {width, height});
  });
}

int32_t HXAPI_GetJpegSizedEx(HXAPI_Handle handle, uint32_t camera, void* buffer, uint32_t size, int32_t width,
                             int32_t height, uint8_t quality) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.media().pictures.GetJpeg(SourceId{camera}, {buffer, size}, quality, Size{width, height});
  });
}

int32_t HXAPI_GetJpegSized(HXAPI_Handle handle, void* buffer, uint32_t size, int32_t width, int32_t height,
                           uint8_t quality) {
  return HXAPI_GetJpegSizedEx(handle, LastShownCamera(handle).value, buffer, size, width, height, quality);
}

int32_t HXAPI_GetJpegEx(HXAPI_Handle handle, uint32_t camera, void* buffer, uint32_t size, uint8_t quality) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.media().pictures.GetJpeg(SourceId{camera}, {buffer, size}, quality);
  });
}

int32_t HXAPI_GetJpeg(HXAPI_Handle handle, void* buffer, uint32_t size, uint8_t quality) {
  return HXAPI_GetJpegEx(handle, LastShownCamera(handle).value, buffer, size, quality);
}

int32_t HXAPI_GetYUV(HXAPI_Handle handle, int32_t format, uint32_t camera, uint8_t* const* planes, int32_t width,
                     int32_t height, int32_t pitch) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.media().pictures.GetYUV(SourceId{camera}, format, planes, {width, height}, pitch);
  });
}

int32_t HXAPI_GetDigitalPTZSourceRect(HXAPI_Handle handle, uint32_t camera, int32_t* x, int32_t* y, int32_t* width,
                                      int32_t* height) {
  if (!x || !y || !width || !height) return HXAPI_FAILED;
  Rect rect;
  const int32_t result = Call(
      handle, HXAPI_FAILED, [&](Handle& h) { return h.media().views.GetDigitalPTZSourceRect(SourceId{camera}, rect); });
  *x = rect.x;
  *y = rect.y;
  *width = rect.width;
  *height = rect.height;
  return result;
}

int32_t HXAPI_SetDigitalPTZSourceRect(HXAPI_Handle handle, uint32_t camera, int32_t x, int32_t y, int32_t width,
                                      int32_t height) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.media().views.SetDigitalPTZSourceRect(SourceId{camera}, {x, y, width, height});
  });
}
