/*
 * Answers queries on a device's analytics rules by index and by id, reading them from the handle's
 * analytics data.
 */
#include <hxapi/analytics.h>

#include "api/call.h"

using namespace hx::api;

int32_t HXAPI_NumDeviceAnalytics(HXAPI_Handle handle, uint32_t device) {
  return Call(handle, 0, [&](Handle& h) { return static_cast<int32_t>(h.data().analytics.RulesOf({device}).size()); });
}

int32_t HXAPI_GetAnalyticsRuleId(HXAPI_Handle handle, uint32_t device, uint32_t index) {
  return Call(handle, -1, [&](Handle& h) {
    const auto rules = h.data().analytics.RulesOf({device});
    // With two rules, indexes 0 and 1 give their ids and 2 gives -1.
    return index < rules.size() ? rules[index].id : -1;
  });
}

int32_t HXAPI_GetAnalyticsRuleName(HXAPI_Handle handle, uint32_t device, int32_t rule, char* buffer, uint32_t* size) {
  // Dereferenced below, so NULL must end here.
  if (!size) return HXAPI_FAILED;
  return Call(handle, -1,
              [&](Handle& h) { return h.data().analytics.GetAnalyticsRuleName({device}, rule, buffer, *size); });
}
