#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/modules.h"
#include "core/rights.h"
#include "core/sorted_table.h"
#include "core/xml_document.h"
#include "users/accounts/user_records.h"

namespace hx {

/// The server's users and user groups, as its configuration lists them, and what the host may read of them.
class Users {
 public:
  /// All must outlive this object.
  Users(const hxPlugin& modules, const Rights& rights, const Identity& identity)
      : modules_(modules), rights_(rights), identity_(identity) {}

  // Each takes a configuration's `Users` section and replaces what it holds: the groups first, since users name them.
  void ReadUserGroups(XmlElement section);
  /// A new connection's first configuration is about to be applied: nothing of another server's remains.
  void OnNewServer();
  void ReadUsers(XmlElement section);

  const std::vector<UserRecord>& users() const { return users_; }
  /// The first user of this name, byte for byte.
  const UserRecord* FindUser(std::string_view name) const;
  /// The first user that UserNameEquals takes for this name.
  const UserRecord* FindSameUser(std::string_view name) const;
  /// By the group's id text, in any letter case.
  const UserGroupRecord* FindGroup(std::string_view id) const;
  /// The first group in order that has this GUID.
  const UserGroupRecord* FindGroup(const Guid& guid) const;
  /// The server numbers the logged-in user's role as a `Level`, so requests do too.
  bool usesLevels() const { return usesLevels_; }

  // These return the results of the exports of the same names.
  int32_t GetUserPermissions() const;
  int32_t GetAdminAccess() const;
  int32_t GetNumUsers() const;
  int32_t GetUserName(uint32_t index, char* buffer, uint32_t size) const;
  int32_t GetUserInfo(uint32_t index, HXAPI_UserInfo& info) const;
  int32_t GetUserInfoForLoggedInUser(HXAPI_UserInfo& info) const;
  int32_t GetNumUserGroups() const;
  int32_t GetUserGroup(uint32_t index, HXAPI_UserGroupInfo& info) const;
  int32_t GetUserGroupForGuid(const Guid& guid, HXAPI_UserGroupInfo& info) const;
  int32_t GetUserGroupForUsername(std::string_view name, HXAPI_UserGroupInfo& info) const;

 private:
  /// The group that an element's `UserGroup` names, or null.
  std::shared_ptr<const UserGroupRecord> GroupOf(XmlElement element) const;
  UserGroupRecord RestrictedGroup(XmlElement element) const;
  void Append(UserRecord user);
  bool IsSelf(std::string_view name) const;

  const hxPlugin& modules_;
  const Rights& rights_;
  const Identity& identity_;

  /// A copy of the `Users` section, which holds the users' `sent` elements.
  std::shared_ptr<const XmlDocument> section_;
  std::vector<UserRecord> users_;
  std::unordered_map<std::string, size_t> firstByName_;
  SortedTable<std::string, std::shared_ptr<const UserGroupRecord>> groups_;  // By the lower-case text of the id.
  std::map<std::string, UserGroupRecord, std::less<>> restricted_;           // By user name.
  bool usesLevels_ = false;
};

}  // namespace hx
