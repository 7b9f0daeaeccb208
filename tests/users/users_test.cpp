#include "support/matchers.h"
#include "users/accounts.h"

namespace hx::test {
namespace {

using ::testing::Field;

std::vector<uint32_t> Ids(const uint32_t* ids, uint32_t count) { return {ids, ids + count}; }

auto IsPriority(uint32_t kind, int32_t value) {
  return AllOf(Field(&HXAPI_Priority::kind, kind), Field(&HXAPI_Priority::value, value));
}

/// Room for a user's texts.
struct UserRoom {
  ExactBuffer name{12}, password{12}, role{16};
  HXAPI_UserInfo info{.size = sizeof info,
                      .name = name,
                      .nameSize = name.size,
                      .password = password,
                      .passwordSize = password.size,
                      .description = {.size = sizeof(HXAPI_RoleDescription), .name = role, .nameSize = role.size}};
};

Session AsUser(const std::string& user, int32_t role, const std::string& directoryId = "") {
  return Session(
      {.accounts = {{.user = user, .role = role, .directoryId = directoryId}}, .config = ConfigDocument(Users())});
}

TEST(Users, AreListedInTheServersOrder) {
  Session session(Users());
  EXPECT_EQ(HXAPI_GetNumUsers(session), 5);
  std::vector<std::string> names;
  char name[16];
  for (uint32_t i = 0; HXAPI_GetUserName(session, i, name, sizeof name) == 0; ++i) names.emplace_back(name);
  EXPECT_THAT(names, ElementsAre("operator", "guard", "kiosk", "late", "S-1-5-21"));
  ExactBuffer cut(4);
  EXPECT_EQ(HXAPI_GetUserName(session, 1, cut, cut.size), 0);
  EXPECT_EQ(cut.text(), "gua");

  session.ApplyConfig("");
  EXPECT_EQ(HXAPI_GetNumUsers(session), 5) << "a configuration without users keeps them";
  session.ApplyConfig(Users(R"(<User Username="operator" Role="5"/>)"));
  EXPECT_EQ(std::pair(HXAPI_GetNumUsers(session), HXAPI_GetNumUserGroups(session)), std::pair(1, 0));
}

TEST(Users, GroupsAreReadWithTheirGrantsAndResources) {
  Session session(Users());
  ASSERT_EQ(HXAPI_GetNumUserGroups(session), 2);
  GroupRoom guards;
  ASSERT_EQ(HXAPI_GetUserGroup(session, 0, &guards.info), 0);
  const HXAPI_UserGroupInfo& info = guards.info;
  EXPECT_EQ(std::tuple(guards.name.text(), Guid(info.guid), info.description.nameSize),
            std::tuple("Guards", GuidOf(kGuardsId), 7u));
  EXPECT_EQ(std::tuple(info.description.privileges, info.description.resourceFlags, info.description.adminBits),
            std::tuple(0x21u, 2u, 2u));
  EXPECT_THAT(std::vector(info.priorities, info.priorities + info.priorityCount),
              ElementsAre(IsPriority(HXAPI_PRIORITY_PTZ, 3), IsPriority(HXAPI_PRIORITY_REMOTE_CONTROL, 12)));
  EXPECT_THAT(Ids(info.videoInputs, info.videoInputCount), ElementsAre(CameraId(0), CameraId(1), CameraId(2)));
  EXPECT_THAT(Ids(info.audioInputs, info.audioInputCount), IsEmpty());
  EXPECT_THAT(Ids(info.serialPorts, info.serialPortCount), ElementsAre(kSerialModule | 4 << 8));
  EXPECT_THAT(Ids(info.softTriggers, info.softTriggerCount), ElementsAre(kSoftTriggerModule | 7));

  GroupRoom viewers;
  ASSERT_EQ(HXAPI_GetUserGroup(session, 1, &viewers.info), 0);
  EXPECT_EQ(std::tuple(viewers.name.text(), viewers.info.description.privileges, viewers.info.description.resourceFlags,
                       viewers.info.description.adminBits),
            std::tuple("Viewers", 0x9u, 15u, 4u));
  EXPECT_EQ(HXAPI_GetUserGroup(session, 2, &viewers.info), HXAPI_USER_UNKNOWN);
}

TEST(Users, AGroupIsCopiedWholeOrMeasured) {
  Session session(Users());
  GroupRoom room;
  HXAPI_UserGroupInfo& info = room.info;
  info.description.nameSize = 6;
  info.videoInputCount = 0;
  EXPECT_EQ(HXAPI_GetUserGroup(session, 0, &info), 3) << "the last that had no room speaks";
  EXPECT_EQ(std::tuple(room.name.text(), info.description.nameSize, info.videoInputCount, room.ids[0][0]),
            std::tuple("????????????????", 7u, 3u, 0u));
  info.serialPorts = nullptr;
  EXPECT_EQ(HXAPI_GetUserGroup(session, 0, &info), 1) << "a list without room asks for its count";
  EXPECT_EQ(std::tuple(room.name.text(), info.videoInputCount, room.ids[0][2]), std::tuple("Guards", 3u, CameraId(2)));

  info.size = sizeof info - 1;
  EXPECT_EQ(HXAPI_GetUserGroup(session, 0, &info), -1);
  info.size = sizeof info;
  info.description.size = 8;
  EXPECT_EQ(HXAPI_GetUserGroup(session, 0, &info), -1);
  EXPECT_EQ(HXAPI_GetUserGroup(session, 0, nullptr), -1);
}

TEST(Users, AUserIsDescribedWithItsGroupOrItsRole) {
  Session session(Users());
  UserRoom guard;
  ASSERT_EQ(HXAPI_GetUserInfo(session, 1, &guard.info), 0);
  EXPECT_EQ(std::tuple(guard.name.text(), guard.password.text(), guard.info.directory, guard.info.role,
                       guard.role.text(), guard.info.description.privileges),
            std::tuple("guard", "secret", 0u, HXAPI_ROLE_CUSTOM, "Viewers", 0x9u))
      << "the group is found whatever the letter case of its id";
  EXPECT_EQ(Guid(guard.info.groupGuid), GuidOf(kViewersId));

  // A built-in role belongs to no group, even where the server names one, and whether or not its name fits.
  UserRoom late;
  late.info.description.nameSize = 4;
  late.info.groupGuid = GuidOf(kGuardsId);
  EXPECT_EQ(HXAPI_GetUserInfo(session, 3, &late.info), 14);
  EXPECT_EQ(std::tuple(late.role.text(), late.info.description.nameSize, late.info.description.privileges),
            std::tuple("????????????????", 14u, 0x641F0Fu));
  EXPECT_EQ(Guid(late.info.groupGuid), Guid());

  // A name that has no room for its terminating zero is not copied; the largest need is the result.
  UserRoom directory;
  directory.info.nameSize = 8;
  EXPECT_EQ(HXAPI_GetUserInfo(session, 4, &directory.info), 9);
  EXPECT_EQ(std::tuple(directory.name.text(), directory.info.nameSize, directory.password.text()),
            std::tuple("????????????", 9u, ""));
  EXPECT_EQ(std::tuple(directory.info.directory, directory.info.role, directory.role.text()),
            std::tuple(1u, HXAPI_ROLE_LIVE_ONLY, "Live Only"));

  // Without room for the group part, only the first part is filled.
  UserRoom first;
  first.info.description.size = 0;
  EXPECT_EQ(HXAPI_GetUserInfo(session, 0, &first.info), 0);
  EXPECT_EQ(std::tuple(first.name.text(), first.role.text(), first.info.description.privileges),
            std::tuple("operator", "????????????????", 0u));

  first.info.size = sizeof first.info + 4;
  EXPECT_EQ(HXAPI_GetUserInfo(session, 0, &first.info), -1);
  EXPECT_EQ(HXAPI_GetUserInfo(session, 5, &guard.info), HXAPI_USER_UNKNOWN);
  EXPECT_EQ(HXAPI_GetUserInfo(session, 0, nullptr), -1);
}

TEST(Users, AGroupIsFoundByAllOfItsGuid) {
  Session viewer(Users(UsersSection("<User Username='operator' Role='10'/>")), HXAPI_ROLE_LIVE_ONLY);
  GroupRoom room;
  HXAPI_Guid guid = GuidOf(kGuardsId);
  ASSERT_EQ(HXAPI_GetUserGroupForGuid(viewer, &guid, &room.info), 0) << "no rights are needed";
  EXPECT_EQ(room.name.text(), "Guards");
  guid.Data4[7] ^= 1;
  EXPECT_EQ(HXAPI_GetUserGroupForGuid(viewer, &guid, &room.info), HXAPI_USER_UNKNOWN);
  EXPECT_EQ(HXAPI_GetUserGroupForGuid(viewer, nullptr, &room.info), -1);
  EXPECT_EQ(HXAPI_GetUserGroupForGuid(viewer, &guid, nullptr), -1);
}

TEST(Users, TheGroupOfAUserByName) {
  Session admin(Users());
  GroupRoom kiosk;
  ASSERT_EQ(HXAPI_GetUserGroupForUsername(admin, "kiosk", &kiosk.info), 0);
  EXPECT_EQ(std::tuple(kiosk.name.text(), kiosk.info.videoInputCount, kiosk.ids[0][0], kiosk.info.audioInputCount,
                       kiosk.ids[1][0]),
            std::tuple("Restricted", 1u, CameraId(3), 1u, AudioId(0)));
  GroupRoom guard;
  EXPECT_EQ(HXAPI_GetUserGroupForUsername(admin, "guard", &guard.info), 0);
  EXPECT_EQ(guard.name.text(), "Viewers");
  EXPECT_EQ(HXAPI_GetUserGroupForUsername(admin, "GUARD", &guard.info), HXAPI_USER_UNKNOWN);
  EXPECT_EQ(HXAPI_GetUserGroupForUsername(admin, "operator", &guard.info), HXAPI_USER_UNKNOWN) << "no group";
  EXPECT_EQ(HXAPI_GetUserGroupForUsername(admin, nullptr, &guard.info), -1);
  guard.info.description.size = 20;
  EXPECT_EQ(HXAPI_GetUserGroupForUsername(admin, "guard", &guard.info), -1);

  // A power user learns the name and nothing else.
  Session powerUser(Users(UsersSection("<User Username='operator' Role='4'/>")), HXAPI_ROLE_POWER_USER);
  GroupRoom named;
  named.info.description.nameSize = 7;
  EXPECT_EQ(HXAPI_GetUserGroupForUsername(powerUser, "guard", &named.info), 1);
  EXPECT_EQ(std::pair(named.name.text(), named.info.description.nameSize),
            std::pair(std::string("????????????????"), 8u));
  EXPECT_EQ(HXAPI_GetUserGroupForUsername(powerUser, "guard", &named.info), 0);
  EXPECT_EQ(std::tuple(named.name.text(), named.info.priorityCount, named.info.description.privileges),
            std::tuple("Viewers", 4u, 0u));
  named.info.description.nameSize = named.name.size;
  EXPECT_EQ(HXAPI_GetUserGroupForUsername(powerUser, "kiosk", &named.info), 0);
  EXPECT_EQ(std::pair(named.name.text(), named.info.videoInputCount), std::pair(std::string("Restricted"), 4u));

  // Anyone else learns only about itself.
  Session self = AsUser("guard", HXAPI_ROLE_CUSTOM);
  EXPECT_EQ(HXAPI_GetUserGroupForUsername(self, "guard", &named.info), 0);
  EXPECT_EQ(named.info.description.privileges, 0x9u);
  EXPECT_EQ(HXAPI_GetUserGroupForUsername(self, "kiosk", &named.info), HXAPI_USER_NO_RIGHTS);
  EXPECT_EQ(HXAPI_GetUserGroupForUsername(self, "late", &named.info), HXAPI_USER_NO_RIGHTS);
}

TEST(Users, TheLoggedInUserNeedsNoRights) {
  for (const auto& [user, directoryId, name] :
       {std::tuple("guard", "", "guard"), std::tuple("someone", "S-1-5-21", "S-1-5-21")}) {
    Session session = AsUser(user, HXAPI_ROLE_CUSTOM, directoryId);
    UserRoom room;
    EXPECT_EQ(HXAPI_GetUserInfoForLoggedInUser(session, &room.info), 0);
    EXPECT_EQ(room.name.text(), name);
    room.info.size = 0;
    EXPECT_EQ(HXAPI_GetUserInfoForLoggedInUser(session, &room.info), -1);
  }
  UserRoom room;
  Session stranger = AsUser("stranger", HXAPI_ROLE_POWER_USER);
  EXPECT_EQ(HXAPI_GetUserInfoForLoggedInUser(stranger, &room.info), HXAPI_USER_UNKNOWN);
  EXPECT_EQ(HXAPI_GetUserInfoForLoggedInUser(stranger, nullptr), -1);
}

TEST(Users, TheLoggedInUsersOwnRights) {
  Session session;
  EXPECT_EQ(std::pair(HXAPI_GetUserPermissions(session), HXAPI_GetAdminAccess(session)), std::pair(-1, -1))
      << "until the server lists its users";
  const struct {
    const char* self;
    int32_t permissions;
    int32_t access;
  } kCases[] = {
      {"<User Username='operator' Role='5'/>", 0xFFFFFF, 15},
      {"<User Username='operator' Role='4' Level='6'/>", 0xFFFFFF, 14},
      {"<User Username='operator' Level='6'/>", 0xFFFFFF, HXAPI_ADMIN_USERS},
      {"<User Username='operator' Role='11'/>", 0x441F00, 0},
      {"<User Username='operator' Role='3'><UserGroup ID='bbbbbbbb-0000-0000-0000-000000000002'/></User>", 0x9,
       HXAPI_ADMIN_CASES},
  };
  for (const auto& c : kCases) {
    session.ApplyConfig(Users(UsersSection(c.self)));
    EXPECT_EQ(std::pair(HXAPI_GetUserPermissions(session), HXAPI_GetAdminAccess(session)),
              std::pair(c.permissions, c.access))
        << c.self;
  }
}

}  // namespace
}  // namespace hx::test
