#pragma once

#include "users/accounts/user_records.h"

// Both copy each text and list whole or not at all, and write no further than the host's sizes allow.

namespace hx {

/// Returns 0, -1 for a structure that is too small, or the largest size that a text without room needs. The group
/// part is filled only when its size says that it is there.
int32_t FillUserInfo(const UserRecord& user, HXAPI_UserInfo& info);

/// Returns 0, -1 for a structure that is too small, or the room needed by the last of the name and the lists that
/// found none.
int32_t FillUserGroupInfo(const UserGroupRecord& group, HXAPI_UserGroupInfo& info);

/// Only the group's name: 0, or 1 when it found no room.
int32_t FillUserGroupName(const UserGroupRecord& group, HXAPI_UserGroupInfo& info);

}  // namespace hx
