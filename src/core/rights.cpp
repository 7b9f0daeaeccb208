/*
 * Works out what a user may do from a login result or a configuration's user list. The
 * configuration path finds the user's element, resets to every privilege, reads the role, and then
 * narrows the privileges by the role table or by the user's group. That order matters, because a
 * group is applied by clearing bits and relies on all of them being set beforehand. Reading
 * attributes into bits is driven by tables, which the privileges and the administrative bits
 * share.
 */
#include "core/rights.h"

#include <span>

#include "core/copy_out.h"
#include "core/text.h"

namespace hx {
namespace {

constexpr uint32_t kLivePrivileges = HXAPI_PRIVILEGE_ALLOW_LIVE | HXAPI_PRIVILEGE_LIVE_CAMERAS |
                                     HXAPI_PRIVILEGE_LIVE_GROUPS | HXAPI_PRIVILEGE_LIVE_MAPS |
                                     HXAPI_PRIVILEGE_LIVE_VIEWS;
constexpr uint32_t kSearchPrivileges = HXAPI_PRIVILEGE_ALLOW_SEARCH | HXAPI_PRIVILEGE_SEARCH_CAMERAS |
                                       HXAPI_PRIVILEGE_SEARCH_GROUPS | HXAPI_PRIVILEGE_SEARCH_MAPS |
                                       HXAPI_PRIVILEGE_SEARCH_VIEWS | HXAPI_PRIVILEGE_SEARCH_EVENTS |
                                       HXAPI_PRIVILEGE_SEARCH_CASES;
constexpr uint32_t kAllButUsers = HXAPI_ADMIN_VIEWS | HXAPI_ADMIN_CASES | HXAPI_ADMIN_USER_VIEWS;

constexpr struct {
  int32_t role;
  std::string_view name;
  uint32_t privileges;
  uint32_t adminBits;
} kRoles[] = {
    {HXAPI_ROLE_POWER_USER, "Power User", HXAPI_PRIVILEGE_ALL, kAllButUsers},
    {HXAPI_ROLE_FULL_ADMIN, "Full Admin", HXAPI_PRIVILEGE_ALL, kAllButUsers | HXAPI_ADMIN_USERS},
    {HXAPI_ROLE_USER_ADMIN, "User Admin", HXAPI_PRIVILEGE_ALL, HXAPI_ADMIN_USERS},
    {HXAPI_ROLE_LIVE_ONLY, "Live Only", kLivePrivileges, 0},
    {HXAPI_ROLE_SEARCH_ONLY, "Search Only", kSearchPrivileges, 0},
    {HXAPI_ROLE_LIVE_AND_SEARCH, "Live + Search", kLivePrivileges | kSearchPrivileges, 0},
};

// An attribute that is absent or 0 adds nothing, so the result starts from no rights and only
// grows.
uint32_t ReadBits(XmlElement element, std::span<const UserPrivilege> table) {
  uint32_t bits = 0;
  for (const auto& [attribute, mask] : table) {
    if (IntAttributeOrZero(element, attribute) != 0) bits |= mask;
  }
  return bits;
}

// A directory id, when set, takes precedence: only `LDAP` elements are searched then, by `ID`, and
// the user name is not tried. The result is an empty element if nobody matches.
XmlElement FindUser(XmlElement users, const Identity& identity) {
  const bool byDirectory = !identity.directoryId.empty();
  for (const XmlElement user : users.Children(byDirectory ? "LDAP" : "User")) {
    const char* name = user.Find(byDirectory ? "ID" : "Username");
    if (name && UserNameEquals(name, byDirectory ? identity.directoryId : identity.userName)) return user;
  }
  return {};
}

}  // namespace

bool UserNameEquals(std::string_view a, std::string_view b) {
  return a == b || (EqualsIgnoringCase(a, "admin") && EqualsIgnoringCase(b, "admin"));
}

uint32_t ReadPrivileges(XmlElement element) { return ReadBits(element, UserPrivilegeTable); }

uint32_t ReadAdminBits(XmlElement element) { return ReadBits(element, AdminPrivilegeTable); }

// The numbers are written even when the name does not fit and the result is false.
bool RoleDescription::CopyOut(HXAPI_RoleDescription& out) const {
  out.privileges = privileges;
  out.resourceFlags = resourceFlags;
  out.adminBits = adminBits;
  return CopyTextWhole(name, out.name, out.nameSize);
}

RoleDescription GetRoleDescription(int32_t role) {
  for (const auto& row : kRoles) {
    if (row.role == role) return {true, row.name, row.privileges, HXAPI_RESOURCES_ALL, row.adminBits};
  }
  // An unknown role yields no privileges, yet still a name that can be shown.
  return {false, "ERROR - Invalid Group", 0, HXAPI_RESOURCES_ALL, 0};
}

void Rights::GrantAllPrivileges() {
  privileges_ = HXAPI_PRIVILEGE_ALL;
  fullAdmin_ = false;
  powerUser_ = false;
  adminBits_ = 0;
}

void Rights::ApplyLoginRole(int32_t role) {
  // For other roles the login result changes nothing, and earlier rights stand.
  if (role != HXAPI_ROLE_FULL_ADMIN && role != HXAPI_ROLE_POWER_USER) return;
  GrantAllPrivileges();
  (role == HXAPI_ROLE_FULL_ADMIN ? fullAdmin_ : powerUser_) = true;
}

void Rights::ApplyLoggedInUserRights(XmlElement users, const Identity& identity) {
  const XmlElement user = FindUser(users, identity);
  // A user who is not listed keeps the rights held so far, such as those from the login.
  if (!user) return;
  // Drops flags and administrative bits from an earlier configuration, so that a demoted user does
  // not keep them.
  GrantAllPrivileges();

  // `Level` is the older name of the role. A server may send both, and then both count.
  const auto role = user.Int("Role");
  const auto level = user.Int("Level");
  // `Level` wins over `Role`, and with neither the previous role stays. The flags below look at
  // both instead: `Role` full admin with `Level` power user sets both flags.
  role_ = level.value_or(role.value_or(role_));
  fullAdmin_ = role == HXAPI_ROLE_FULL_ADMIN || level == HXAPI_ROLE_FULL_ADMIN;
  powerUser_ = role == HXAPI_ROLE_POWER_USER || level == HXAPI_ROLE_POWER_USER;
  if (level == HXAPI_ROLE_USER_ADMIN) adminBits_ = HXAPI_ADMIN_USERS;

  if (role == HXAPI_ROLE_CUSTOM) {
    if (const char* groupId = user.Child("UserGroup").Find("ID")) ApplyGroup(users, groupId);
  } else if (role) {
    // Only `Role` narrows the privileges here; a role missing from the table leaves none.
    privileges_ = GetRoleDescription(*role).privileges;
  }
}

void Rights::ApplyGroup(XmlElement users, std::string_view groupId) {
  groupId_ = groupId;
  for (const XmlElement group : users.Children("UserGroup")) {
    if (group.Text("ID") != groupId) continue;
    if (const XmlElement granted = group.Child("Privileges")) {
      // Clears whatever the group does not grant. If only `AllowLive` and `PTZ` are nonzero, the
      // complement removes every other bit and those two remain.
      ClearPrivileges(~ReadPrivileges(granted));
      adminBits_ |= ReadAdminBits(granted);
    }
    // The first group with the id decides; later ones with the same id are not read.
    return;
  }
}

}  // namespace hx
