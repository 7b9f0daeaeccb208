#include <hxapi/views.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

int32_t HXAPI_GetNumViews(HXAPI_Handle handle) {
  return static_cast<int32_t>(HXAPI_GetNumViewsEx(handle, HXAPI_VIEWS_SERVER));
}

uint32_t HXAPI_GetNumViewsEx(HXAPI_Handle handle, uint32_t kind) {
  return Call(handle, 0U, [&](Handle& h) { return h.data().views.GetNumViews(kind); });
}

int32_t HXAPI_GetViewName(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t* size) {
  return HXAPI_GetViewNameEx(handle, index, buffer, size, HXAPI_VIEWS_SERVER);
}

int32_t HXAPI_GetViewNameEx(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t* size, uint32_t kind) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().views.GetViewName(index, buffer, size, kind); });
}

int32_t HXAPI_GetViewDescription(HXAPI_Handle handle, const char* view, char* buffer, uint32_t size) {
  return HXAPI_GetViewDescriptionEx(handle, view, buffer, size, HXAPI_VIEWS_SERVER);
}

int32_t HXAPI_GetViewDescriptionEx(HXAPI_Handle handle, const char* view, char* buffer, uint32_t size, uint32_t kind) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().views.GetViewDescription(view, buffer, size, kind); });
}

int32_t HXAPI_GetViewOrder(HXAPI_Handle handle, const char* view) {
  return HXAPI_GetViewOrderEx(handle, view, HXAPI_VIEWS_SERVER);
}

int32_t HXAPI_GetViewOrderEx(HXAPI_Handle handle, const char* view, uint32_t kind) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().views.GetViewOrder(view, kind); });
}

int32_t HXAPI_GetViewLayout(HXAPI_Handle handle, const char* view) {
  return HXAPI_GetViewLayoutEx(handle, view, HXAPI_VIEWS_SERVER);
}

int32_t HXAPI_GetViewLayoutEx(HXAPI_Handle handle, const char* view, uint32_t kind) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().views.GetViewLayout(view, kind); });
}

int32_t HXAPI_GetPositionInView(HXAPI_Handle handle, const char* view, int32_t width, int32_t height, int32_t position,
                                int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
  return HXAPI_GetPositionInViewEx(handle, view, width, height, position, x, y, w, h, HXAPI_VIEWS_SERVER);
}

int32_t HXAPI_GetPositionInViewEx(HXAPI_Handle handle, const char* view, int32_t width, int32_t height,
                                  int32_t position, int32_t* x, int32_t* y, int32_t* w, int32_t* h, uint32_t kind) {
  return Call(handle, HXAPI_FAILED, [&](Handle& connection) {
    return connection.data().views.GetPositionInView(view, {width, height}, position, {x, y, w, h}, kind);
  });
}

uint32_t HXAPI_GetAudioForView(HXAPI_Handle handle, const char* view) {
  return HXAPI_GetAudioForViewEx(handle, view, HXAPI_VIEWS_SERVER);
}

uint32_t HXAPI_GetAudioForViewEx(HXAPI_Handle handle, const char* view, uint32_t kind) {
  return Call(handle, 0U, [&](Handle& h) { return h.data().views.GetAudioForView(view, kind); });
}

uint32_t HXAPI_GetCameraInView(HXAPI_Handle handle, const char* view, uint32_t position) {
  return HXAPI_GetCameraInViewEx(handle, view, position, HXAPI_VIEWS_SERVER);
}

uint32_t HXAPI_GetCameraInViewEx(HXAPI_Handle handle, const char* view, uint32_t position, uint32_t kind) {
  return Call(handle, 0U, [&](Handle& h) { return h.data().views.GetCameraInView(view, position, kind); });
}

uint32_t HXAPI_GetViewItem(HXAPI_Handle handle, const char* view, uint32_t position, int32_t* itemKind) {
  return HXAPI_GetViewItemEx(handle, view, position, itemKind, HXAPI_VIEWS_SERVER);
}

uint32_t HXAPI_GetViewItemEx(HXAPI_Handle handle, const char* view, uint32_t position, int32_t* itemKind,
                             uint32_t kind) {
  return Call(handle, 0U, [&](Handle& h) { return h.data().views.GetViewItem(view, position, itemKind, kind); });
}

int32_t HXAPI_GetNumCustomLayouts(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return h.data().customLayouts.GetNumCustomLayouts(); });
}

const char* HXAPI_GetCustomLayoutName(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, nullptr, [&](Handle& h) { return h.data().customLayouts.GetCustomLayoutName(index); });
}

const char* HXAPI_GetCustomLayoutDescription(HXAPI_Handle handle, const char* layout) {
  return Call(handle, nullptr, [&](Handle& h) { return h.data().customLayouts.GetCustomLayoutDescription(layout); });
}

int32_t HXAPI_GetCustomLayoutSize(HXAPI_Handle handle, const char* layout, int32_t* columns, int32_t* rows) {
  return Call(handle, 0, [&](Handle& h) { return h.data().customLayouts.GetCustomLayoutSize(layout, columns, rows); });
}

int32_t HXAPI_GetCustomLayoutSlot(HXAPI_Handle handle, const char* layout, uint32_t index, int32_t* x, int32_t* y,
                                  int32_t* width, int32_t* height) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.data().customLayouts.GetCustomLayoutSlot(layout, index, x, y, width, height);
  });
}

uint32_t HXAPI_NumTours(HXAPI_Handle handle) {
  return static_cast<uint32_t>(HXAPI_NumToursEx(handle, HXAPI_VIEWS_SERVER));
}

int32_t HXAPI_NumToursEx(HXAPI_Handle handle, uint32_t kind) {
  return Call(handle, 0, [&](Handle& h) { return static_cast<int32_t>(h.data().views.NumTours(kind)); });
}

int32_t HXAPI_GetTourInfo(HXAPI_Handle handle, uint32_t index, HXAPI_TourInfo* info) {
  return HXAPI_GetTourInfoEx(handle, index, info, HXAPI_VIEWS_SERVER);
}

int32_t HXAPI_GetTourInfoEx(HXAPI_Handle handle, uint32_t index, HXAPI_TourInfo* info, uint32_t kind) {
  if (!info) return HXAPI_FAILED;
  return Try(handle, [&](Handle& h) { return h.data().views.GetTourInfo(index, *info, kind); });
}
