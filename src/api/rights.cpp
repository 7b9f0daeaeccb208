#include <hxapi/rights.h>

#include "core/rights.h"

using namespace hx;

int32_t HXAPI_GetUserGroupForRole(HXAPI_Handle /*handle*/, int32_t role, HXAPI_RoleDescription* description) {
  if (!description || description->size != sizeof *description) return HXAPI_FAILED;
  const RoleDescription builtIn = GetRoleDescription(role);
  if (!builtIn.valid) return HXAPI_ROLE_UNKNOWN;
  if (!builtIn.CopyOut(*description)) return HXAPI_ROLE_NAME_NOT_COPIED;
  return HXAPI_OK;
}
