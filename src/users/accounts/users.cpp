#include "users/accounts/users.h"

#include "core/copy_out.h"
#include "core/text.h"
#include "model/sources/source_lists.h"
#include "users/accounts/user_copy_out.h"

namespace hx {
namespace {

constexpr const char* kRestrictedGroupName = "Restricted";

std::vector<uint32_t> ReadIds(XmlElement element, SourceKind kind, const hxPlugin& modules) {
  std::vector<uint32_t> ids;
  for (const SourceId id : ReadSourceIdList(element, kind, modules)) ids.push_back(id.value);
  return ids;
}

size_t IndexOf(const ResourceList& list) { return static_cast<size_t>(&list - kResourceLists.data()); }

const ResourceList& ListOf(SourceKind kind) {
  for (const ResourceList& list : kResourceLists) {
    if (list.kind == kind) return list;
  }
  return kResourceLists.front();
}

/// Nothing when the element lacks a valid id or its `Privileges`.
std::optional<UserGroupRecord> ReadGroup(XmlElement element, const hxPlugin& modules) {
  UserGroupRecord group;
  group.name = element.Text("Name");
  for (const auto& [kind, attribute] : kPriorityAttributes) {
    if (const auto value = element.Int(attribute)) group.priorities.push_back({kind, *value});
  }
  if (IntAttributeOrZero(element, "AllSystem") != 0) {
    group.allSystem = true;
    group.resourceFlags = HXAPI_RESOURCES_ALL;
  } else {
    for (const ResourceList& list : kResourceLists) {
      if (IntAttributeOrZero(element, list.attribute) != 0) group.resourceFlags |= list.flag;
    }
  }
  const XmlElement privileges = element.Child("Privileges");
  if (!privileges) return std::nullopt;
  group.privileges = ReadPrivileges(privileges);
  group.adminBits = ReadAdminBits(privileges);
  for (const ResourceList& list : kResourceLists) group.resources[IndexOf(list)] = ReadIds(element, list.kind, modules);
  return group;
}

}  // namespace

void Users::OnNewServer() {
  // The rights are the login's, and stay until the next one.
  users_.clear();
  firstByName_.clear();
  groups_ = {};
  restricted_.clear();
  usesLevels_ = false;
  // The copy holds the users' passwords, which it wipes as it goes.
  section_.reset();
}

void Users::ReadUserGroups(XmlElement section) {
  std::map<std::string, std::shared_ptr<const UserGroupRecord>> groups;
  for (const XmlElement element : section.Children("UserGroup")) {
    Guid guid;
    if (!StringToGuid(element.Text("ID"), guid)) continue;
    std::optional<UserGroupRecord> group = ReadGroup(element, modules_);
    // The server writes complete groups first, so one without its privileges ends the list.
    if (!group) break;
    group->guid = guid;
    groups.insert_or_assign(ToLower(element.Text("ID")), std::make_shared<const UserGroupRecord>(std::move(*group)));
  }
  groups_ = SortedTable(std::move(groups));
}

void Users::ReadUsers(XmlElement section) {
  users_.clear();
  firstByName_.clear();
  restricted_.clear();
  usesLevels_ = false;
  section_ = std::make_shared<const XmlDocument>(XmlDocument::CopySecret(section));
  for (const XmlElement element : section_->root().Children("User")) {
    const char* name = element.Find("Username");
    if (!name) continue;
    UserRecord user{.name = name, .password = SecretText(element.Text("Password")), .sent = element};
    if (const auto role = element.Int("Role")) {
      user.role = *role;
      user.groupRecord = GroupOf(element);
    } else if (const auto level = element.Int("Level")) {
      user.role = *level;
      if (user.name == identity_.userName) usesLevels_ = true;
      if (*level == HXAPI_ROLE_CUSTOM) restricted_.try_emplace(user.name, RestrictedGroup(element));
    } else {
      continue;
    }
    Append(std::move(user));
  }
  for (const XmlElement element : section_->root().Children("LDAP")) {
    const char* id = element.Find("ID");
    const auto role = element.Int("Role");
    if (!id || !role) continue;
    Append({.name = id, .role = *role, .directory = true, .groupRecord = GroupOf(element)});
  }
}

std::shared_ptr<const UserGroupRecord> Users::GroupOf(XmlElement element) const {
  const char* id = element.Child("UserGroup").Find("ID");
  const auto* group = id ? groups_.Find(ToLower(id)) : nullptr;
  return group ? *group : nullptr;
}

UserGroupRecord Users::RestrictedGroup(XmlElement element) const {
  UserGroupRecord group{.name = kRestrictedGroupName};
  for (const SourceKind kind : {SourceKind::kVideo, SourceKind::kAudio}) {
    group.resources[IndexOf(ListOf(kind))] = ReadIds(element, kind, modules_);
  }
  return group;
}

void Users::Append(UserRecord user) {
  firstByName_.try_emplace(user.name, users_.size());
  users_.push_back(std::move(user));
}

const UserRecord* Users::FindUser(std::string_view name) const {
  const auto found = firstByName_.find(std::string(name));
  return found != firstByName_.end() ? &users_[found->second] : nullptr;
}

const UserRecord* Users::FindSameUser(std::string_view name) const {
  // Only the administrator's name has other spellings.
  if (!EqualsIgnoringCase(name, "admin")) return FindUser(name);
  for (const UserRecord& user : users_) {
    if (UserNameEquals(user.name, name)) return &user;
  }
  return nullptr;
}

const UserGroupRecord* Users::FindGroup(std::string_view id) const {
  const auto* group = groups_.Find(ToLower(id));
  return group ? group->get() : nullptr;
}

const UserGroupRecord* Users::FindGroup(const Guid& guid) const {
  for (const auto& [id, group] : groups_) {
    if (group->guid == guid) return group.get();
  }
  return nullptr;
}

bool Users::IsSelf(std::string_view name) const {
  return name == identity_.userName || (!identity_.directoryId.empty() && name == identity_.directoryId);
}

int32_t Users::GetUserPermissions() const {
  return users_.empty() ? HXAPI_FAILED : static_cast<int32_t>(rights_.privileges());
}

int32_t Users::GetAdminAccess() const {
  if (users_.empty()) return HXAPI_FAILED;
  if (rights_.fullAdmin()) return HXAPI_ADMIN_ACCESS_FULL;
  if (rights_.powerUser()) return HXAPI_ADMIN_ACCESS_POWER_USER;
  return static_cast<int32_t>(rights_.adminBits());
}

int32_t Users::GetNumUsers() const { return rights_.MayAdministerUsers() ? static_cast<int32_t>(users_.size()) : 0; }

int32_t Users::GetUserName(uint32_t index, char* buffer, uint32_t size) const {
  if (!rights_.MayAdministerUsers() || index >= users_.size()) return HXAPI_FAILED;
  CopyTextCut(users_[index].name, buffer, size);
  return HXAPI_OK;
}

int32_t Users::GetUserInfo(uint32_t index, HXAPI_UserInfo& info) const {
  if (info.size != sizeof info) return HXAPI_FAILED;
  if (index >= users_.size()) return HXAPI_USER_UNKNOWN;
  if (!rights_.MayAdministerUsers()) return HXAPI_USER_NO_RIGHTS;
  return FillUserInfo(users_[index], info);
}

int32_t Users::GetUserInfoForLoggedInUser(HXAPI_UserInfo& info) const {
  if (info.size != sizeof info) return HXAPI_FAILED;
  const std::string& self = identity_.directoryId.empty() ? identity_.userName : identity_.directoryId;
  const UserRecord* user = self.empty() ? nullptr : FindUser(self);
  return user ? FillUserInfo(*user, info) : HXAPI_USER_UNKNOWN;
}

int32_t Users::GetNumUserGroups() const {
  return rights_.MayAdministerUsers() ? static_cast<int32_t>(groups_.size()) : 0;
}

int32_t Users::GetUserGroup(uint32_t index, HXAPI_UserGroupInfo& info) const {
  if (!rights_.MayAdministerUsers()) return HXAPI_USER_NO_RIGHTS;
  const auto* entry = groups_.At(index);
  return entry ? FillUserGroupInfo(*entry->second, info) : HXAPI_USER_UNKNOWN;
}

int32_t Users::GetUserGroupForGuid(const Guid& guid, HXAPI_UserGroupInfo& info) const {
  const UserGroupRecord* group = FindGroup(guid);
  return group ? FillUserGroupInfo(*group, info) : HXAPI_USER_UNKNOWN;
}

int32_t Users::GetUserGroupForUsername(std::string_view name, HXAPI_UserGroupInfo& info) const {
  if (info.size < sizeof info || info.description.size < sizeof info.description) return HXAPI_FAILED;
  const bool mayReadAll = IsSelf(name) || rights_.MayAdministerUsers();
  if (const auto restricted = restricted_.find(name); restricted != restricted_.end()) {
    if (mayReadAll) return FillUserGroupInfo(restricted->second, info);
    return rights_.powerUser() ? FillUserGroupName(restricted->second, info) : HXAPI_USER_NO_RIGHTS;
  }
  const auto first = firstByName_.find(std::string(name));
  if (first == firstByName_.end()) return HXAPI_USER_UNKNOWN;
  if (mayReadAll) return GetUserGroupForGuid(users_[first->second].group().guid, info);
  if (!rights_.powerUser()) return HXAPI_USER_NO_RIGHTS;
  // A power user learns the name of the first group that one of the users of this name belongs to.
  for (size_t i = first->second; i < users_.size(); ++i) {
    if (users_[i].name != name) continue;
    if (const UserGroupRecord* group = FindGroup(users_[i].group().guid)) return FillUserGroupName(*group, info);
  }
  return HXAPI_USER_UNKNOWN;
}

}  // namespace hx
