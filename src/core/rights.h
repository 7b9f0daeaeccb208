#pragma once

#include <hxapi/rights.h>

#include <array>
#include <string>
#include <string_view>

#include "core/xml.h"

namespace hx {

/// Who is logged in.
struct Identity {
  std::string userName;
  /// Set when a directory vouched for the user.
  std::string directoryId;
};

/// Names are compared exactly, except that the built-in administrator's may come in any letter case.
bool UserNameEquals(std::string_view a, std::string_view b);

struct UserPrivilege {
  const char* attribute;
  uint32_t mask;
};

/// The privileges in the order in which documents list them.
inline constexpr std::array<UserPrivilege, 24> UserPrivilegeTable{{
    {"AllowLive", HXAPI_PRIVILEGE_ALLOW_LIVE},
    {"LiveCameras", HXAPI_PRIVILEGE_LIVE_CAMERAS},
    {"LiveGroups", HXAPI_PRIVILEGE_LIVE_GROUPS},
    {"LiveMaps", HXAPI_PRIVILEGE_LIVE_MAPS},
    {"LiveViews", HXAPI_PRIVILEGE_LIVE_VIEWS},
    {"Replay", HXAPI_PRIVILEGE_REPLAY},
    {"PTZ", HXAPI_PRIVILEGE_PTZ},
    {"TwoWayAudio", HXAPI_PRIVILEGE_TWO_WAY_AUDIO},
    {"EventMonitor", HXAPI_PRIVILEGE_EVENT_MONITOR},
    {"AllowSearch", HXAPI_PRIVILEGE_ALLOW_SEARCH},
    {"SearchCameras", HXAPI_PRIVILEGE_SEARCH_CAMERAS},
    {"SearchGroups", HXAPI_PRIVILEGE_SEARCH_GROUPS},
    {"SearchMaps", HXAPI_PRIVILEGE_SEARCH_MAPS},
    {"SearchViews", HXAPI_PRIVILEGE_SEARCH_VIEWS},
    {"SearchEvents", HXAPI_PRIVILEGE_SEARCH_EVENTS},
    {"SaveImage", HXAPI_PRIVILEGE_SAVE_IMAGE},
    {"PrintImage", HXAPI_PRIVILEGE_PRINT_IMAGE},
    {"BurnDisc", HXAPI_PRIVILEGE_BURN_DISC},
    {"ExportVideo", HXAPI_PRIVILEGE_EXPORT_VIDEO},
    {"SmartSearch", HXAPI_PRIVILEGE_SMART_SEARCH},
    {"SearchCases", HXAPI_PRIVILEGE_SEARCH_CASES},
    {"LiveSaveImage", HXAPI_PRIVILEGE_LIVE_SAVE_IMAGE},
    {"LivePrintImage", HXAPI_PRIVILEGE_LIVE_PRINT_IMAGE},
    {"AllowRemote", HXAPI_PRIVILEGE_ALLOW_REMOTE},
}};

/// The attributes of a group's `Privileges` element that grant HXAPI_ADMIN_* bits.
inline constexpr std::array<UserPrivilege, 4> AdminPrivilegeTable{{
    {"AllowUserAdmin", HXAPI_ADMIN_USERS},
    {"AllowViewAdmin", HXAPI_ADMIN_VIEWS},
    {"AllowCaseAdmin", HXAPI_ADMIN_CASES},
    {"AllowUserViewAdmin", HXAPI_ADMIN_USER_VIEWS},
}};

// The bits whose attributes are present and not 0.
uint32_t ReadPrivileges(XmlElement element);
uint32_t ReadAdminBits(XmlElement element);

/// What a built-in role grants.
struct RoleDescription {
  bool valid;
  std::string_view name;
  uint32_t privileges;
  uint32_t resourceFlags;
  uint32_t adminBits;

  /// Returns false when the name found no room.
  bool CopyOut(HXAPI_RoleDescription& out) const;
};

RoleDescription GetRoleDescription(int32_t role);

/// What the logged-in user may do. Before a login: every privilege, and nothing administrative. The library tests
/// these so that a refusal is immediate; the server has the last word.
class Rights {
 public:
  /// Every privilege, and no administrative flag.
  void GrantAllPrivileges();
  void ClearPrivileges(uint32_t bits) { privileges_ &= ~bits; }

  /// Takes the role from a login result, which only speaks for the two highest roles.
  void ApplyLoginRole(int32_t role);

  /// Takes the user's rights from a configuration's `Users` section, if it lists the user.
  void ApplyLoggedInUserRights(XmlElement users, const Identity& identity);

  /// True when any of the HXAPI_PRIVILEGE_* bits is granted.
  bool Allows(uint32_t anyOf) const { return (privileges_ & anyOf) != 0; }
  bool MayConfigure() const { return fullAdmin_ || powerUser_; }
  bool MayAdministerUsers() const { return fullAdmin_ || (adminBits_ & HXAPI_ADMIN_USERS) != 0; }

  uint32_t privileges() const { return privileges_; }
  bool fullAdmin() const { return fullAdmin_; }
  bool powerUser() const { return powerUser_; }
  /// The HXAPI_ADMIN_* bits granted one by one; the two highest roles add none here.
  uint32_t adminBits() const { return adminBits_; }
  int32_t role() const { return role_; }
  /// The `ID` of the user's group, for a custom role.
  const std::string& groupId() const { return groupId_; }

 private:
  void ApplyGroup(XmlElement users, std::string_view groupId);

  uint32_t privileges_ = HXAPI_PRIVILEGE_ALL;
  bool fullAdmin_ = false;
  bool powerUser_ = false;
  uint32_t adminBits_ = 0;
  int32_t role_ = 0;
  std::string groupId_;
};

}  // namespace hx
