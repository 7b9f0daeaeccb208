/*
 * Checks the requests that the library sends to add, change or delete users and groups and to set
 * passwords. Each test logs in to a server with given accounts, calls the update or password
 * function, and compares the packets sent with the expected XML. An accepted custom role takes two
 * packets on a server of roles, the first with user and group, the second with the user alone.
 * Where another client owns a user or group, the tests tell apart what is refused, what is sent in
 * this client's name and what is sent in the owner's. Taking the requests empties the list, so
 * later checks see what was sent since.
 */
#include "support/matchers.h"
#include "users/accounts.h"

namespace hx::test {
namespace {

// The structure has pointers to non-const characters, hence the casts. It borrows the strings,
// which are mostly literals and must not be written to. Fields not named here are zero, so the
// result is a local user without a group GUID.
HXAPI_UserInfo Account(const char* name, const char* password, int32_t role) {
  return {.size = sizeof(HXAPI_UserInfo),
          .name = const_cast<char*>(name),
          .password = const_cast<char*>(password),
          .role = role};
}

/// A group that the request reads, with lists of its own.
struct Group {
  std::string name;
  std::vector<HXAPI_Priority> priorities;
  // Video inputs, audio inputs, serial ports and soft triggers, in the order in which Info() pairs
  // them with the fields.
  std::array<std::vector<uint32_t>, 4> ids;
  HXAPI_UserGroupInfo info{.size = sizeof info, .description = {.size = sizeof(HXAPI_RoleDescription)}};

  /// The structure, pointing to the lists as they are now.
  const HXAPI_UserGroupInfo* Info() {
    // The structure borrows from this object: after a change to the name or the lists, or after a
    // copy of the group, Info() must be called again on the object in use. An empty name gives a
    // pointer to an empty string, not null.
    info.description.name = name.data();
    info.priorities = priorities.data();
    info.priorityCount = static_cast<uint32_t>(priorities.size());
    // The two arrays run in parallel with ids, so all three must keep the same order. Whatever the
    // caller had put into these pointers and counts is overwritten, so a deliberate fault has to
    // be set after the call.
    uint32_t** lists[] = {&info.videoInputs, &info.audioInputs, &info.serialPorts, &info.softTriggers};
    uint32_t* counts[] = {&info.videoInputCount, &info.audioInputCount, &info.serialPortCount, &info.softTriggerCount};
    for (size_t i = 0; i < ids.size(); ++i) {
      *lists[i] = ids[i].data();
      *counts[i] = static_cast<uint32_t>(ids[i].size());
    }
    return &info;
  }
};

/// The `Privileges` of a group request: the admin bits in the order of the wire, then the named privileges.
std::string Privileges(const std::string& admin, const std::vector<std::string>& granted) {
  // The comparison is with the text of the request, so the order here is part of what is tested.
  static const char* const kOrder[] = {
      "AllowLive",   "LiveCameras", "LiveGroups",   "LiveMaps",      "LiveViews",      "Replay",
      "PTZ",         "TwoWayAudio", "EventMonitor", "AllowSearch",   "SearchCameras",  "SearchGroups",
      "SearchMaps",  "SearchViews", "SearchEvents", "SaveImage",     "PrintImage",     "BurnDisc",
      "ExportVideo", "SmartSearch", "SearchCases",  "LiveSaveImage", "LivePrintImage", "AllowRemote"};
  std::string element = "<Privileges " + admin;
  for (const char* name : kOrder) {
    // Every name is written, granted or not. A granted name that is missing from the list above
    // has no effect, so a misspelt one shows up as '0' in the expected text.
    const bool on = std::find(granted.begin(), granted.end(), name) != granted.end();
    element += std::string(" ") + name + "='" + (on ? "1" : "0") + "'";
  }
  return element + "/>";
}

// The four administrative rights, all off, as the first argument for Privileges().
constexpr const char* kNoAdmin = "AllowCaseAdmin='0' AllowUserAdmin='0' AllowViewAdmin='0' AllowUserViewAdmin='0'";

TEST(UpdateUser, SendsALocalOrADirectoryUser) {
  Session session(Users());
  HXAPI_UserInfo user = Account("new", "pw", HXAPI_ROLE_LIVE_ONLY);
  EXPECT_EQ(HXAPI_UpdateUser(session, &user, nullptr), 0);
  // Deletion is asked for through the role. The request carries it twice, as Role='-1' and as
  // Delete='1', and still names the password.
  user.role = HXAPI_USER_DELETE;
  EXPECT_EQ(HXAPI_UpdateUser(session, &user, nullptr), 0);
  // A directory user needs no password: the name goes out as the ID of an LDAP element, with the
  // role beside it.
  HXAPI_UserInfo directory = Account("S-1-5-99", nullptr, HXAPI_ROLE_SEARCH_ONLY);
  directory.directory = 1;
  EXPECT_EQ(HXAPI_UpdateUser(session, &directory, nullptr), 0);
  // The administrator may be sent with the full admin role; the next test shows another role
  // refused for that name.
  HXAPI_UserInfo admin = Account("Admin", "pw", HXAPI_ROLE_FULL_ADMIN);
  EXPECT_EQ(HXAPI_UpdateUser(session, &admin, nullptr), 0);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsConfigChange("<Users><User Username='new' NewUsername='new' Password='pw' Role='10'/>"
                                         "</Users>"),
                          IsConfigChange("<Users><User Username='new' NewUsername='new' Password='pw' Role='-1' "
                                         "Delete='1'/></Users>"),
                          IsConfigChange("<Users><LDAP ID='S-1-5-99' Role='11'/></Users>"),
                          IsConfigChange("<Users><User Username='Admin' NewUsername='Admin' Password='pw' Role='5'/>"
                                         "</Users>")));
}

TEST(UpdateUser, RefusalsSendNothing) {
  Session session(Users());
  Group withoutList{.name = "G"};
  // Two zero ids make Info() write a count of 2. Clearing the pointer afterwards leaves a count
  // without an array.
  withoutList.ids[0].resize(2);
  // Info() returns the address of the structure inside the group, so the changes made after it are
  // seen through this pointer too.
  const HXAPI_UserGroupInfo* faulty = withoutList.Info();
  withoutList.info.videoInputs = nullptr;
  Group nameless;
  const HXAPI_UserGroupInfo* withoutName = nameless.Info();
  // Has to be null rather than empty, and set after Info(), which would otherwise point it to the
  // empty string.
  nameless.info.description.name = nullptr;
  // Each case has one fault, so that its refusal can be put down to that fault. The upper-case
  // ADMIN shows that the administrator's name is recognised regardless of letter case.
  const struct {
    HXAPI_UserInfo user;
    const HXAPI_UserGroupInfo* group;
    const char* why;
  } kRefused[] = {
      {Account("ADMIN", "pw", HXAPI_ROLE_POWER_USER), nullptr, "the administrator is always a full admin"},
      {Account("", "pw", HXAPI_ROLE_LIVE_ONLY), nullptr, "empty name"},
      {Account(nullptr, "pw", HXAPI_ROLE_LIVE_ONLY), nullptr, "no name"},
      {Account("new", "", HXAPI_ROLE_LIVE_ONLY), nullptr, "a local user without a password"},
      {Account("new", nullptr, HXAPI_ROLE_LIVE_ONLY), nullptr, "no password"},
      {Account("new", "pw", HXAPI_ROLE_USER_ADMIN), nullptr, "this server numbers roles as roles"},
      {Account("new", "pw", HXAPI_ROLE_CUSTOM), nullptr, "a custom role without its group"},
      {Account("new", "pw", HXAPI_ROLE_CUSTOM), faulty, "a list of two without its array"},
      {Account("new", "pw", HXAPI_ROLE_CUSTOM), withoutName, "a group without a name"},
      {{.size = sizeof(HXAPI_UserInfo) - 4, .name = const_cast<char*>("new"), .password = const_cast<char*>("pw")},
       nullptr,
       "the size"},
  };
  for (const auto& c : kRefused) EXPECT_EQ(HXAPI_UpdateUser(session, &c.user, c.group), -1) << c.why;
  EXPECT_EQ(HXAPI_UpdateUser(session, nullptr, nullptr), -1);
  // Checked once for all the cases: a refusal must not leave even the first of two packets behind.
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(UpdateUser, ACustomRoleSendsItsGroupFirst) {
  Session session(Users());
  // The PTZ priority is given twice and the last one counts, so 0 and then 4 give '4'. The
  // two-way-audio priority of 25 is cut to '10', and the remote-control priority, left out,
  // becomes '1'. The zero id between the cameras is skipped, and the soft trigger given twice is
  // written once.
  Group night{.name = "Night",
              .priorities = {{HXAPI_PRIORITY_PTZ, 0}, {HXAPI_PRIORITY_TWO_WAY_AUDIO, 25}, {HXAPI_PRIORITY_PTZ, 4}},
              .ids = {{{CameraId(0), 0, CameraId(1)},
                       {AudioId(0)},
                       {kSerialModule | 4 << 8},
                       {kSoftTriggerModule | 7, kSoftTriggerModule | 7}}}};
  // A GUID that the server does not list, which makes this a new group: the library is expected to
  // replace it with one of its own.
  night.info.guid = GuidOf("eeeeeeee-0000-0000-0000-000000000005");
  // The request turns on AllowLive and AllowSearch as well as these two privileges.
  night.info.description.privileges = HXAPI_PRIVILEGE_SAVE_IMAGE | HXAPI_PRIVILEGE_PTZ;
  // With all audio inputs granted, the request says AllAudio='1' and leaves the single audio id
  // out.
  night.info.description.resourceFlags = HXAPI_RESOURCES_AUDIO_INPUTS;
  HXAPI_UserInfo user = Account("new", "pw", HXAPI_ROLE_CUSTOM);
  ASSERT_EQ(HXAPI_UpdateUser(session, &user, night.Info()), 0);

  const std::vector<Packet> requests = session.TakeRequests();
  ASSERT_EQ(requests.size(), 2u);
  // The new GUID differs from run to run, so it is read from the first request, checked for the
  // form of a version 4 GUID, and used to build the rest of the expected text.
  const std::string guid = AttributeAt(requests[0].payload, "Users/UserGroup", "ID");
  EXPECT_THAT(guid, ::testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}"));
  EXPECT_NE(guid, "eeeeeeee-0000-0000-0000-000000000005") << "the server does not know that one";
  // The user is written alike in both packets, with a reference to the group.
  const std::string self =
      "<User Username='new' NewUsername='new' Password='pw' Role='3'><UserGroup ID='" + guid + "'/></User>";
  EXPECT_THAT(
      requests[0],
      IsConfigChange("<Users>" + self + "<UserGroup ID='" + guid +
                     "' Name='Night' PTZPriority='4' TWAPriority='10' RCCPriority='1' AllAudio='1'>"
                     "<Devices ID='{CameraPI}'><Device Number='1'><Video><Input Number='0'/>"
                     "<Input Number='1'/></Video></Device></Devices>"
                     "<Serial ID='{SerialPI}'><Input><Device ID='4'/></Input></Serial>"
                     "<SoftTriggers ID='{SoftTriggerPI}'><Input Number='7'/></SoftTriggers>" +
                     Privileges(kNoAdmin, {"AllowLive", "PTZ", "AllowSearch", "SaveImage"}) + "</UserGroup></Users>"));
  // The second packet repeats the user without the group's definition.
  EXPECT_THAT(requests[1], IsConfigChange("<Users>" + self + "</Users>"));

  // A known group keeps its GUID; one with administrative rights has every resource.
  Group guards{.name = "G"};
  // This GUID is one the server knows, so it is expected back unchanged, both in the user's
  // reference and in the group.
  guards.info.guid = GuidOf(kGuardsId);
  // One administrative bit is enough for AllSystem='1', and no lists are written. No priorities
  // were given, so all three go out as '1'.
  guards.info.description.adminBits = HXAPI_ADMIN_VIEWS;
  ASSERT_EQ(HXAPI_UpdateUser(session, &user, guards.Info()), 0);
  EXPECT_THAT(session.TakeRequests().at(0),
              IsConfigChange(std::string("<Users><User Username='new' NewUsername='new' Password='pw' Role='3'>") +
                             "<UserGroup ID='" + kGuardsId + "'/></User><UserGroup ID='" + kGuardsId +
                             "' Name='G' PTZPriority='1' TWAPriority='1' RCCPriority='1' AllSystem='1'>" +
                             Privileges("AllowCaseAdmin='0' AllowUserAdmin='0' AllowViewAdmin='1' "
                                        "AllowUserViewAdmin='0'",
                                        {}) +
                             "</UserGroup></Users>"));
}

TEST(UpdateUser, AServerOfLevelsKeepsTheInputsWithTheUser) {
  // Here operator has a Level where the other tests have a Role, and the requests follow suit with
  // Level attributes.
  Session session(Users(UsersSection("<User Username='operator' Level='5'/>")));
  // No group is sent to such a server, so the empty name does no harm. The camera and the audio
  // input move into the user's own element, and the serial port is not sent at all.
  Group group{.ids = {{{CameraId(2)}, {AudioId(0)}, {kSerialModule | 4 << 8}, {}}}};
  HXAPI_UserInfo user = Account("new", "pw", HXAPI_ROLE_CUSTOM);
  EXPECT_EQ(HXAPI_UpdateUser(session, &user, group.Info()), 0);
  // This role was refused on a server of roles; here it goes out as Level='6', and without a
  // group.
  user.role = HXAPI_ROLE_USER_ADMIN;
  EXPECT_EQ(HXAPI_UpdateUser(session, &user, nullptr), 0);
  // Index 0 is operator, whose level is repeated with the new password.
  EXPECT_EQ(HXAPI_SetPassword(session, 0, "new"), 0);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsConfigChange("<Users><User Username='new' NewUsername='new' Password='pw' Level='3'>"
                                         "<Devices ID='{CameraPI}'><Device Number='1'><Video><Input Number='2'/>"
                                         "</Video><Audio><Input Number='0'/></Audio></Device></Devices>"
                                         "</User></Users>"),
                          IsConfigChange("<Users><User Username='new' NewUsername='new' Password='pw' Level='6'/>"
                                         "</Users>"),
                          IsConfigChange("<Users><User Username='operator' Level='5' Password='new'/></Users>")));
}

// Ownership is part of the settings: the client "them" holds the user guard and two groups. The
// users operator and late are not in it, and so remain free to change.
constexpr const char* kTheirs = R"(
  <Ownerships><Ownership ClientID="them"><Users><User Username="guard"/>
    <UserGroup ID="aaaaaaaa-0000-0000-0000-000000000001"/><UserGroup ID="bbbbbbbb-0000-0000-0000-000000000002"/>
  </Users></Ownership></Ownerships>)";

/// The group Guards as the server lists it.
Group Guards(const std::string& name = "Guards") {
  // The remote-control priority of 12 is above the 10 that a request can carry, so even this
  // faithful copy cannot be sent back without changing the group.
  Group guards{
      .name = name,
      .priorities = {{HXAPI_PRIORITY_PTZ, 3}, {HXAPI_PRIORITY_REMOTE_CONTROL, 12}},
      .ids = {{{CameraId(0), CameraId(1), CameraId(2)}, {}, {kSerialModule | 4 << 8}, {kSoftTriggerModule | 7}}}};
  guards.info.guid = GuidOf(kGuardsId);
  guards.info.description.privileges = 0x21;
  guards.info.description.resourceFlags = HXAPI_RESOURCES_AUDIO_INPUTS;
  guards.info.description.adminBits = HXAPI_ADMIN_VIEWS;
  return guards;
}

TEST(UpdateUser, WhatAnotherClientOwnsKeepsItsSettings) {
  Session session(Users() + kTheirs);
  HXAPI_UserInfo guard = Account("guard", "secret", HXAPI_ROLE_CUSTOM);
  // The user's own GUID and the group passed along name the same group, as the server has it, so
  // that the first update alters nothing.
  guard.groupGuid = GuidOf(kViewersId);
  Group viewers{.name = "Viewers"};
  viewers.info.guid = GuidOf(kViewersId);
  viewers.info.description = {
      .size = sizeof(HXAPI_RoleDescription), .privileges = 0x9, .resourceFlags = 15, .adminBits = HXAPI_ADMIN_CASES};
  EXPECT_EQ(HXAPI_UpdateUser(session, &guard, viewers.Info()), 0) << "nothing changes";
  // An empty ClientID means that the request goes in this client's own name. Taking the requests
  // here also clears the list for the check at the end.
  EXPECT_EQ(AttributeAt(session.TakeRequests().at(0).payload, "", "ClientID"), "");
  // The password is now the one difference from what the server holds, and that is enough for a
  // refusal.
  guard.password = const_cast<char*>("new");
  EXPECT_EQ(HXAPI_UpdateUser(session, &guard, viewers.Info()), -1) << "their user";
  EXPECT_EQ(HXAPI_SetPassword(session, 1, "new"), -1);

  HXAPI_UserInfo user = Account("new", "pw", HXAPI_ROLE_CUSTOM);
  // The user in the next three updates is new and nobody's. They are refused because of the owned
  // group that comes with it.
  Group renamed = Guards("Wardens");
  EXPECT_EQ(HXAPI_UpdateUser(session, &user, renamed.Info()), -1) << "their group's name";
  Group morePtz = Guards();
  // The first entry is the PTZ priority, raised from 3 to 4.
  morePtz.priorities[0].value = 4;
  EXPECT_EQ(HXAPI_UpdateUser(session, &user, morePtz.Info()), -1) << "their group's priority";
  // 12 would be written as 10, and 10 is not the 12 that the group holds, so this counts as a
  // change of priority.
  Group same = Guards();
  EXPECT_EQ(HXAPI_UpdateUser(session, &user, same.Info()), -1) << "their RCC priority of 12 is sent as 10";
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(UpdateUser, AnotherClientsGroupKeepsEachPriorityAsTheRequestWritesIt) {
  // The group holds a PTZ priority of 3 and a remote-control priority of 10, and no two-way-audio priority.
  Session session(Users(std::string("<User Username='operator' Password='pw' Role='5'/><UserGroup ID='") + kGuardsId +
                        "' Name='Guards' PTZPriority='3' RCCPriority='10'><Privileges AllowLive='1'/></UserGroup>") +
                  kTheirs);
  constexpr uint32_t kPtz = HXAPI_PRIORITY_PTZ;
  constexpr uint32_t kAudio = HXAPI_PRIORITY_TWO_WAY_AUDIO;
  constexpr uint32_t kRemote = HXAPI_PRIORITY_REMOTE_CONTROL;
  // What counts is the value as it would be written, compared with the one held. A remote-control
  // priority of 30 is written as 10 and equals the held 10, so it passes. One left out is written
  // as 1, which differs from 10, so it is refused.
  const struct {
    std::vector<HXAPI_Priority> given;
    std::vector<std::string> written;  // PTZ, two-way audio, remote control; none when refused
    const char* why;
  } cases[] = {
      {{}, {}, "left out, each would be sent as 1"},
      {{{kPtz, 3}, {kRemote, 10}}, {"3", "1", "10"}, "the same"},
      {{{kRemote, 30}, {kPtz, 3}}, {"3", "1", "10"}, "30 is sent as 10"},
      {{{kPtz, 3}, {kRemote, 10}, {kAudio, 7}}, {"3", "7", "10"}, "a kind that the group lacks may be given"},
      {{{kPtz, 4}, {kRemote, 10}}, {}, "another PTZ priority"},
      {{{kPtz, 3}, {kRemote, 10}, {kPtz, 0}}, {}, "the last of a kind counts, and 0 is sent as 1"},
      {{{kPtz, 3}}, {}, "the remote-control priority left out"},
  };
  HXAPI_UserInfo user = Account("new", "pw", HXAPI_ROLE_CUSTOM);
  for (const auto& c : cases) {
    // A camera more, so that the group changes.
    Group guards{.name = "Guards", .priorities = c.given, .ids = {{{CameraId(0)}, {}, {}, {}}}};
    guards.info.guid = GuidOf(kGuardsId);
    guards.info.description.privileges = HXAPI_PRIVILEGE_ALLOW_LIVE;
    const int32_t result = HXAPI_UpdateUser(session, &user, guards.Info());
    const std::vector<Packet> requests = session.TakeRequests();
    // An empty list marks a case that must be refused, with nothing sent.
    if (c.written.empty()) {
      EXPECT_EQ(result, -1) << c.why;
      EXPECT_THAT(requests, IsEmpty()) << c.why;
      continue;
    }
    EXPECT_EQ(result, 0) << c.why;
    ASSERT_EQ(requests.size(), 2u) << c.why;
    EXPECT_EQ(AttributeAt(requests[0].payload, "", "ClientID"), "them") << "made in the owner's name";
    // Collected in the order of the table: PTZ, two-way audio, remote control.
    std::vector<std::string> written;
    for (const char* attribute : {"PTZPriority", "TWAPriority", "RCCPriority"}) {
      written.push_back(AttributeAt(requests[0].payload, "Users/UserGroup", attribute));
    }
    EXPECT_EQ(written, c.written) << c.why;
    // The new user belongs to nobody else, so the second packet goes in this client's own name
    // although the first went in the owner's.
    EXPECT_EQ(AttributeAt(requests[1].payload, "", "ClientID"), "");
  }
}

TEST(UpdateUser, AnotherClientsGroupThatLosesAResourceIsChangedInTheOwnersName) {
  Session session(Users(std::string("<User Username='operator' Password='pw' Role='5'/><UserGroup ID='") + kGuardsId +
                        "' Name='Guards' PTZPriority='3' RCCPriority='10'><Privileges AllowLive='1'/>"
                        "<Devices ID='{CameraPI}'><Device Number='1'><Video><Input Number='0'/><Input Number='1'/>"
                        "</Video></Device></Devices><Serial ID='{SerialPI}'><Input><Device ID='4'/></Input></Serial>"
                        "<SoftTriggers ID='{SoftTriggerPI}'><Input Number='7'/></SoftTriggers></UserGroup>") +
                  kTheirs);
  // The shift binds tighter than the bar, so this is the serial module with 4 in the bits from 8
  // up, which the request shows as Device ID 4.
  const uint32_t port = kSerialModule | 4 << 8;
  const uint32_t trigger = kSoftTriggerModule | 7;
  // The lists are compared as sets: another order, a zero or a repeated camera is no change, and
  // the group goes in this client's name. Taking away a camera, the port or the trigger, or adding
  // a camera, is a change and goes in the owner's. Name and priorities stay equal throughout, as a
  // change there would be refused.
  const struct {
    std::array<std::vector<uint32_t>, 4> ids;
    const char* client;  // in whose name the group is sent
  } cases[] = {
      {{{{CameraId(0), CameraId(1)}, {}, {port}, {trigger}}}, ""},
      {{{{CameraId(1), 0, CameraId(0), CameraId(1)}, {}, {port}, {trigger}}}, ""},
      {{{{CameraId(0)}, {}, {port}, {trigger}}}, "them"},
      {{{{CameraId(0), CameraId(1)}, {}, {}, {trigger}}}, "them"},
      {{{{CameraId(0), CameraId(1)}, {}, {port}, {}}}, "them"},
      {{{{CameraId(0), CameraId(1), CameraId(2)}, {}, {port}, {trigger}}}, "them"},
  };
  HXAPI_UserInfo user = Account("new", "pw", HXAPI_ROLE_CUSTOM);
  for (const auto& c : cases) {
    Group guards{
        .name = "Guards", .priorities = {{HXAPI_PRIORITY_PTZ, 3}, {HXAPI_PRIORITY_REMOTE_CONTROL, 10}}, .ids = c.ids};
    guards.info.guid = GuidOf(kGuardsId);
    guards.info.description.privileges = HXAPI_PRIVILEGE_ALLOW_LIVE;
    ASSERT_EQ(HXAPI_UpdateUser(session, &user, guards.Info()), 0) << c.client;
    const std::vector<Packet> requests = session.TakeRequests();
    ASSERT_EQ(requests.size(), 2u);
    // The loop variable is a reference into the array, so the subtraction gives the index of the
    // failing case.
    EXPECT_EQ(AttributeAt(requests[0].payload, "", "ClientID"), c.client) << &c - cases;
  }
}

TEST(UpdateUser, AnotherClientsAdministratorGroupGivenBackAsReadGoesInTheOwnersName) {
  // A group with an administrative right is written with AllSystem and no list, which drops the lists it holds.
  const struct {
    const char* right;
    uint32_t bit;
  } rights[] = {{"AllowCaseAdmin", HXAPI_ADMIN_CASES},
                {"AllowUserAdmin", HXAPI_ADMIN_USERS},
                {"AllowViewAdmin", HXAPI_ADMIN_VIEWS},
                {"AllowUserViewAdmin", HXAPI_ADMIN_USER_VIEWS}};
  for (const auto& [right, bit] : rights) {
    SCOPED_TRACE(right);
    // A new session for each right, since the server's settings differ in the one attribute under
    // test. The group holds a camera and a soft trigger next to the right, which gives it lists to
    // lose.
    Session session(Users(std::string("<User Username='operator' Password='pw' Role='5'/><UserGroup ID='") + kGuardsId +
                          "' Name='Guards' PTZPriority='3'><Privileges AllowLive='1' " + right +
                          "='1'/><Devices ID='{CameraPI}'><Device Number='1'><Video><Input Number='0'/></Video>"
                          "</Device></Devices><SoftTriggers ID='{SoftTriggerPI}'><Input Number='7'/></SoftTriggers>"
                          "</UserGroup>") +
                    kTheirs);
    GroupRoom guards;
    // The group is read from the server and handed back untouched, so the difference arises purely
    // from how the request writes it.
    ASSERT_EQ(HXAPI_GetUserGroup(session, 0, &guards.info), 0);
    ASSERT_EQ(guards.info.description.adminBits, bit);
    HXAPI_UserInfo user = Account("new", "pw", HXAPI_ROLE_CUSTOM);
    // Accepted although the group is owned by another client, because losing lists counts as a
    // change of resources and not of name or priorities.
    ASSERT_EQ(HXAPI_UpdateUser(session, &user, &guards.info), 0);
    const std::vector<Packet> requests = session.TakeRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(AttributeAt(requests[0].payload, "Users/UserGroup", "AllSystem"), "1");
    EXPECT_EQ(AttributeAt(requests[0].payload, "", "ClientID"), "them");
    // The user's own packet is again in this client's name.
    EXPECT_EQ(AttributeAt(requests[1].payload, "", "ClientID"), "");
  }
  // One that the server holds with AllSystem is unchanged, and goes in this client's name.
  Session session(Users() + kTheirs);
  GroupRoom viewers;
  ASSERT_EQ(HXAPI_GetUserGroup(session, 1, &viewers.info), 0);
  HXAPI_UserInfo user = Account("new", "pw", HXAPI_ROLE_CUSTOM);
  // The group already has AllSystem on the server, so writing it that way takes nothing away.
  ASSERT_EQ(HXAPI_UpdateUser(session, &user, &viewers.info), 0);
  EXPECT_EQ(AttributeAt(session.TakeRequests().at(0).payload, "", "ClientID"), "");
}

TEST(UpdateUser, OwnersLetGoOfWhatIsGone) {
  // In these accounts guard is the one member of the group Viewers; late has a role but no group.
  Session session(Users(R"(<User Username="operator" Role="5"/><User Username="guard" Password="s" Role="3">
      <UserGroup ID="bbbbbbbb-0000-0000-0000-000000000002"/></User><User Username="late" Role="12"/>
      <UserGroup ID="bbbbbbbb-0000-0000-0000-000000000002" Name="Viewers"><Privileges/></UserGroup>)") +
                  kTheirs);
  // Taking the owner's name makes this client the owner of what "them" holds, so guard may now be
  // changed, and the requests carry ClientID='them'.
  ASSERT_EQ(HXAPI_SetOwnershipName(session, "them"), 0);
  HXAPI_UserInfo guard = Account("guard", "s", HXAPI_USER_DELETE);
  EXPECT_EQ(HXAPI_UpdateUser(session, &guard, nullptr), 0);
  // A release is a settings change as well: it deletes entries from the ownership list, not the
  // user or the group itself.
  const auto isRelease = [](const std::string& what) {
    return IsRequest(kConfig, 3,
                     "<hxDVR Delta='1' ClientID='them'><Ownerships ID='{StreamPI}'><Ownership ClientID='them' "
                     "Delete='1'><Users>" +
                         what + "</Users></Ownership></Ownerships></hxDVR>");
  };
  // The order is part of the check: the deletion goes first, then the release of the user, then
  // that of the group, which has lost its last member.
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsRequest(kConfig, 3,
                                    "<hxDVR Delta='1' ClientID='them'><Users><User Username='guard' "
                                    "NewUsername='guard' Password='s' Role='-1' Delete='1'/></Users></hxDVR>"),
                          isRelease("<User Username='guard'/>"),
                          isRelease(std::string("<UserGroup ID='") + kViewersId + "'/>")));

  // A group that another user still belongs to stays owned.
  session.ApplyConfig(Users(UsersSection()) + kTheirs);
  // The new role takes guard out of the group. The user still exists and the group still has a
  // member, so the update is the one request and no release follows.
  guard.role = HXAPI_ROLE_LIVE_ONLY;
  EXPECT_EQ(HXAPI_UpdateUser(session, &guard, nullptr), 0);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(IsPacket(kConfig, 3)));
}

TEST(SetPassword, NamesTheUserWithItsRoleAndGroup) {
  // A user's attributes stay in the order in which the server wrote them, and a new password comes last.
  Session session(Users() + kTheirs);
  // This user already has a password, which is replaced where it stands, before the role.
  EXPECT_EQ(HXAPI_SetPassword(session, 0, "new"), 0);
  // This user has none, so the attribute is added after the others. The reference to the group
  // goes along.
  EXPECT_EQ(HXAPI_SetPassword(session, 3, "new"), 0);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsConfigChange("<Users><User Username='operator' Password='new' Role='5'/></Users>"),
                          IsConfigChange(std::string("<Users><User Username='late' Role='12' Password='new'>") +
                                         "<UserGroup ID='" + kViewersId + "'/></User></Users>")));
  // Index 1 is guard, owned by the other client, so the refusal does not depend on the password
  // given.
  EXPECT_EQ(HXAPI_SetPassword(session, 1, "new"), -1) << "their user";
  EXPECT_EQ(HXAPI_SetPassword(session, 5, "new"), -1);
  EXPECT_EQ(HXAPI_SetPassword(session, 0, nullptr), -1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(SetPassword, GoesOverAllThatTheServerSentOfTheUser) {
  // A user of levels on a server whose own user has roles, a group in another letter case, one that the library does
  // not know, and attributes and texts that it does not read: all go back as the server wrote them.
  const std::string kiosk = R"(<User Username="kiosk" Password="old" Level="3" Note="a&#13;&#10;b&#9;c&#2;">
      <Devices ID="{CameraPI}"><Device Number="1"><Video><Input Number="3"/></Video></Device></Devices></User>)";
  // The GUID in upper case must not be rewritten in lower case, and the unread Shift attribute
  // must survive.
  const std::string guard = R"(<User Username="guard" Role="3" Shift="night">
      <UserGroup ID="BBBBBBBB-0000-0000-0000-000000000002"/></User>)";
  // The group with this GUID is not among those that the library knows, and the reference has an
  // attribute of its own; both have to be sent back.
  const std::string stranger =
      R"(<User Username="stranger" Role="3"><UserGroup ID="dddddddd-0000-0000-0000-000000000004"
      Since="1"/></User>)";
  Session session(Users(UsersSection("<User Username='operator' Password='pw' Role='5'/>" + kiosk + guard + stranger)));
  // Index 0 is operator, so 1 to 3 are the users added here, in that order. The new password
  // contains an ampersand and a line break, which need escaping.
  for (uint32_t index = 1; index <= 3; ++index) EXPECT_EQ(HXAPI_SetPassword(session, index, "n&w\r\n"), 0);
  const auto withPassword = [](std::string element, const std::string& old) {
    // The line break must be written as character references: an XML parser turns a bare one
    // inside an attribute into spaces, and the password would change.
    const std::string password = R"(Password="n&amp;w&#13;&#10;")";
    // The first '>' ends the start tag of the user, provided that no attribute value contains one,
    // so the password becomes the last attribute.
    if (old.empty()) return element.insert(element.find('>'), " " + password);
    // The old attribute must occur in the element exactly as given, or replace() throws.
    return element.replace(element.find(old), old.size(), password);
  };
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsConfigChange("<Users>" + withPassword(kiosk, R"(Password="old")") + "</Users>"),
                          IsConfigChange("<Users>" + withPassword(guard, "") + "</Users>"),
                          IsConfigChange("<Users>" + withPassword(stranger, "") + "</Users>")));
}

}  // namespace
}  // namespace hx::test
