/*
 * Checks how a user's privileges come out of the login role, the user's entry, its group and a
 * directory entry. Each case applies the login role first and the list of users second, because an
 * entry that is found replaces what the login gave. The last test reads a built-in role through
 * the C interface.
 */
#include "core/rights.h"

#include <gtest/gtest.h>

#include "core/xml_document.h"

namespace hx::test {
namespace {

TEST(Rights, FollowTheUsersEntry) {
  const XmlDocument users = XmlDocument::Parse(R"(
    <Users>
      <User Username="ADMIN" Role="5"/>
      <User Username="both" Role="5" Level="4"/>
      <User Username="role6" Role="6"/>
      <User Username="level6" Level="6"/>
      <User Username="live" Role="10"/>
      <User Username="search" Role="11"/>
      <User Username="odd" Role="7"/>
      <User Username="guard" Role="3"><UserGroup ID="g1"/></User>
      <User Username="free" Role="3"><UserGroup ID="g2"/></User>
      <LDAP ID="S-1" Role="12"/>
      <UserGroup ID="g1"><Privileges AllowLive="1" PTZ="2" Replay="0" AllowCaseAdmin="1"/></UserGroup>
      <UserGroup ID="g2"/>
    </Users>)");
  // "guard" gets its rights from group g1: AllowLive and PTZ make 0x21, Replay="0" adds nothing,
  // and AllowCaseAdmin gives admin bit 4. Group g2 has no Privileges element, so "free" keeps them
  // all. For "admin" with "S-1" the LDAP entry wins over the ADMIN entry; its role 12 yields
  // 0x20000F | 0x441F00 = 0x641F0F, the rights of roles 10 and 11 together.
  const struct {
    Identity identity;
    uint32_t privileges;
    bool fullAdmin;
    bool powerUser;
    uint32_t adminBits;
  } cases[] = {
      {{"admin"}, 0xFFFFFF, true, false, 0},  {{"both"}, 0xFFFFFF, true, true, 0},
      {{"role6"}, 0xFFFFFF, false, false, 0}, {{"level6"}, 0xFFFFFF, false, false, 1},
      {{"live"}, 0x20000F, false, false, 0},  {{"search"}, 0x441F00, false, false, 0},
      {{"odd"}, 0, false, false, 0},          {{"guard"}, 0x21, false, false, 4},
      {{"free"}, 0xFFFFFF, false, false, 0},  {{"admin", "S-1"}, 0x641F0F, false, false, 0},
      {{"LIVE"}, 0xFFFFFF, false, true, 0},  // Not listed: the login's role stands.
  };
  for (const auto& c : cases) {
    Rights rights;
    rights.ApplyLoginRole(HXAPI_ROLE_POWER_USER);
    rights.ApplyLoggedInUserRights(users.root(), c.identity);
    EXPECT_EQ(std::tuple(rights.privileges(), rights.fullAdmin(), rights.powerUser(), rights.adminBits()),
              std::tuple(c.privileges, c.fullAdmin, c.powerUser, c.adminBits))
        << c.identity.userName;
  }
}

TEST(Rights, DescribeABuiltInRole) {
  std::string name(11, '.');
  // "Full Admin" needs 11 bytes with its terminator. With 10 the call returns 1 and leaves the
  // name alone, yet fills in the other fields and sets nameSize to 11, so the same struct succeeds
  // on the second call.
  HXAPI_RoleDescription role{.size = sizeof role, .name = name.data(), .nameSize = 10};
  EXPECT_EQ(HXAPI_GetUserGroupForRole(nullptr, HXAPI_ROLE_FULL_ADMIN, &role), 1);
  EXPECT_EQ(name, std::string(11, '.'));
  EXPECT_EQ(std::tuple(role.nameSize, role.privileges, role.resourceFlags, role.adminBits),
            std::tuple(11u, 0xFFFFFFu, 15u, 15u));
  EXPECT_EQ(HXAPI_GetUserGroupForRole(nullptr, HXAPI_ROLE_FULL_ADMIN, &role), 0);
  EXPECT_STREQ(name.c_str(), "Full Admin");

  EXPECT_EQ(HXAPI_GetUserGroupForRole(nullptr, HXAPI_ROLE_CUSTOM, &role), -2);
  // Smaller than the struct, so the call is refused by its size.
  role.size = 8;
  EXPECT_EQ(HXAPI_GetUserGroupForRole(nullptr, HXAPI_ROLE_FULL_ADMIN, &role), -1);
}

}  // namespace
}  // namespace hx::test
