#include <hxapi/cases.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

int32_t HXAPI_GetNumCases(HXAPI_Handle handle) {
  return Call(handle, HXAPI_FAILED, [](Handle& h) { return h.data().cases.GetNumCases(); });
}

int32_t HXAPI_GetCaseGuid(HXAPI_Handle handle, int32_t index, char* guid, int32_t* size) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().cases.GetCaseGuid(static_cast<uint32_t>(index), guid, size); });
}

int32_t HXAPI_GetBookMarkGuid(HXAPI_Handle handle, int32_t index, const char* caseGuid, int32_t caseGuidSize,
                              char* guid, int32_t* size) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.data().cases.GetBookMarkGuid(static_cast<uint32_t>(index), caseGuid, caseGuidSize, guid, size);
  });
}

int32_t HXAPI_GetCaseInfo(HXAPI_Handle handle, HXAPI_CaseInfo* info) {
  if (!info) return HXAPI_CASE_GET_BAD_INFO;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().cases.GetCaseInfo(*info); });
}

int32_t HXAPI_GetBookmarkInfo(HXAPI_Handle handle, const char* caseGuid, int32_t caseGuidSize,
                              HXAPI_BookmarkInfo* info) {
  if (!info) return HXAPI_CASE_GET_BAD_INFO;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().cases.GetBookmarkInfo(caseGuid, caseGuidSize, *info); });
}

int32_t HXAPI_UpdateCaseInfo(HXAPI_Handle handle, HXAPI_CaseInfo* info) {
  if (!info) return HXAPI_CASE_BAD_CASE;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().caseRequests.UpdateCaseInfo(*info); });
}

int32_t HXAPI_UpdateBookmarkInfo(HXAPI_Handle handle, HXAPI_CaseInfo* caseInfo, HXAPI_BookmarkInfo* bookmark) {
  if (!caseInfo) return HXAPI_CASE_BAD_CASE;
  if (!bookmark) return HXAPI_CASE_BAD_BOOKMARK;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().caseRequests.UpdateBookmarkInfo(*caseInfo, *bookmark); });
}
