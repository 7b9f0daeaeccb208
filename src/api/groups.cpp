#include <hxapi/groups.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

int32_t HXAPI_NumGroups(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return h.data().groups.NumGroups(); });
}

uint32_t HXAPI_GetGroupId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, 0U, [&](Handle& h) { return h.data().groups.GetGroupId(index); });
}

uint32_t HXAPI_FindGroup(HXAPI_Handle handle, const char* path) {
  return Call(handle, 0U, [&](Handle& h) { return h.data().groups.FindGroup(path); });
}

int32_t HXAPI_GetGroupInfo(HXAPI_Handle handle, uint32_t group, HXAPI_GroupInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().groups.GetGroupInfo(group, *info); });
}

int32_t HXAPI_GetGroupItem(HXAPI_Handle handle, uint32_t group, uint32_t index, HXAPI_GroupItemInfo* item) {
  if (!item) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().groups.GetGroupItem(group, index, *item); });
}

int32_t HXAPI_CreateGroup(HXAPI_Handle handle, const HXAPI_GroupInfo* info, const HXAPI_GroupItemInfo* items,
                          uint32_t count) {
  if (!info) return HXAPI_GROUP_BAD_ARGUMENT;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().groups.CreateGroup(info, items, count); });
}

int32_t HXAPI_UpdateGroup(HXAPI_Handle handle, uint32_t group, const HXAPI_GroupInfo* info,
                          const HXAPI_GroupItemInfo* items, uint32_t count) {
  if (!info) return HXAPI_GROUP_BAD_ARGUMENT;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().groups.UpdateGroup(group, info, items, count); });
}

int32_t HXAPI_DeleteGroup(HXAPI_Handle handle, uint32_t group) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().groups.DeleteGroup(group); });
}
