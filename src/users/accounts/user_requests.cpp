#include "users/accounts/user_requests.h"

#include <algorithm>
#include <set>
#include <span>

#include "core/text.h"
#include "model/sources/source_lists.h"

namespace hx {
namespace {

constexpr const char* kAdministrator = "admin";

/// A priority outside these bounds is sent at the nearer one; a kind without one at the lowest.
constexpr int32_t kLowestPriority = 1;
constexpr int32_t kHighestPriority = 10;

/// Privileges that are worth nothing without live video, or without searches.
constexpr uint32_t kNeedLive = 0x3800FE;
constexpr uint32_t kNeedSearch = 0x47FE00;

/// The group's administrative rights, in the order in which requests write them.
constexpr UserPrivilege kAdminAttributes[] = {
    {"AllowCaseAdmin", HXAPI_ADMIN_CASES},
    {"AllowUserAdmin", HXAPI_ADMIN_USERS},
    {"AllowViewAdmin", HXAPI_ADMIN_VIEWS},
    {"AllowUserViewAdmin", HXAPI_ADMIN_USER_VIEWS},
};

std::span<const uint32_t> IdsOf(const HXAPI_UserGroupInfo& group, const ResourceList& list) {
  return {group.*list.items, group.*list.count};
}

std::span<const HXAPI_Priority> PrioritiesOf(const HXAPI_UserGroupInfo& group) {
  return {group.priorities, group.priorityCount};
}

bool ListsAreGiven(const HXAPI_UserGroupInfo& group) {
  const auto given = [](const void* items, uint32_t count) { return items || count == 0; };
  return given(group.priorities, group.priorityCount) && std::ranges::all_of(kResourceLists, [&](const auto& list) {
           return given(group.*list.items, group.*list.count);
         });
}

/// The value that a request writes for a kind: the last one given, within bounds.
int32_t PriorityOf(const HXAPI_UserGroupInfo& group, uint32_t kind) {
  int32_t value = kLowestPriority;
  for (const HXAPI_Priority& priority : PrioritiesOf(group)) {
    if (priority.kind == kind) value = std::clamp(priority.value, kLowestPriority, kHighestPriority);
  }
  return value;
}

/// True when the request writes each priority that the record holds with the record's value. A kind that the request
/// leaves out is written at the lowest priority, and one out of bounds at the nearer bound, so those count as written.
bool WritesHeldPriorities(const UserGroupRecord& record, const HXAPI_UserGroupInfo& group) {
  return std::ranges::all_of(record.priorities,
                             [&](const HXAPI_Priority& held) { return PriorityOf(group, held.kind) == held.value; });
}

/// What another client's group must keep when this client changes it: all but its resources.
bool KeepsSettings(const UserGroupRecord& record, const HXAPI_UserGroupInfo& group) {
  return record.name == TextOrEmpty(group.description.name) && record.adminBits == group.description.adminBits &&
         record.privileges == group.description.privileges && WritesHeldPriorities(record, group);
}

/// A group with administrative rights or every kind of resource is sent with all resources, and no list.
bool HasAllResources(uint32_t adminBits, uint32_t resourceFlags) {
  return adminBits != 0 || resourceFlags == HXAPI_RESOURCES_ALL;
}

/// The id under which a request names a resource of the list: ports and triggers under the module that the server runs
/// for them. A request leaves out the ids that are 0.
uint32_t WrittenId(const ResourceList& list, uint32_t id, const hxPlugin& modules) {
  if (list.kind == SourceKind::kSerialPort) return MakeSerialPortId(SourceId{id}.deviceNumber(), modules).value;
  if (list.kind == SourceKind::kSoftTrigger) return MakeSoftTriggerId(TriggerNumber(SourceId{id}), modules).value;
  return id;
}

/// Whether a request for `group` would write anything other than what the record holds: a resource that it leaves out
/// counts as much as one that it adds. A group with administrative rights is written with `AllSystem` and no list, so
/// it is unchanged only when the server holds it so.
bool GroupChanged(const UserGroupRecord& record, const HXAPI_UserGroupInfo& group, const hxPlugin& modules) {
  const HXAPI_RoleDescription& description = group.description;
  if (record.name != TextOrEmpty(description.name) || record.privileges != description.privileges ||
      record.resourceFlags != description.resourceFlags || record.adminBits != description.adminBits ||
      record.priorities.size() != group.priorityCount || !WritesHeldPriorities(record, group)) {
    return true;
  }
  const bool writesAll = HasAllResources(description.adminBits, description.resourceFlags);
  if (writesAll != record.allSystem) return true;
  for (size_t i = 0; i < kResourceLists.size(); ++i) {
    const ResourceList& list = kResourceLists[i];
    std::set<uint32_t> written;
    if (!writesAll && (description.resourceFlags & list.flag) == 0) {
      for (const uint32_t id : IdsOf(group, list)) {
        if (id != 0) written.insert(WrittenId(list, id, modules));
      }
    }
    if (written != std::set<uint32_t>(record.resources[i].begin(), record.resources[i].end())) return true;
  }
  return false;
}

bool UserChanged(const UserRecord& record, const HXAPI_UserInfo& user) {
  return UserNameEquals(record.name, TextOrEmpty(user.name)) &&
         (record.password.text() != TextOrEmpty(user.password) || record.role != user.role ||
          record.group().guid != Guid(user.groupGuid));
}

void WritePrivileges(XmlNode group, uint32_t adminBits, uint32_t privileges) {
  const XmlNode element = XmlAppendChild(group, "Privileges");
  for (const auto& [attribute, bit] : kAdminAttributes) element.Set(attribute, (adminBits & bit) != 0);
  if ((privileges & kNeedLive) != 0) privileges |= HXAPI_PRIVILEGE_ALLOW_LIVE;
  if ((privileges & kNeedSearch) != 0) privileges |= HXAPI_PRIVILEGE_ALLOW_SEARCH;
  for (const auto& [attribute, mask] : UserPrivilegeTable) element.Set(attribute, (privileges & mask) != 0);
}

}  // namespace

bool UserRequests::UpdateUser(const HXAPI_UserInfo& user, const HXAPI_UserGroupInfo* group) {
  if (!rights_.MayAdministerUsers() || user.size != sizeof user) return false;
  const std::string name(TextOrEmpty(user.name));
  const bool custom = user.role == HXAPI_ROLE_CUSTOM;
  if (EqualsIgnoringCase(name, kAdministrator) && user.role != HXAPI_ROLE_FULL_ADMIN) return false;
  if (name.empty() || (user.directory != 1 && TextOrEmpty(user.password).empty())) return false;
  if (user.role == HXAPI_ROLE_USER_ADMIN && !users_.usesLevels()) return false;
  if (custom && (!group || !ListsAreGiven(*group))) return false;

  const UserRecord* before = users_.FindSameUser(name);
  const bool changed = !before || UserChanged(*before, user);
  if (changed && ownerships_.IsOwnedByOther(HXAPI_OWNS_USERS, OwnedKind::kUser, name)) return false;

  std::string groupId;
  if (custom && !users_.usesLevels() && !UpdateUserGroup(user, *group, groupId)) return false;
  Request request = requests_.BuildRequestEnvelope("Users");
  const XmlNode element = WriteUser(request.body, user, user.role);
  if (user.role == HXAPI_USER_DELETE) element.Set("Delete", 1);
  if (custom && users_.usesLevels()) {
    // Such a server keeps a user's inputs with the user.
    for (const SourceKind kind : {SourceKind::kVideo, SourceKind::kAudio}) {
      const auto list = std::ranges::find(kResourceLists, kind, &ResourceList::kind);
      for (const uint32_t id : IdsOf(*group, *list)) {
        if (id != 0) AddSourceElement(SourceId{id}, element, modules_);
      }
    }
  } else if (custom) {
    XmlAppendChild(element, "UserGroup").Set("ID", groupId);
  }
  if (!requests_.SendRequest(packet::kConfigChange, request, "update-user")) return false;

  Guid newGroup = user.groupGuid;
  if (!groupId.empty()) StringToGuid(groupId, newGroup);
  ReleaseOwnerships(user, changed ? before : nullptr, newGroup);
  return true;
}

bool UserRequests::UpdateUserGroup(const HXAPI_UserInfo& user, const HXAPI_UserGroupInfo& group, std::string& groupId) {
  if (!rights_.MayAdministerUsers() || group.size != sizeof group || user.size != sizeof user) return false;
  if (!group.description.name) return false;
  groupId = GuidToStdString(group.guid);
  const UserGroupRecord* record = users_.FindGroup(groupId);
  if (!record) groupId = GuidToStdString(NewGuid());

  Request request = requests_.BuildRequestEnvelope("Users");
  if (record && GroupChanged(*record, group, modules_) &&
      ownerships_.IsOwnedByOther(0, OwnedKind::kUserGroup, groupId)) {
    if (!KeepsSettings(*record, group)) return false;
    // Such a change is made in the owner's name.
    request.document.root().Set("ClientID", ownerships_.FindOwnership(0, OwnedKind::kUserGroup, groupId));
  }
  XmlAppendChild(WriteUser(request.body, user, HXAPI_ROLE_CUSTOM), "UserGroup").Set("ID", groupId);
  const XmlNode element =
      XmlAppendChild(request.body, "UserGroup").Set("ID", groupId).Set("Name", TextOrEmpty(group.description.name));
  for (const auto& [kind, attribute] : kPriorityAttributes) element.Set(attribute, PriorityOf(group, kind));
  if (HasAllResources(group.description.adminBits, group.description.resourceFlags)) {
    element.Set("AllSystem", 1);
  } else {
    WriteGroupResources(element, group);
  }
  WritePrivileges(element, group.description.adminBits, group.description.privileges);
  return requests_.SendRequest(packet::kConfigChange, request, "update-usergroup");
}

XmlNode UserRequests::WriteUser(XmlNode section, const HXAPI_UserInfo& user, int32_t role) const {
  const std::string_view name = TextOrEmpty(user.name);
  const XmlNode element = user.directory == 1 ? XmlAppendChild(section, "LDAP").Set("ID", name)
                                              : XmlAppendChild(section, "User")
                                                    .Set("Username", name)
                                                    .Set("NewUsername", name)
                                                    .Set("Password", TextOrEmpty(user.password));
  return element.Set(users_.usesLevels() ? "Level" : "Role", role);
}

void UserRequests::WriteGroupResources(XmlNode element, const HXAPI_UserGroupInfo& group) const {
  for (const ResourceList& list : kResourceLists) {
    if ((group.description.resourceFlags & list.flag) != 0) {
      element.Set(list.attribute, 1);
      continue;
    }
    const bool isInput = list.kind == SourceKind::kVideo || list.kind == SourceKind::kAudio;
    std::vector<SourceId> ids;
    for (const uint32_t id : IdsOf(group, list)) {
      if (id == 0) continue;
      const SourceId written{WrittenId(list, id, modules_)};
      if (isInput) {
        AddSourceElement(written, element, modules_);
      } else {
        ids.push_back(written);
      }
    }
    if (!isInput) WriteSourceIdList(element, list.kind, ids);
  }
}

void UserRequests::ReleaseOwnerships(const HXAPI_UserInfo& user, const UserRecord* before, const Guid& group) {
  const std::string_view name = TextOrEmpty(user.name);
  if (user.role == HXAPI_USER_DELETE) ownerships_.ForceReleaseOwnership(0, OwnedKind::kUser, name);
  if (!before || before->role != HXAPI_ROLE_CUSTOM) return;
  if (user.role == HXAPI_ROLE_CUSTOM && group == before->group().guid) return;
  const std::string oldGroup = GuidToStdString(before->group().guid);
  if (ownerships_.FindOwnership(0, OwnedKind::kUserGroup, oldGroup).empty()) return;
  const bool stillUsed = std::ranges::any_of(users_.users(), [&](const UserRecord& other) {
    return !UserNameEquals(other.name, name) && other.group().guid == before->group().guid;
  });
  if (!stillUsed) ownerships_.ForceReleaseOwnership(0, OwnedKind::kUserGroup, oldGroup);
}

bool UserRequests::SetPassword(uint32_t index, const char* password) {
  if (!rights_.MayAdministerUsers() || index >= users_.users().size() || !password) return false;
  const UserRecord& user = users_.users()[index];
  if (ownerships_.IsOwnedByOther(HXAPI_OWNS_USERS, OwnedKind::kUser, user.name)) return false;
  Request request = requests_.BuildRequestEnvelope("Users");
  if (user.sent) {
    // The password goes over all that the server sent of the user, so that its role, its group or inputs and what the
    // library does not read of it stay as they are, named as the server named them.
    XmlAppendCopy(request.body, user.sent).Set("Password", password);
    return requests_.SendRequest(packet::kConfigChange, request, "password");
  }
  const XmlNode element = XmlAppendChild(request.body, "User")
                              .Set("Username", user.name)
                              .Set("Password", password)
                              .Set(users_.usesLevels() ? "Level" : "Role", user.role);
  if (user.belongsToGroup()) XmlAppendChild(element, "UserGroup").Set("ID", user.group().guid);
  return requests_.SendRequest(packet::kConfigChange, request, "password");
}

}  // namespace hx
