#pragma once

#include <hxapi/users.h>

#include <string>

#include "connection/request_sender.h"
#include "core/rights.h"
#include "model/ownership/ownerships.h"
#include "users/accounts/users.h"

namespace hx {

/// Asks the server to add, change and remove users and user groups. A refused request sends nothing.
class UserRequests {
 public:
  /// All must outlive this object.
  UserRequests(const Users& users, Ownerships& ownerships, const hxPlugin& modules, const Rights& rights,
               RequestSender& requests)
      : users_(users), ownerships_(ownerships), modules_(modules), rights_(rights), requests_(requests) {}

  /// True when queued. A custom role's group is sent first, and stays sent when the user's request then fails.
  bool UpdateUser(const HXAPI_UserInfo& user, const HXAPI_UserGroupInfo* group);
  bool SetPassword(uint32_t index, const char* password);

 private:
  /// Sends the group of a user of the custom role. `groupId` receives the id under which it was sent.
  bool UpdateUserGroup(const HXAPI_UserInfo& user, const HXAPI_UserGroupInfo& group, std::string& groupId);
  /// Appends the user's element under the request's `Users` section.
  XmlNode WriteUser(XmlNode section, const HXAPI_UserInfo& user, int32_t role) const;
  void WriteGroupResources(XmlNode element, const HXAPI_UserGroupInfo& group) const;
  /// After a user's change: owners let go of a removed user, and of a group that no user belongs to any more.
  void ReleaseOwnerships(const HXAPI_UserInfo& user, const UserRecord* before, const Guid& group);

  const Users& users_;
  Ownerships& ownerships_;
  const hxPlugin& modules_;
  const Rights& rights_;
  RequestSender& requests_;
};

}  // namespace hx
