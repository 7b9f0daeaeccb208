/*
 * Checks what the API tells about saved views, their tours, custom layouts and the digital PTZ
 * settings of panes, all read from the configuration. Each test composes XML from small helpers,
 * opens a session on it and queries the getters. Views live in separate tables by kind: those of
 * the server, of the user and of the user's group. Several tests apply a second configuration to
 * show which sections are kept when absent and which are cleared. Much of the checking concerns
 * bad input: unknown names, numbers out of range, buffers that are too small and kinds that do not
 * exist.
 */
#include <array>

#include "support/devices.h"
#include "support/matchers.h"
#include "support/test_plugins.h"

namespace hx::test {
namespace {

using ::testing::FieldsAre;

constexpr uint32_t kSite = kGroupsModule | 1;
// Groups are numbered from 1 with a parent before its children, so North, inside Site, has number
// 2.
constexpr uint32_t kNorth = kGroupsModule | 2;
constexpr uint32_t kPort = kSerialModule | 4 << 8;

/// Four cameras on device 1 and a microphone beside the first, and a group Site with North in it.
std::string Sources(const std::string& cameraChildren = "") {
  // The extra children go into the cameras' own configuration; the digital PTZ tests use them to
  // give the cameras a DigPTZ element.
  return DevicesSection(4, {.children = cameraChildren}, {AudioSpec{}}) +
         R"(<Groups ID="{GroupsPI}"><Group Name="Site"><Group Name="North"><Devices ID="{CameraPI}"><Device Number="1">
              <Video><Input Number="0"/></Video></Device></Devices></Group></Group></Groups>)";
}

// Wraps the inputs as video of device 1, so a Number in them is the index that CameraId takes.
std::string Inputs(const std::string& inputs) {
  return R"(<Devices ID="{CameraPI}"><Device Number="1"><Video>)" + inputs + "</Video></Device></Devices>";
}

std::string ViewsSection(const std::string& views) { return "<Views>" + views + "</Views>"; }

/// Names of the views of a kind, in their order.
std::vector<std::string> Names(Session& session, uint32_t kind = HXAPI_VIEWS_SERVER) {
  // Walks the table by index, so it returns the order of the API, which is sorted by name. A view
  // within folders has their names in front of its own, parted by line feeds.
  std::vector<std::string> names;
  for (uint32_t i = 0; i < HXAPI_GetNumViewsEx(session, kind); ++i) {
    char name[64];
    uint32_t size = sizeof name;
    EXPECT_EQ(HXAPI_GetViewNameEx(session, i, name, &size, kind), 0);
    names.emplace_back(name);
  }
  return names;
}

// A copy of one tour that can be compared whole. A step holds position, dwell and view name, and
// -1 stands for a position or dwell that the configuration leaves out.
struct Tour {
  std::string name, description;
  int32_t index;
  std::vector<std::tuple<int32_t, int64_t, std::string>> steps;

  // The matchers compare complete tours, including the order of their steps.
  bool operator==(const Tour&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages in place of a
// dump of the object's bytes.
void PrintTo(const Tour& tour, std::ostream* out) { *out << tour.name << " with " << tour.steps.size() << " steps"; }

std::vector<Tour> Tours(Session& session, uint32_t kind = HXAPI_VIEWS_SERVER) {
  std::vector<Tour> tours;
  for (uint32_t i = 0; i < static_cast<uint32_t>(HXAPI_NumToursEx(session, kind)); ++i) {
    // The size has to be set before the call, which refuses a record that states less than the
    // structure's size.
    HXAPI_TourInfo info{.size = sizeof info};
    EXPECT_EQ(HXAPI_GetTourInfoEx(session, i, &info, kind), 0);
    // The texts are copied into strings of this object, so the result does not depend on the
    // session's tables staying as they are.
    Tour& tour = tours.emplace_back(Tour{info.name, info.description, info.index, {}});
    for (uint32_t s = 0; s < info.stepCount; ++s) {
      tour.steps.emplace_back(info.steps[s]->position, info.steps[s]->dwell, info.steps[s]->view);
    }
  }
  return tours;
}

// Uses every kind of pane once or twice: camera 0 in pane 0, the group North in 1, camera 1 in 2
// and port 4 in 3. Its step of the tour Round has position 5, and the tour Loose has neither
// number nor position.
const std::string kLobby = R"(<View Name="Lobby" Desc="The front door" Index="2" Layout="4">)" +
                           Inputs(R"(<Input Number="0" Position="0"/><Input Number="1" Position="2"/>)") +
                           R"(<Groups><Group Name="Site/North" Position="1"/></Groups>
                              <Serial><Input><Device ID="4" Position="3"/></Input></Serial>
                              <Tour Index="1" Name="Round" Position="5" Dwell="10" Desc="All of it"/>
                              <Tour Name="Loose"/></View>)";

// Gone refers to a camera that does not exist, so the view is dropped and its tour step with it;
// at position 1 that step would otherwise lead the tour Round. Monitor stays, since an event
// profile is something to show. A group path may be written with a slash or a backslash.
TEST(Views, TheTablesHoldFoldersAndLeaveOutWhatShowsNothing) {
  Session session(Sources() +
                  ViewsSection(kLobby + R"(
    <View Name="Gone">)" + Inputs(R"(<Input Number="9"/>)") +
                               R"(<Tour Index="1" Name="Round" Position="1"/></View>
    <View Name="Monitor"><Events><Profile Position="0"/></Events></View>
    <Folder Name="Site"><Folder Name="North">
      <View Name="Gate" Layout="1"><Groups><Group Name="Site\North"/></Groups>
        <Tour Index="1" Name="Round" Position="2" Dwell="5"/><Tour Index="1" Name="Round"/>
        <Tour Index="1" Name="Round" Position="2" Dwell="7"/></View></Folder></Folder>
    <View Name="Zebra">)" + Inputs(R"(<Input Number="3"/>)") +
                               R"(</View><View Name="Lobby\" Layout="1"><Events><Profile/></Events></View>)"));

  // The names come sorted, not in the order of the document, where Zebra stands before the second
  // Lobby. Folders are joined by line feeds, so the backslash that ends that name is an ordinary
  // character.
  EXPECT_THAT(Names(session), ElementsAre("Lobby", "Lobby\\", "Monitor", "Site\nNorth\nGate", "Zebra"));
  EXPECT_EQ(HXAPI_GetNumViews(session), 5);
  // A kind that does not exist counts no views.
  EXPECT_EQ(HXAPI_GetNumViewsEx(session, 3), 0u);
  // The order is the Index attribute. A view without one and a view that was dropped both give -1,
  // as does a missing Layout.
  EXPECT_EQ(HXAPI_GetViewOrder(session, "Lobby"), 2);
  EXPECT_EQ(HXAPI_GetViewOrder(session, "Zebra"), -1);
  EXPECT_EQ(HXAPI_GetViewOrder(session, "Gone"), -1);
  EXPECT_EQ(HXAPI_GetViewLayout(session, "Lobby"), 4);
  EXPECT_EQ(HXAPI_GetViewLayout(session, "Zebra"), -1);
  EXPECT_EQ(HXAPI_GetAudioForView(session, "Lobby"), 0u);

  // Steps of one number and name make one tour, in the order of their positions; an equal one goes first.
  EXPECT_THAT(Tours(session), ElementsAre(Tour{"Round",
                                               "All of it",
                                               1,
                                               {{2, 7, "Site\nNorth\nGate"},
                                                {2, 5, "Site\nNorth\nGate"},
                                                {5, 10, "Lobby"},
                                                {-1, -1, "Site\nNorth\nGate"}}},
                                          Tour{"Loose", "", -1, {{-1, -1, "Lobby"}}}));
  // Round is one tour although its steps come from two views, and Loose is the other.
  EXPECT_EQ(HXAPI_NumTours(session), 2u);

  // A configuration without the section keeps them; one with it replaces them.
  session.ApplyConfig(Sources());
  // Compare the custom layouts in a later test, which a configuration without their section does
  // clear.
  EXPECT_EQ(HXAPI_GetNumViews(session), 5);
  session.ApplyConfig(Sources() + ViewsSection(""));
  EXPECT_EQ(HXAPI_GetNumViews(session), 0);
  EXPECT_EQ(HXAPI_NumTours(session), 0u);
}

// Asks for the content of panes by kind. The three views cover mixed content, inputs that leave
// out attributes, and a microphone that does not exist.
TEST(Views, APaneIsACameraAGroupAnEventMonitorOrAPort) {
  Session session(Sources() + ViewsSection(kLobby + R"(<View Name="Audio" Layout="2">)" +
                                           R"(<Devices ID="{CameraPI}"><Device Number="1"><Video><Input Number="2"/>
                                                <Input Position="1"/><Input Number="3" Position="2"/></Video>
                                                <Audio><Input Number="0"/></Audio></Device></Devices></View>)" +
                                           R"(<View Name="Mute" Layout="1">)" + Inputs(R"(<Input Number="0"/>)") +
                                           R"(<Audio><Input Number="5"/></Audio><Events><Profile/></Events></View>)"));
  EXPECT_EQ(HXAPI_GetCameraInView(session, "Lobby", 0), CameraId(0));
  // The camera getter answers 0 for a pane that shows something else, just as for one that is
  // empty or outside the view.
  EXPECT_EQ(HXAPI_GetCameraInView(session, "Lobby", 1), 0u) << "a group";
  EXPECT_EQ(HXAPI_GetCameraInView(session, "Lobby", 2), CameraId(1));
  EXPECT_EQ(HXAPI_GetCameraInView(session, "Lobby", 3), 0u);
  EXPECT_EQ(HXAPI_GetCameraInView(session, "Lobby", 4), 0u);
  // The name is looked up in the table of the kind asked for, and Lobby is not in this one.
  EXPECT_EQ(HXAPI_GetCameraInViewEx(session, "Lobby", 0, 1), 0u);

  // The kind goes in as a question and comes back as an answer. Asking pane 1 for a camera returns
  // the group and changes the kind to match. Asking the port's pane for a group returns nothing
  // and the kind for none. A question for a port or audio, an unknown kind or a pane outside the
  // view leaves the kind as it was.
  const struct {
    uint32_t position;
    int32_t asked;
    uint32_t result;
    int32_t told;
  } items[] = {
      {0, HXAPI_VIEW_ITEM_CAMERA, CameraId(0), HXAPI_VIEW_ITEM_CAMERA},
      {1, HXAPI_VIEW_ITEM_CAMERA, kNorth, HXAPI_VIEW_ITEM_GROUP},
      {1, HXAPI_VIEW_ITEM_GROUP, kNorth, HXAPI_VIEW_ITEM_GROUP},
      {3, HXAPI_VIEW_ITEM_GROUP, 0, HXAPI_VIEW_ITEM_NONE},
      {3, HXAPI_VIEW_ITEM_SERIAL_PORT, kPort, HXAPI_VIEW_ITEM_SERIAL_PORT},
      {0, HXAPI_VIEW_ITEM_SERIAL_PORT, 0, HXAPI_VIEW_ITEM_SERIAL_PORT},
      {9, HXAPI_VIEW_ITEM_CAMERA, 0, HXAPI_VIEW_ITEM_CAMERA},
      {0, HXAPI_VIEW_ITEM_AUDIO, 0, HXAPI_VIEW_ITEM_AUDIO},
      {0, 7, 0, 7},
  };
  for (const auto& [position, asked, result, told] : items) {
    int32_t kind = asked;
    EXPECT_EQ(HXAPI_GetViewItem(session, "Lobby", position, &kind), result) << position << " " << asked;
    EXPECT_EQ(kind, told) << position << " " << asked;
  }
  // The kind is required; without it the result is 0 even though the pane holds a camera.
  EXPECT_EQ(HXAPI_GetViewItem(session, "Lobby", 0, nullptr), 0u);

  // Inputs take the number and the position read last; a context goes into the top bits.
  EXPECT_EQ(HXAPI_GetCameraInView(session, "Audio", 0), CameraId(2));
  // The second input gives a position but no number, so it takes over number 2 from the input
  // before it.
  EXPECT_EQ(HXAPI_GetCameraInView(session, "Audio", 1), CameraId(2));
  EXPECT_EQ(HXAPI_GetCameraInView(session, "Audio", 2), 0u) << "beyond the view's two panes";
  int32_t asked = HXAPI_VIEW_ITEM_AUDIO;
  EXPECT_EQ(HXAPI_GetViewItem(session, "Audio", 0, &asked), AudioId(0));
  EXPECT_EQ(HXAPI_GetAudioForView(session, "Audio"), AudioId(0));
  // Audio input 5 is not among the configured devices. The view itself remains, because it has a
  // camera and an event profile.
  EXPECT_EQ(HXAPI_GetAudioForView(session, "Mute"), 0u) << "no such microphone";
  EXPECT_EQ(HXAPI_GetAudioForViewEx(session, "Audio", 3), 0u);
}

// Numbers too large for their part of an id must be rejected, not allowed to spill into the
// neighbouring bits and name something else. The negative input number in pane 3 is treated alike.
TEST(Views, ANumberOutsideItsFieldNamesNoCameraOrPort) {
  // Input 256 would be input 0 of the next device, context 16 context 0, port 256 a port of another module.
  Session session(DevicesSection(17) +
                  ViewsSection(R"(<View Name="Wrap" Layout="4">)" + Inputs(R"(<Input Number="256" Position="0"/>
                                                              <Input Number="-1" Position="3"/>)") +
                               R"(<Devices ID="{CameraPI}"><Device Number="1"><Context Number="16">
                                                         <Video><Input Number="0" Position="1"/></Video></Context>
                                                       </Device></Devices>
                                                       <Serial><Input><Device ID="256" Position="2"/></Input></Serial>
                                                     </View>)"));
  for (const uint32_t pane : {0U, 1U, 2U, 3U}) {
    for (const int32_t asked : {HXAPI_VIEW_ITEM_CAMERA, HXAPI_VIEW_ITEM_SERIAL_PORT}) {
      // Reset for each question, as the call may overwrite it.
      int32_t kind = asked;
      EXPECT_EQ(HXAPI_GetViewItem(session, "Wrap", pane, &kind), 0U) << pane << " " << asked;
    }
  }
}

// 4294967297 is 2 to the 32nd plus 1, so cut to 32 bits it would be pane 1 and displace camera 0.
// Likewise 18446744073709551618 would become 2 and collide with the group North. Such an entry is
// to be left out altogether.
TEST(Views, APositionThat32BitsDoNotHoldNamesNoPane) {
  // Each of them would take the position read before it.
  Session session(Sources() +
                  ViewsSection(R"(<View Name="Wide" Layout="4">)" + Inputs(R"(<Input Number="0" Position="1"/>
                                                     <Input Number="1" Position="4294967297"/>)") +
                               R"(<Groups><Group Name="Site/North" Position="2"/>
                                                <Group Name="Site" Position="-2147483649"/></Groups>
                                              <Events><Profile Position="18446744073709551618"/></Events></View>)"));
  // Camera 0 keeps pane 1, so the later input neither wrapped round to it nor inherited its
  // position.
  EXPECT_EQ(HXAPI_GetCameraInView(session, "Wide", 1), CameraId(0));
  int32_t kind = HXAPI_VIEW_ITEM_GROUP;
  EXPECT_EQ(HXAPI_GetViewItem(session, "Wide", 2, &kind), kNorth);
  // The rejected entries must not fall back to pane 0 either, nor turn up in the remaining pane.
  for (const uint32_t pane : {0U, 3U}) {
    kind = HXAPI_VIEW_ITEM_CAMERA;
    EXPECT_EQ(HXAPI_GetViewItem(session, "Wide", pane, &kind), 0U) << pane;
  }
}

// Each view is named after the section that holds it, so the lists show which sections matched.
// The user's views, those of the group and the shared ones are kept in three tables and never
// mixed.
TEST(Views, EachUserSeesTheirOwnViewsAndThoseOfTheirGroup) {
  // The event profile gives the view something to show; without any content it would be left out
  // of the tables.
  const auto view = [](const std::string& name) {
    return "<View Name='" + name + "' Layout='1'><Events><Profile/></Events></View>";
  };
  // The near misses matter as much as the matches: another user's section, the group id "04"
  // beside "4", and a group section without an id. A user section inside a folder still counts,
  // and its views carry the folder's name.
  const std::string views = ViewsSection(
      view("Shared") + "<UserViews Username='someone'>" + view("Theirs") + "</UserViews>" +
      "<UserViews Username='ADMIN'>" + view("Of admin") + "</UserViews>" + "<UserViews Username='" + kUser + "'>" +
      view("Mine") + "<Folder Name='F'>" + view("Deep") + "</Folder></UserViews>" + "<UserViews ID='cn=op'>" +
      view("Of directory") + "</UserViews>" + "<UserGroupViews ID='04'>" + view("Zero four") +
      "</UserGroupViews><UserGroupViews ID='4'>" + view("Power") + "</UserGroupViews><UserGroupViews ID='17'>" +
      view("Seventeen") + "</UserGroupViews>" + "<UserGroupViews>" + view("No id") + "</UserGroupViews>" +
      "<Folder Name='Site'>" + "<UserViews Username='" + kUser + "'>" + view("Nested") + "</UserViews></Folder>");
  const std::string custom = std::string("<Users><User Username='") + kUser +
                             "' Role='3'><UserGroup ID='17'/></User><UserGroup ID='17'><Privileges LiveViews='1'/>"
                             "</UserGroup></Users>";
  const std::string power = std::string("<Users><User Username='") + kUser + "' Role='4'/></Users>";
  // Role 4 selects the group views with ID 4, while the custom role 3 takes those of the user's
  // group, 17. The account admin finds the section written ADMIN, so user names match without
  // regard to case. A directory account is matched by its ID.
  const struct {
    Account account;
    std::string users;
    std::vector<std::string> own, group;
  } cases[] = {
      {{}, power, {"F\nDeep", "Mine", "Site\nNested"}, {"Power"}},
      {{}, custom, {"F\nDeep", "Mine", "Site\nNested"}, {"Seventeen"}},
      {{.user = "admin"}, "", {"Of admin"}, {}},
      {{.directoryId = "cn=op"}, "", {"Of directory"}, {}},
  };
  for (const auto& [account, users, own, group] : cases) {
    Session session(ServerOptions{.accounts = {account}, .config = ConfigDocument(users + views)});
    // The shared view is visible to each of these accounts, whatever else they have.
    EXPECT_THAT(Names(session), ElementsAre("Shared")) << account.user;
    EXPECT_EQ(Names(session, HXAPI_VIEWS_USER), own) << account.user;
    EXPECT_EQ(Names(session, HXAPI_VIEWS_USER_GROUP), group) << account.user;
  }
}

// The right to live video does not include views. Either of the two view privileges is enough, and
// it opens the tours along with the views.
TEST(Views, AUserWithoutViewPrivilegesHasNone) {
  const std::string views = ViewsSection(
      "<View Name='A' Layout='1'><Events><Profile/></Events>"
      "<Tour Name='T' Index='1'/></View>");
  // Opens a session for a custom user with the given privilege attributes added, and returns the
  // number of views and of tours.
  const auto seen = [&](const std::string& privileges) {
    Session session(std::string("<Users><User Username='") + kUser +
                        "' Role='3'><UserGroup ID='g'/></User><UserGroup ID='g'><Privileges AllowLive='1' " +
                        privileges + "/></UserGroup></Users>" + views,
                    HXAPI_ROLE_CUSTOM);
    return std::pair(HXAPI_GetNumViews(session), HXAPI_NumTours(session));
  };
  EXPECT_EQ(seen(""), std::pair(0, 0u));
  EXPECT_EQ(seen("LiveViews='1'"), std::pair(1, 1u));
  EXPECT_EQ(seen("SearchViews='1'"), std::pair(1, 1u));
}

// The two kinds of text getter treat a small buffer differently: a name is copied whole or refused
// with the size it needs, while a description is cut to fit and still counts as success.
TEST(Views, TextGettersMeasureAndCut) {
  Session session(Sources() + ViewsSection(kLobby));
  char name[6] = "xxxxx";
  uint32_t size = 0;
  // With no room stated the buffer is left alone, and the size becomes 6, five letters and the
  // zero.
  EXPECT_EQ(HXAPI_GetViewName(session, 0, name, &size), HXAPI_VIEW_NAME_NO_ROOM);
  EXPECT_EQ(size, 6u);
  // The size is now sufficient, but a null buffer still counts as having no room. Because the size
  // stays 6, the next call succeeds with it.
  EXPECT_EQ(HXAPI_GetViewName(session, 0, nullptr, &size), HXAPI_VIEW_NAME_NO_ROOM);
  EXPECT_STREQ(name, "xxxxx");
  EXPECT_EQ(HXAPI_GetViewName(session, 0, name, &size), 0);
  EXPECT_STREQ(name, "Lobby");
  // One byte short: the letters would fit but not the zero.
  size = 5;
  EXPECT_EQ(HXAPI_GetViewName(session, 0, name, &size), HXAPI_VIEW_NAME_NO_ROOM);
  EXPECT_EQ(HXAPI_GetViewName(session, 0, name, nullptr), HXAPI_VIEW_NAME_NO_ROOM);
  EXPECT_EQ(HXAPI_GetViewName(session, 1, name, &size), -1);
  EXPECT_EQ(HXAPI_GetViewNameEx(session, 0, name, &size, 3), HXAPI_VIEW_BAD_KIND);

  char description[8] = "yyyyyyy";
  // A room of 0 succeeds without writing, not even a terminating zero.
  EXPECT_EQ(HXAPI_GetViewDescription(session, "Lobby", description, 0), 0);
  EXPECT_STREQ(description, "yyyyyyy");
  EXPECT_EQ(HXAPI_GetViewDescription(session, "Lobby", description, sizeof description), 0);
  // Eight bytes keep seven characters of "The front door" and the zero.
  EXPECT_STREQ(description, "The fro");
  EXPECT_EQ(HXAPI_GetViewDescription(session, "Lobby", nullptr, 8), 0);
  // View names match with their case, and a null name is simply not found. The cast gives the list
  // one element type, which a bare nullptr beside string literals would not allow.
  for (const char* missing : {"lobby", "", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(HXAPI_GetViewDescription(session, missing, description, sizeof description), -1);
    EXPECT_EQ(HXAPI_GetViewOrder(session, missing), -1);
    EXPECT_EQ(HXAPI_GetViewLayout(session, missing), -1);
    EXPECT_EQ(HXAPI_GetCameraInView(session, missing, 0), 0u);
  }
  EXPECT_EQ(HXAPI_GetViewDescriptionEx(session, "Lobby", description, sizeof description, 3), -1);
  EXPECT_EQ(HXAPI_GetViewOrderEx(session, "Lobby", 3), -1);

  // A record one byte too small is refused and not written to, so the name in it is still null.
  HXAPI_TourInfo info{.size = sizeof info - 1};
  EXPECT_EQ(HXAPI_GetTourInfo(session, 0, &info), -1);
  EXPECT_EQ(info.name, nullptr);
  info.size = sizeof info;
  // Lobby defines two tours, so index 2 is the first one past the end.
  EXPECT_EQ(HXAPI_GetTourInfo(session, 2, &info), -1);
  EXPECT_EQ(HXAPI_GetTourInfoEx(session, 0, &info, 3), -1);
  EXPECT_EQ(HXAPI_GetTourInfo(session, 0, nullptr), -1);
  EXPECT_EQ(HXAPI_NumToursEx(session, UINT32_MAX), 0);
}

// Checks the rectangle of a pane, first in the standard layouts, which depend on the panel's
// shape, and then in a grid that a view brings along. The view Own states nine panes but lists
// five items, and the items decide.
TEST(Views, PanesLieInTheViewsGridOrInTheStandardLayout) {
  const std::string profile = "<Events><Profile/></Events>";
  std::string grid = "<Layout Rows='3' Cols='2'>";
  // Five items fill a grid three across and two down. Rows is the count across and Cols the count
  // down, which is why X runs to 2 while Cols is 2.
  for (int i = 0; i < 5; ++i)
    grid += "<Item X='" + std::to_string(i % 3) + "' Y='" + std::to_string(i / 3) + "' Width='1' Height='1'/>";
  Session session(ViewsSection("<View Name='Six' Layout='6'>" + profile + "</View><View Name='Fifty' Layout='50'>" +
                               profile + "</View><View Name='Own' Layout='9'>" + profile + grid + "</Layout></View>"));
  using Rect = std::array<int32_t, 4>;
  const auto at = [&](const char* view, int32_t width, int32_t height, int32_t position, int32_t* result = nullptr) {
    // The sevens show whether the call wrote anything.
    Rect rect{7, 7, 7, 7};
    const int32_t got =
        HXAPI_GetPositionInView(session, view, width, height, position, &rect[0], &rect[1], &rect[2], &rect[3]);
    if (result) *result = got;
    // A failed call gives a rectangle of zeros, so the tests of failures look at the result
    // instead.
    return got == 0 ? rect : Rect{};
  };
  // On a wide panel six panes form three columns of 640 and two rows of 540, and pane 1 is the
  // second in the first row.
  EXPECT_EQ(at("Six", 1920, 1080, 1), (Rect{640, 0, 640, 540})) << "wide";
  // On a square panel the first pane is larger, and pane 1 stands in the third column of 333. Its
  // left edge is twice the rounded cell, 666.
  EXPECT_EQ(at("Six", 1000, 1000, 1), (Rect{666, 0, 333, 333}));
  // If either side of the panel is 0 there is nothing to scale to, and the rectangle is given in
  // grid cells.
  EXPECT_EQ(at("Six", 0, 1000, 1), (Rect{2, 0, 1, 1})) << "in cells";
  EXPECT_EQ(at("Six", 1000, 0, 0), (Rect{0, 0, 1, 1})) << "a panel without height is wide";
  // The call succeeds but has no place for this pane, so it leaves the rectangle untouched.
  // Without a panel size it writes -1 into each part.
  EXPECT_EQ(at("Fifty", 100, 100, 48), (Rect{7, 7, 7, 7})) << "beyond the 48 panes";
  EXPECT_EQ(at("Fifty", 0, 0, 48), (Rect{-1, -1, -1, -1}));
  EXPECT_EQ(at("Fifty", 0, 0, -1), (Rect{-1, -1, -1, -1}));
  EXPECT_EQ(HXAPI_GetViewLayout(session, "Own"), 5);
  // Pane 4 has X 1 and Y 1. On 300 by 200 a cell is 100 wide and 100 high, so all four numbers are
  // 100.
  EXPECT_EQ(at("Own", 300, 200, 4), (Rect{100, 100, 100, 100}));
  int32_t result = 0;
  // The five items are panes 0 to 4, so 5 is refused, as are pane 6 of the view Six and a view
  // that does not exist.
  at("Own", 300, 200, 5, &result);
  EXPECT_EQ(result, -1);
  at("Six", 300, 200, 6, &result);
  EXPECT_EQ(result, -1);
  at("Nine", 300, 200, 0, &result);
  EXPECT_EQ(result, -1);

  int32_t x = 0;
  // All four results are required, and one null pointer is enough to be refused.
  EXPECT_EQ(HXAPI_GetPositionInView(session, "Six", 10, 10, 0, &x, &x, &x, nullptr), -1);
  EXPECT_EQ(HXAPI_GetPositionInViewEx(session, "Six", 10, 10, 0, &x, &x, &x, &x, 3), -1);
}

// A layout with unusable dimensions or items keeps its name in the list but has no slots. Unlike
// views, custom layouts do not survive a configuration that leaves out their section.
TEST(Views, CustomLayoutsAreThoseOfTheLastConfiguration) {
  // Lays out the given number of unit items in rows of three, then appends the bad item, if there
  // is one.
  const auto items = [](int count, const std::string& bad = "") {
    std::string xml;
    for (int i = 0; i < count; ++i)
      xml += "<Item X='" + std::to_string(i % 3) + "' Y='" + std::to_string(i / 3) + "' Width='1' Height='1'/>";
    return xml + bad;
  };
  // One fault for each layout: no extent across, Cols missing, Cols not a number, 49 items, a
  // negative width. Loose is accepted, since "2abc" is read as 2. The unnamed layout occurs twice,
  // and the later one replaces the earlier.
  Session session("<Layouts><Layout Name='Wide' Description='Three by two' Rows='3' Cols='2' PanelSize='2'>" +
                  items(6) + "</Layout><Layout Name='Zero' Rows='0' Cols='2'>" + items(1) +
                  "</Layout><Layout Name='NoCols' Rows='2'>" + items(1) +
                  "</Layout><Layout Name='Letters' Rows='2' Cols='x1'>" + items(1) +
                  "</Layout><Layout Name='Many' Rows='8' Cols='7'>" + items(49) +
                  "</Layout><Layout Name='Negative' Rows='2' "
                  "Cols='2'>" +
                  items(1, "<Item X='0' Y='0' Width='-1' Height='1'/>") +
                  "</Layout><Layout Name='Loose' "
                  "Rows='2abc' Cols='1'>" +
                  items(2) + "</Layout><Layout Rows='1' Cols='1'>" + items(1) +
                  "</Layout><Layout Description='again' Rows='1' Cols='1'/></Layouts>");
  const auto size = [&](const char* name) {
    // The value -7 tells an untouched result from a written zero.
    int32_t columns = -7;
    int32_t rows = -7;
    const int32_t slots = HXAPI_GetCustomLayoutSize(session, name, &columns, &rows);
    return std::tuple(slots, columns, rows);
  };
  // Nine elements give eight layouts, because the two without a name share the empty one.
  ASSERT_EQ(HXAPI_GetNumCustomLayouts(session), 8);
  std::vector<std::string> names;
  for (uint32_t i = 0; i < 8; ++i) names.emplace_back(HXAPI_GetCustomLayoutName(session, i));
  EXPECT_THAT(names, ElementsAre("", "Letters", "Loose", "Many", "Negative", "NoCols", "Wide", "Zero"));
  EXPECT_EQ(HXAPI_GetCustomLayoutName(session, 8), nullptr);
  EXPECT_STREQ(HXAPI_GetCustomLayoutDescription(session, "Wide"), "Three by two");
  // The description comes from the second unnamed layout, which also explains its size of zero
  // below, as it has no items.
  EXPECT_STREQ(HXAPI_GetCustomLayoutDescription(session, ""), "again");
  EXPECT_EQ(HXAPI_GetCustomLayoutDescription(session, "wide"), nullptr);
  EXPECT_EQ(HXAPI_GetCustomLayoutDescription(session, nullptr), nullptr);
  // Slots, columns and rows: Rows='3' is reported as three columns and Cols='2' as two rows.
  EXPECT_THAT(size("Wide"), FieldsAre(6, 3, 2));
  EXPECT_THAT(size("Loose"), FieldsAre(2, 2, 1));
  for (const char* empty : {"Zero", "NoCols", "Letters", "Many", "Negative", ""}) {
    // A known layout without usable slots writes zeros, whereas an unknown name, tested next,
    // returns 0 as well but leaves both results alone.
    EXPECT_THAT(size(empty), FieldsAre(0, 0, 0)) << empty;
  }
  EXPECT_THAT(size("None"), FieldsAre(0, -7, -7));
  EXPECT_EQ(HXAPI_GetCustomLayoutSize(session, "Wide", nullptr, nullptr), 6);

  std::array<int32_t, 4> slot{};
  // Item 4 of a grid three across has X 1 and Y 1, and each item is one cell in size.
  EXPECT_EQ(HXAPI_GetCustomLayoutSlot(session, "Wide", 4, &slot[0], &slot[1], &slot[2], &slot[3]), 0);
  EXPECT_THAT(slot, ElementsAre(1, 1, 1, 1));
  // The results are optional here, so this asks merely whether the slot exists.
  EXPECT_EQ(HXAPI_GetCustomLayoutSlot(session, "Wide", 5, nullptr, nullptr, nullptr, nullptr), 0);
  // A slot past the end and an unknown layout give different codes, so a host can tell them apart.
  EXPECT_EQ(HXAPI_GetCustomLayoutSlot(session, "Wide", 6, &slot[0], &slot[1], &slot[2], &slot[3]),
            HXAPI_LAYOUT_NO_SLOT);
  EXPECT_EQ(HXAPI_GetCustomLayoutSlot(session, "None", 0, &slot[0], &slot[1], &slot[2], &slot[3]), -1);

  // A shorter list leaves only its own, an empty or missing one none.
  session.ApplyConfig("<Layouts><Layout Name='Wide' Rows='1' Cols='1'>" + items(1) + "</Layout></Layouts>");
  EXPECT_EQ(HXAPI_GetNumCustomLayouts(session), 1);
  EXPECT_THAT(size("Wide"), FieldsAre(1, 1, 1));
  EXPECT_STREQ(HXAPI_GetCustomLayoutDescription(session, "Wide"), "");
  EXPECT_THAT(size("Loose"), FieldsAre(0, -7, -7));
  for (const char* none : {"<Layouts/>", ""}) {
    // Puts a layout in place before each round; otherwise the second one would find nothing to
    // clear.
    session.ApplyConfig("<Layouts><Layout Name='Wide' Rows='1' Cols='1'>" + items(1) + "</Layout></Layouts>");
    session.ApplyConfig(none);
    EXPECT_EQ(HXAPI_GetNumCustomLayouts(session), 0) << none;
    EXPECT_EQ(HXAPI_GetCustomLayoutName(session, 0), nullptr);
  }
}

// Reads the type that each pane's DigPTZ element asks for, then applies one to a digital PTZ
// camera. The cameras here have a plain DigPTZ element without a fisheye mode, which matters for
// panes that state no SubMode.
TEST(Views, APaneGivesItsDigitalPtzToADigitalPtzCamera) {
  // Builds a view of one pane, so pane 1 of any of them is outside the view.
  const auto pane = [](const std::string& name, int input, const std::string& digPtz) {
    return "<View Name='" + name + "' Layout='1'>" +
           Inputs("<Input Number='" + std::to_string(input) + "'>" + digPtz + "</Input>") + "</View>";
  };
  // Without a SubMode the attributes decide: a rectangle means cropping and a pan angle the first
  // dewarped view. SubMode 3 names its view directly, and 4 is none that is known.
  const std::string views =
      ViewsSection(pane("Crop", 0, "<DigPTZ Left='32' Top='24' Width='176' Height='144'/>") + pane("Plain", 1, "") +
                   pane("Angles", 0, "<DigPTZ Pan='10.5'/>") + pane("Third", 0, "<DigPTZ SubMode='3'/>") +
                   pane("Odd", 0, "<DigPTZ SubMode='4'/>"));
  Session session(Sources("<DigPTZ/>") + views);
  EXPECT_EQ(HXAPI_GetDigitalPTZTypeForView(session, "Crop", 0), HXAPI_DIGITAL_PTZ_CROP);
  EXPECT_EQ(HXAPI_GetDigitalPTZTypeForView(session, "Angles", 0), HXAPI_DIGITAL_PTZ_DEWARP_1);
  EXPECT_EQ(HXAPI_GetDigitalPTZTypeForView(session, "Third", 0), HXAPI_DIGITAL_PTZ_DEWARP_3);
  EXPECT_EQ(HXAPI_GetDigitalPTZTypeForView(session, "Odd", 0), 0);
  // A pane without settings gives 0, while a pane or kind that does not exist gives -1.
  EXPECT_EQ(HXAPI_GetDigitalPTZTypeForView(session, "Plain", 0), 0) << "no settings";
  EXPECT_EQ(HXAPI_GetDigitalPTZTypeForView(session, "Crop", 1), -1);
  EXPECT_EQ(HXAPI_GetDigitalPTZTypeForViewEx(session, "Crop", 0, 3), -1);

  const uint32_t view = HXAPI_CreateDigitalPTZCamera(session, CameraId(0), HXAPI_DIGITAL_PTZ_CROP);
  ASSERT_NE(view, 0u);
  // The pane's settings are copied to the camera, whose source rectangle then has the numbers of
  // the view's XML.
  EXPECT_EQ(HXAPI_ApplyDigitalPTZSettingsForView(session, "Crop", 0, view), 0);
  std::array<int32_t, 4> rect{};
  EXPECT_EQ(HXAPI_GetDigitalPTZSourceRect(session, view, &rect[0], &rect[1], &rect[2], &rect[3]), 0);
  EXPECT_THAT(rect, ElementsAre(32, 24, 176, 144));
  // Applying needs settings in the pane as well as a digital PTZ camera to receive them; a real
  // camera is refused.
  EXPECT_EQ(HXAPI_ApplyDigitalPTZSettingsForView(session, "Plain", 0, view), -1);
  EXPECT_EQ(HXAPI_ApplyDigitalPTZSettingsForView(session, "Crop", 0, CameraId(0)), -1) << "a real camera";
  EXPECT_EQ(HXAPI_ApplyDigitalPTZSettingsForViewEx(session, "Crop", 0, view, 3), -1);
  // Applying settings is local to the session and sends nothing to the server.
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

// Here the camera's own configuration has a fisheye mode. A pane with just a Left attribute, which
// would mean cropping on a plain camera, is now for the first dewarped view.
TEST(Views, APaneWithoutASubModeIsForTheFirstDewarpedViewOfACameraThatDewarps) {
  // Declared before the session, so the plugin is in place when the session opens and outlives it.
  const ScopedDewarpPlugin plugin;
  Session session(Sources("<DigPTZ Mode='Fisheye' R='400'><Presets MaxPresets='2'/></DigPTZ>") +
                  ViewsSection("<View Name='Crop' Layout='1'>" +
                               Inputs("<Input Number='0'><DigPTZ Left='1'/></Input>") +
                               "</View><View Name='Angles' Layout='1'>" +
                               Inputs("<Input Number='0'><DigPTZ Pan='10.5' Tilt='-3'/></Input>") + "</View>"));
  EXPECT_EQ(HXAPI_GetDigitalPTZTypeForView(session, "Crop", 0), HXAPI_DIGITAL_PTZ_DEWARP_1);
  const uint32_t fisheye = HXAPI_CreateDigitalPTZCamera(session, CameraId(0), HXAPI_DIGITAL_PTZ_DEWARP_1);
  ASSERT_NE(fisheye, 0u);
  EXPECT_EQ(HXAPI_ApplyDigitalPTZSettingsForView(session, "Angles", 0, fisheye), 0);
  // The preset stores the camera's present angles in the request, so the request reveals what was
  // applied from the pane.
  EXPECT_EQ(HXAPI_PTZCreatePreset(session, fisheye, "Here"), 0);
  const std::string request = session.TakeRequest().payload;
  const std::string preset = "Devices/Device/Video/Input/DigPTZ/Presets/Preset";
  // The angles must come out as they were written, with the fraction of 10.5 and the sign of -3
  // preserved.
  EXPECT_EQ(AttributeAt(request, preset, "Pan"), "10.5");
  EXPECT_EQ(AttributeAt(request, preset, "Tilt"), "-3");
}

}  // namespace
}  // namespace hx::test
