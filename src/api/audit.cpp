#include <hxapi/audit.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

namespace {

constexpr int32_t kDone = 1;

bool IsHostAction(int32_t action) {
  switch (action) {
    case HXAPI_AUDIT_SAVE_IMAGE:
    case HXAPI_AUDIT_COPY_CLIPBOARD:
    case HXAPI_AUDIT_PRINT_IMAGE:
    case HXAPI_AUDIT_EXPORT_SETTINGS: return true;
    default: return false;
  }
}

}  // namespace

int32_t HXAPI_BeginAuditRecord(HXAPI_Handle handle) {
  return Call(handle, 0, [&](Handle& h) {
    h.data().audits.BeginAuditRecord();
    return kDone;
  });
}

int32_t HXAPI_Audit(HXAPI_Handle handle, uint32_t source, int64_t time, uint32_t milliseconds, int32_t action) {
  if (!IsHostAction(action)) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().audits.Audit(SourceId{source}, time, milliseconds, action); });
}

int32_t HXAPI_EndAuditRecord(HXAPI_Handle handle) {
  return Call(handle, 0, [&](Handle& h) { return h.data().audits.EndAuditRecord() ? kDone : 0; });
}

int32_t HXAPI_GetAuditTrail(HXAPI_Handle handle, int64_t start, int64_t end) {
  return Call(handle, 0, [&](Handle& h) { return h.data().audits.GetAuditTrail(start, end) ? 1 : 0; });
}
