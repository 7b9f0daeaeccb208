#include <hxapi/users.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

int32_t HXAPI_GetUserPermissions(HXAPI_Handle handle) {
  return Call(handle, HXAPI_FAILED, [](Handle& h) { return h.data().users.GetUserPermissions(); });
}

int32_t HXAPI_GetAdminAccess(HXAPI_Handle handle) {
  return Call(handle, HXAPI_FAILED, [](Handle& h) { return h.data().users.GetAdminAccess(); });
}

int32_t HXAPI_GetNumUsers(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return h.data().users.GetNumUsers(); });
}

int32_t HXAPI_GetUserName(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t size) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().users.GetUserName(index, buffer, size); });
}

int32_t HXAPI_GetUserInfo(HXAPI_Handle handle, uint32_t index, HXAPI_UserInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().users.GetUserInfo(index, *info); });
}

int32_t HXAPI_GetUserInfoForLoggedInUser(HXAPI_Handle handle, HXAPI_UserInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().users.GetUserInfoForLoggedInUser(*info); });
}

int32_t HXAPI_UpdateUser(HXAPI_Handle handle, const HXAPI_UserInfo* user, const HXAPI_UserGroupInfo* group) {
  if (!user) return HXAPI_FAILED;
  return Try(handle, [&](Handle& h) { return h.data().userRequests.UpdateUser(*user, group); });
}

int32_t HXAPI_SetPassword(HXAPI_Handle handle, uint32_t index, const char* password) {
  return Try(handle, [&](Handle& h) { return h.data().userRequests.SetPassword(index, password); });
}

int32_t HXAPI_GetNumUserGroups(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return h.data().users.GetNumUserGroups(); });
}

int32_t HXAPI_GetUserGroup(HXAPI_Handle handle, uint32_t index, HXAPI_UserGroupInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().users.GetUserGroup(index, *info); });
}

int32_t HXAPI_GetUserGroupForGuid(HXAPI_Handle handle, const HXAPI_Guid* guid, HXAPI_UserGroupInfo* info) {
  if (!guid || !info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().users.GetUserGroupForGuid(*guid, *info); });
}

int32_t HXAPI_GetUserGroupForUsername(HXAPI_Handle handle, const char* name, HXAPI_UserGroupInfo* info) {
  if (!name || !info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().users.GetUserGroupForUsername(name, *info); });
}

int32_t HXAPI_GetDirectoryServiceInfo(HXAPI_Handle handle, HXAPI_DirectoryServiceInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().directory.GetDirectoryServiceInfo(*info); });
}

int32_t HXAPI_SetDirectoryServiceInfo(HXAPI_Handle handle, const HXAPI_DirectoryServiceInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().directory.SetDirectoryServiceInfo(*info); });
}

int32_t HXAPI_QueryDirectoryService(HXAPI_Handle handle, const char* filter) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().directory.QueryDirectoryService(filter); });
}

int32_t HXAPI_GetSecondReviewerInfo(HXAPI_Handle handle, HXAPI_SecondReviewerInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().secondReviewerRequests.GetSecondReviewerInfo(*info); });
}

int32_t HXAPI_SetSecondReviewerInfo(HXAPI_Handle handle, const HXAPI_SecondReviewerInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().secondReviewerRequests.SetSecondReviewerInfo(*info); });
}

int32_t HXAPI_SecondReviewerAuthenticate(HXAPI_Handle handle, const char* password1, const char* password2) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.data().secondReviewerRequests.SecondReviewerAuthenticate(password1, password2);
  });
}
