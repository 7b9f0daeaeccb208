#include "users/accounts/user_copy_out.h"

#include <algorithm>

#include "core/copy_out.h"
#include "core/rights.h"

namespace hx {
namespace {

RoleDescription DescriptionOf(const UserGroupRecord& group) {
  return {true, group.name, group.privileges, group.resourceFlags, group.adminBits};
}

bool HasGroupPart(const HXAPI_RoleDescription& description) { return description.size >= sizeof description; }

}  // namespace

int32_t FillUserInfo(const UserRecord& user, HXAPI_UserInfo& info) {
  if (info.size < sizeof info) return HXAPI_FAILED;
  info.directory = user.directory ? 1 : 0;
  info.role = user.role;
  uint32_t missing = 0;
  const auto copy = [&](std::string_view text, char* buffer, uint32_t& size) {
    if (!CopyTextWhole(text, buffer, size)) missing = std::max(missing, size);
  };
  copy(user.name, info.name, info.nameSize);
  copy(user.password.text(), info.password, info.passwordSize);
  if (HasGroupPart(info.description)) {
    // A built-in role belongs to no group, whatever the record says.
    const bool custom = user.role == HXAPI_ROLE_CUSTOM;
    info.groupGuid = custom ? user.group().guid : Guid{};
    const RoleDescription description = custom ? DescriptionOf(user.group()) : GetRoleDescription(user.role);
    if (!description.CopyOut(info.description)) missing = std::max(missing, info.description.nameSize);
  }
  return static_cast<int32_t>(missing);
}

int32_t FillUserGroupInfo(const UserGroupRecord& group, HXAPI_UserGroupInfo& info) {
  if (info.size < sizeof info || !HasGroupPart(info.description)) return HXAPI_FAILED;
  info.guid = group.guid;
  uint32_t missing = 0;
  if (!DescriptionOf(group).CopyOut(info.description)) missing = info.description.nameSize;
  if (!CopyListWhole(group.priorities, info.priorities, info.priorityCount)) missing = info.priorityCount;
  for (size_t i = 0; i < kResourceLists.size(); ++i) {
    const ResourceList& list = kResourceLists[i];
    if (!CopyListWhole(group.resources[i], info.*list.items, info.*list.count)) missing = info.*list.count;
  }
  return static_cast<int32_t>(missing);
}

int32_t FillUserGroupName(const UserGroupRecord& group, HXAPI_UserGroupInfo& info) {
  return CopyTextWhole(group.name, info.description.name, info.description.nameSize) ? HXAPI_OK : 1;
}

}  // namespace hx
