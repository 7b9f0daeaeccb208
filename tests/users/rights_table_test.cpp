// Every role against every call that the library refuses by the logged-in user's rights. A refused call returns its
// code and sends nothing; an allowed one gets past the test, so that it returns something else or sends its request.
// Groups, maps, views and push targets are not read without their rights, so a getter finds nothing there and a
// change finds no group to change.
#include <cstring>
#include <functional>

#include "model/settings_blobs.h"
#include "support/devices.h"
#include "support/environment.h"
#include "support/live_feed.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

/// What a call needs.
enum class Gate {
  // May grants this to a full administrator or a power user.
  kConfigure,
  kFullAdmin,
  kUserAdmin,
  kUserAdminOrPowerUser,
  kCases,
  // From here on May looks only at the privilege bits. The administrator flags do not count, so a
  // role that should pass these gates needs the bits in its own entry.
  kLive,
  kSearch,
  kPtz,
  kSaveImage,
  kExportVideo,
  kRemote,
  kGroups,
  kMaps,
  kViews,
};

// One logged-in user, described twice: self is what the server's configuration says about the
// user, and the other members are the rights that the library is expected to derive from it. May
// works from the second description alone, so the test does not ask the library what it is about
// to check. A change to self therefore needs the matching change to the flags and privileges.
struct Role {
  const char* name;
  /// The `User` element of kUser.
  const char* self;
  // Besides its use in May, this flag decides the role with which the test's account logs in. The
  // three flags after it are used by May only.
  bool fullAdmin;
  bool powerUser;
  bool userAdmin;
  bool caseAdmin;
  uint32_t privileges;

  // Says whether a role passes a gate, and so which half of the test's check applies to a call.
  // For CustomGroup, with userAdmin and caseAdmin set, kUserAdmin and kCases pass while kConfigure
  // and kFullAdmin do not.
  bool May(Gate gate) const {
    switch (gate) {
      case Gate::kConfigure: return fullAdmin || powerUser;
      case Gate::kFullAdmin: return fullAdmin;
      case Gate::kUserAdmin: return fullAdmin || userAdmin;
      // Wider than kUserAdmin by the power user, who may ask for the group of a user by name but
      // may not list the users.
      case Gate::kUserAdminOrPowerUser: return fullAdmin || userAdmin || powerUser;
      case Gate::kCases: return fullAdmin || powerUser || caseAdmin;
      case Gate::kLive: return (privileges & HXAPI_PRIVILEGE_ALLOW_LIVE) != 0;
      case Gate::kSearch: return (privileges & HXAPI_PRIVILEGE_ALLOW_SEARCH) != 0;
      case Gate::kPtz: return (privileges & HXAPI_PRIVILEGE_PTZ) != 0;
      case Gate::kSaveImage: return (privileges & HXAPI_PRIVILEGE_SAVE_IMAGE) != 0;
      case Gate::kExportVideo: return (privileges & HXAPI_PRIVILEGE_EXPORT_VIDEO) != 0;
      case Gate::kRemote: return (privileges & HXAPI_PRIVILEGE_ALLOW_REMOTE) != 0;
      // One of the two bits is enough, for live or for search. The same holds for maps and views
      // below, each with its own pair of bits.
      case Gate::kGroups: return (privileges & (HXAPI_PRIVILEGE_LIVE_GROUPS | HXAPI_PRIVILEGE_SEARCH_GROUPS)) != 0;
      case Gate::kMaps: return (privileges & (HXAPI_PRIVILEGE_LIVE_MAPS | HXAPI_PRIVILEGE_SEARCH_MAPS)) != 0;
      case Gate::kViews: return (privileges & (HXAPI_PRIVILEGE_LIVE_VIEWS | HXAPI_PRIVILEGE_SEARCH_VIEWS)) != 0;
    }
    // The switch has no default, so a compiler can warn about a Gate that has no case. A value
    // that matches no case is refused.
    return false;
  }
};

/// The groups that custom roles name, with a member other than kUser. Desk sees plain groups and Wall maps.
constexpr const char* kGroup = R"(
    <UserGroup ID="aaaaaaaa-0000-0000-0000-000000000001" Name="Desk">
      <Privileges AllowLive="1" LiveGroups="1" AllowSearch="1" PTZ="1" SaveImage="1" AllowUserAdmin="1"
                  AllowCaseAdmin="1"/></UserGroup>
    <UserGroup ID="aaaaaaaa-0000-0000-0000-000000000002" Name="Wall">
      <Privileges LiveMaps="1" SearchViews="1" ExportVideo="1" AllowRemote="1"/></UserGroup>
    <User Username="member" Password="pw" Role="3"><UserGroup ID="aaaaaaaa-0000-0000-0000-000000000001"/></User>)";

// Each entry logs in under the same username and differs in what its element says. UserAdminLevel
// and UserAdminRole carry the same number and the same privileges, but it makes a user
// administrator only as Level, not as Role. CustomGroup and RemoteGroup have no rights in their
// own element and take them from the groups Desk and Wall in kGroup, whose IDs they repeat. The
// names end up in the names of the tests, so they must be unique and made of letters, digits or
// underscores.
const Role kRoles[] = {
    {"FullAdmin", "<User Username='operator' Role='5'/>", true, false, false, false, 0xFFFFFF},
    {"PowerUser", "<User Username='operator' Role='4'/>", false, true, false, false, 0xFFFFFF},
    {"UserAdminLevel", "<User Username='operator' Level='6'/>", false, false, true, false, 0xFFFFFF},
    {"UserAdminRole", "<User Username='operator' Role='6'/>", false, false, false, false, 0xFFFFFF},
    {"LiveOnly", "<User Username='operator' Role='10'/>", false, false, false, false, 0x20000F},
    {"SearchOnly", "<User Username='operator' Role='11'/>", false, false, false, false, 0x441F00},
    {"LiveAndSearch", "<User Username='operator' Role='12'/>", false, false, false, false, 0x641F0F},
    {"CustomGroup", "<User Username='operator' Role='3'><UserGroup ID='aaaaaaaa-0000-0000-0000-000000000001'/></User>",
     false, false, true, true, 0x2123},
    {"RemoteGroup", "<User Username='operator' Role='3'><UserGroup ID='aaaaaaaa-0000-0000-0000-000000000002'/></User>",
     false, false, false, false, 0x810804},
    {"UnknownRole", "<User Username='operator' Role='7'/>", false, false, false, false, 0},
};

// The configurations under which the calls are made, each with what its calls need.

constexpr uint32_t kCamera = kCameraModule | 1 << 8;
// An id is the module, the device number from bit 8 up, and a number below that. This one is the
// device with Number 4 in DevicesConfig. The constants here must follow the numbers in the
// configurations, or a call names something that is not there and its result says nothing about
// rights.
constexpr uint32_t kNetDome = kCameraModule | 4 << 8;
// For profiles, templates and soft triggers the number stands in the low bits, without a shift:
// this is the profile with ID 2 in SerialConfig.
constexpr uint32_t kTill = kPosModule | 2;
constexpr uint32_t kBare = kPosModule | 1;
constexpr uint32_t kLogin = kCameraModule | 1;
// Template 3 of DevicesConfig, the one whose property has an option to read.
constexpr uint32_t kInput = kCameraModule | 3;
constexpr uint32_t kVault = kAccessModule | 3 << 8;
// The shift binds tighter than the |, so this is device 1 and its input 130, the door of the
// device Lobby.
constexpr uint32_t kDoor = kAccessModule | 1 << 8 | 130;
constexpr uint32_t kTrigger = kSoftTriggerModule | 1;
// Serial ports put their number where cameras put the device number: Port(3) is the module with 3
// << 8, or 768, added.
constexpr uint32_t Port(uint32_t number) { return kSerialModule | number << 8; }

// The same text as the ID of the case in ServerConfig, and kEntry is that of its bookmark. Both
// are written out twice and have to stay equal.
constexpr const char* kTheft = "cccccccc-0000-0000-0000-000000000001";
constexpr const char* kEntry = "cccccccc-0000-0000-0000-000000000002";

// Each configuration is a function with a static string, built at the first call and then shared
// by all roles. The function's address also serves as the identity of the configuration: the test
// starts a new session when it changes from one case to the next.
const std::string& ServerConfig() {
  // Holds one thing of each kind for the calls to act on. Alert 6 is the one that
  // SetIndicatorSettings changes, and UseUTF8 is 0, so EnableUTF8 has something to switch on.
  static const std::string config = R"(<Servers><Server UseUTF8="0"/></Servers><Ownerships/>
    <Alerts IsSupported="1"><Alert ID="6" Level="2" Enabled="1"/></Alerts>
    <Cases ID="{StreamPI}" SupportsCases="1"><Case ID="cccccccc-0000-0000-0000-000000000001" Name="Theft">
      <Bookmark ID="cccccccc-0000-0000-0000-000000000002" Name="Entry" Start="1" End="2"/></Case></Cases>)";
  return config;
}

// The two devices separate the two kinds of port calls. Port(5) has an address and an IpPort and
// is used by the IP cases, while Port(3) has neither and is used by the UART cases. Of the
// profiles, only the one with ID 2 has a rule, which SetSerialRulePatterns needs.
const std::string& SerialConfig() {
  static const std::string config = R"(
    <POSATM ID="{POSPI}" NextPOSID="7" HasSOT="1" HasCharFilter="1" HasRules="1" HasXmlFormatting="1">
      <Profile ID="2" Name="Till"><Rule ID="6" Name="Large"><Pattern ID="8" Value="100"/></Rule></Profile>
      <Profile ID="1" Name="Bare"/></POSATM>
    <Serial ID="{SerialPI}" MaxIpType="3"><Input MaxUse="4">
      <Device ID="5" Name="Lane" Address="10.0.0.5" IpPort="4001" Type="3" Use="1"/>
      <Device ID="3" Name="Console" Use="5"/></Input></Serial>)";
  return config;
}

// The description Net is how AddDevice, GetDeviceTemplateId and the plug-in case find their
// plug-in. Both configured passwords read by the password cases are non-empty, since those cases
// tell an allowed user from a refused one by the length of the text.
const std::string& DevicesConfig() {
  static const std::string config = R"(
    <Notify><Servers><smtp address="mail.example"><Authentication username="u" password="mail secret"/></smtp>
      </Servers></Notify>
    <Devices ID='{CameraPI}' Description='Net' DefaultUsername='admin' DefaultPassword='plug-in secret'>
      <DeviceSpecificTemplate><Template ID='1' Name='Login'>
        <Property Name='Port' Type='0' Default='80' Min='1' Max='65535'/></Template>
        <Template ID='3'><Property Name='Source' Type='4'><Option Value='5'/></Property></Template>
      </DeviceSpecificTemplate>
      <Device Number='4' Name='Dome' ipAddress='10.0.0.4' Port='81' username='joe' password='secret'>
        <Video><Input Number='0' PTZ='1'/></Video></Device></Devices>
    <Archives ID="{ArchivePI}" MaxTargets="3"><Archive ID="2" Address="//nas" Type="3" Enabled="1"/></Archives>
    <AccessDevices ID="{VardexPI}" Description="Doors">
      <DeviceSpecificTemplate><Template ID="1" Name="Link"/></DeviceSpecificTemplate>
      <Device Number="3" Name="Vault"><Input ID="1"/><DeviceSpecificTemplate>
        <Template ID="1"><Property ID="2" Name="Key" Value="x"/></Template></DeviceSpecificTemplate></Device>
      <Device Number="1" Name="Lobby"><Input ID="130" Name="Door"/></Device></AccessDevices>)";
  return config;
}

// Event 1 links soft trigger 1 to a recording, so the cases that update or delete link 1 have one
// to work on. DeleteSoftTrigger takes trigger 2, which no event uses. Device 3 has the trigger
// inputs that SearchInputTriggers asks for, and profile P is the one that the monitoring cases
// name.
const std::string& EventsConfig() {
  static const std::string config = DevicesSection(2) + R"(
    <Devices ID="{CameraPI}"><Device Number="3"><Trigger Inputs="2"><Input/><Input/></Trigger></Device></Devices>
    <Storage Thumbnail="2"/>
    <SoftTriggers ID="{SoftTriggerPI}"><Input Number="1" Name="Gate"/><Input Number="2" Name="Door"/></SoftTriggers>
    <Events ID="{EventPI}" SoftTrigger="1" RecordVideo="1">
      <Event ID="1"><SoftTriggers ID="{SoftTriggerPI}"><Input Number="1"/></SoftTriggers>
        <Action><Devices ID="{CameraPI}"><Device Number="1"><Video><Input Number="0"/></Video></Device></Devices>
        </Action></Event>
      <Profile Name="P" Type="Mixed"><ClientEvent ID="11111111-1111-1111-1111-111111111111" Timeout="5">
        <Any Type="16"/></ClientEvent></Profile></Events>)";
  return config;
}

/// Live video has a session of its own, since a refused search stops it, and a refused stream stops a search's.
const std::string& StreamsConfig() {
  // These are the cameras that EventsConfig starts with too. What separates the sessions is that
  // this is another function, not that the text differs.
  static const std::string config = DevicesSection(2);
  return config;
}

// Device 3 of PtzConfig. kNetDome is another device, of another configuration.
constexpr uint32_t kDome = kCameraModule | 3 << 8;

// Presets 1 and 2 exist and MaxPresets is 3, which leaves exactly one free. The cases set preset
// 1, delete preset 2 and create number 3.
const std::string& PtzConfig() {
  static const std::string config = R"(<Devices ID='{CameraPI}'><Device Number='3'><Video><Input Number='0'/></Video>
      <PTZ Enabled='1' Supported='1'><Presets Input='0' MaxPresets='3'><Preset Number='1' Name='Gate'/>
      <Preset Number='2' Name='Yard'/></Presets></PTZ>
      </Device></Devices>)";
  return config;
}

/// Groups, maps, views and a tour, on a server that takes pushes.
const std::string& DisplayConfig() {
  // The two groups differ in the Map attribute, which puts them behind different gates: Plain
  // needs kGroups and Map needs kMaps. A role may thus see one and not the other, as the members
  // of Desk and Wall do.
  static const std::string config = DevicesSection(2) + R"(<Servers><Server SupportsRemoteClient="1"/></Servers>
    <Groups ID="{GroupsPI}">
      <Group Name="Plain"><Devices ID="{CameraPI}"><Device Number="1"><Video><Input Number="0"/></Video></Device>
        </Devices></Group>
      <Group Name="Map" Map="0000000a-0000-0000-0000-000000000001"><Devices ID="{CameraPI}"><Device Number="1"><Video>
        <Input Number="1"><MapItem X="5" Y="6"/></Input></Video></Device></Devices></Group></Groups>
    <Views><View Name="Hall" Layout="1"><Devices ID="{CameraPI}"><Device Number="1"><Video><Input Number="0"/></Video>
      </Device></Devices><Tour Name="Round" Index="1"/></View></Views>)";
  return config;
}

/// The id of a group of DisplayConfig where the user sees it. Elsewhere, since a host may have kept an id from another
/// handle, one that the user's tree does not hold.
uint32_t GroupId(Session& session, const char* path) {
  // FindGroup gives 0 for a path that the user does not see, which is also what the FindGroup and
  // FindMap cases expect of a refused user.
  const uint32_t id = HXAPI_FindGroup(session, path);
  // The whole expression after the colon is the substitute id. It is not zero, so a change by a
  // refused user still names a group, and the answer is that there is no such group.
  return id != 0 ? id : kGroupsModule | 0xFFFF;
}

const HXAPI_GroupItemInfo kCameraItem{
    .size = sizeof kCameraItem, .kind = HXAPI_GROUP_ITEM_VIDEO, .target = CameraId(0), .index = -1};

/// The header of a push from an identity that the session has just made known.
HXAPI_VideoPushMessage& PushHeader(Session& session) {
  // These are static because the returned message points to them and is itself used after the
  // function has returned. There is one message for all calls, so a second call overwrites the
  // first one's header; a caller has to use it up at once.
  static char from[] = "dddddddd-0000-0000-0000-000000000001";
  static char sessionGuid[] = "session 1";
  static HXAPI_VideoPushMessage message;
  HXAPI_VideoPushClientInfo identity{.size = sizeof identity, .guid = from, .guidSize = sizeof from, .type = 2};
  // Without an identity, the push would say nothing about the right to push, so the exception ends
  // the test instead.
  if (HXAPI_UpdateVideoPushClient(session, &identity) != 0) throw std::runtime_error("no identity");
  // Drops whatever making the identity known has sent. Otherwise it would count as a request of
  // the push and a refused push would seem to have sent something.
  session.TakeRequests();
  // The target, wall-1, is the ClientGUID that ShowOtherClient lists, and the sender is the guid
  // given to the identity above.
  message = {sessionGuid, sizeof sessionGuid, "wall-1", from, 1};
  return message;
}

/// Applies a status that lists another client, both as a connected user and as a target of pushes.
void ShowOtherClient(Session& session) {
  session.ApplyStatus(R"(<Users><User Username="ann" Address="10.0.0.5" ClientGUID="wall-1"/></Users>)");
}

/// A picture to save comes from live video.
const std::string& PicturesConfig() {
  // Codec and size match the frame that ShowPicture makes, and the SaveDibMulti cases ask for the
  // same 64 by 48.
  static const std::string config = DevicesSection(1, {.codec = kMjpeg, .width = 64, .height = 48});
  return config;
}

/// Where pictures and exports go.
const TempFolder& Folder() {
  // One folder for the whole run. It is created at the first use and, being static, outlives every
  // session that writes to it. The roles use the same file names in it.
  static const TempFolder folder;
  return folder;
}

/// Streams the camera of PicturesConfig and gives it a picture, where the user may watch. Returns where to save it.
std::string ShowPicture(Session& session) {
  // Made once, at the first call, and reused for the later cases and roles. The element is copied
  // out of the clip, which is a temporary and gone after this statement.
  static const MediaFrame frame =
      ClipOf(MakeVideoStream({.codec = kMjpeg, .width = 64, .height = 48, .frames = 1, .source = "color=red"}))[0];
  // The frame is pushed only if streaming was accepted. A user without live rights has no stream
  // to push it into and goes on to the save without a picture.
  if (HXAPI_StreamCamera(session, CameraId(0)) == HXAPI_OK) PushFrame(session, CameraStream(0), frame);
  // Drops the request for the stream, so that the test sees only what the save itself sends. A
  // user who may watch but not save would fail the check for silence without this.
  session.TakeRequests();
  return Folder() / "picture.bmp";
}

// One row of the table: a call, the configuration it runs under, the right it needs and its answer
// when that right is missing. The test runs the call in both situations and uses May to decide
// which answer to expect.
struct Case {
  const char* name;
  const std::string& (*config)();
  Gate gate;
  // What the call returns to a user without the right. It differs from call to call and can be 0,
  // also where 0 is an ordinary result: a count of users, an empty text, a PTZ command.
  int32_t refused;
  // Runs on a session that earlier cases of the same configuration have used. It returns the
  // library's code, or a value worked out from what the library filled in, such as the length of a
  // password.
  std::function<int32_t(Session&)> call;
};

// The library's structures take char* even for text that is only passed in. The text behind the
// pointer is a literal, so it must not be written to.
char* Text(const char* text) { return const_cast<char*>(text); }

int32_t Search(Session& session, uint32_t camera, int32_t (*search)(HXAPI_Handle, uint32_t, int32_t*, int32_t*)) {
  // Passed by pointer, so the callee can change them. Each search starts from fresh values.
  int32_t start = 100, end = 200;
  return search(session, camera, &start, &end);
}

template <typename Info>
int32_t Sized(Session& session, int32_t (*get)(HXAPI_Handle, Info*)) {
  // The size goes in first and the remaining members become zero. Info is deduced from the
  // function passed, so the structure always fits the call; it serves getters and also
  // SetDirectoryServiceInfo, which then sets an all-zero record.
  Info info{.size = sizeof info};
  return get(session, &info);
}

/// A case's or a bookmark's record that names it.
template <typename Info>
Info Named(const char* guid, const char* name = nullptr) {
  Info info{.size = sizeof info, .name = Text(name)};
  // Copies without a bound, so the text with its terminator has to fit the guid array of the
  // structure. The callers pass only guid constants.
  std::strcpy(info.guid, guid);
  return info;
}

// Cases of one configuration must stay together, since the test opens a new session whenever the
// configuration differs from that of the case before. Within a group the order matters too: the
// session keeps its state from one case to the next, including what an allowed call has changed. A
// new call needs the code that it returns when refused, and a configuration in which an allowed
// call gives another result or sends something.
const Case kCases[] = {
    // The server
    {"SetServerDescription", ServerConfig, Gate::kConfigure, -2,
     [](Session& s) { return HXAPI_SetServerDescription(s, "x"); }},
    {"EnableUTF8", ServerConfig, Gate::kConfigure, -2, [](Session& s) { return HXAPI_EnableUTF8(s); }},
    {"DetectIPCameras", ServerConfig, Gate::kConfigure, -2, [](Session& s) { return HXAPI_DetectIPCameras(s, 0); }},
    {"GetIndicatorSettings", ServerConfig, Gate::kConfigure, -4,
     [](Session& s) {
       HXAPI_IndicatorSetting alerts[1] = {{sizeof alerts[0]}};
       uint32_t count = 1;
       return HXAPI_GetIndicatorSettings(s, alerts, &count);
     }},
    {"SetIndicatorSettings", ServerConfig, Gate::kConfigure, -4,
     [](Session& s) {
       // Alert 6 is the one declared in ServerConfig.
       const HXAPI_IndicatorSetting alert{sizeof alert, 6, 1, 1};
       return HXAPI_SetIndicatorSettings(s, &alert, 1);
     }},
    {"GetSecondReviewerInfo", ServerConfig, Gate::kConfigure, -2,
     [](Session& s) { return Sized(s, HXAPI_GetSecondReviewerInfo); }},
    {"SetSecondReviewerInfo", ServerConfig, Gate::kConfigure, -2,
     [](Session& s) {
       const HXAPI_SecondReviewerInfo info{.size = sizeof info, .enabled = 1};
       return HXAPI_SetSecondReviewerInfo(s, &info);
     }},
    {"ServerUpdateRequest", ServerConfig, Gate::kFullAdmin, -1,
     [](Session& s) { return HXAPI_ServerUpdateRequest(s, "a", "b", "c"); }},
    {"SetOwnershipName", ServerConfig, Gate::kFullAdmin, -3,
     [](Session& s) { return HXAPI_SetOwnershipName(s, "us"); }},
    {"UpdateOwnership", ServerConfig, Gate::kFullAdmin, -3,
     [](Session& s) {
       const HXAPI_OwnershipInfo info{.areas = HXAPI_OWNS_USERS};
       return HXAPI_UpdateOwnership(s, &info, 0);
     }},
    {"GetDirectoryServiceInfo", ServerConfig, Gate::kFullAdmin, -2,
     [](Session& s) { return Sized(s, HXAPI_GetDirectoryServiceInfo); }},
    {"SetDirectoryServiceInfo", ServerConfig, Gate::kFullAdmin, -2,
     [](Session& s) { return Sized(s, HXAPI_SetDirectoryServiceInfo); }},

    // Users
    {"GetNumUsers", ServerConfig, Gate::kUserAdmin, 0, [](Session& s) { return HXAPI_GetNumUsers(s); }},
    {"GetNumUserGroups", ServerConfig, Gate::kUserAdmin, 0, [](Session& s) { return HXAPI_GetNumUserGroups(s); }},
    {"GetUserName", ServerConfig, Gate::kUserAdmin, -1,
     [](Session& s) {
       // kGroup and the role's own element put two users in the list, so index 0 exists for a user
       // who may read it. The counts of the two cases above are for the same reason not 0 for such
       // a user.
       char name[16];
       return HXAPI_GetUserName(s, 0, name, sizeof name);
     }},
    {"GetUserInfo", ServerConfig, Gate::kUserAdmin, -3,
     [](Session& s) {
       HXAPI_UserInfo info{.size = sizeof info};
       return HXAPI_GetUserInfo(s, 0, &info);
     }},
    {"GetUserGroup", ServerConfig, Gate::kUserAdmin, -3,
     [](Session& s) {
       // The description is a structure inside the structure and carries a size of its own, so
       // both sizes are set.
       HXAPI_UserGroupInfo info{.size = sizeof info, .description = {.size = sizeof(HXAPI_RoleDescription)}};
       return HXAPI_GetUserGroup(s, 0, &info);
     }},
    {"GetUserGroupForUsername", ServerConfig, Gate::kUserAdminOrPowerUser, -3,
     [](Session& s) {
       // The user that kGroup puts into the group Desk. The lookup goes by name, and its gate lets
       // a power user through as well.
       HXAPI_UserGroupInfo info{.size = sizeof info, .description = {.size = sizeof(HXAPI_RoleDescription)}};
       return HXAPI_GetUserGroupForUsername(s, "member", &info);
     }},
    {"UpdateUser", ServerConfig, Gate::kUserAdmin, -1,
     [](Session& s) {
       const HXAPI_UserInfo user{.size = sizeof user, .name = Text("new"), .password = Text("pw"), .role = 10};
       return HXAPI_UpdateUser(s, &user, nullptr);
     }},
    {"UpdateUserWithGroup", ServerConfig, Gate::kUserAdmin, -1,
     [](Session& s) {
       const HXAPI_UserInfo user{
           .size = sizeof user, .name = Text("new"), .password = Text("pw"), .role = HXAPI_ROLE_CUSTOM};
       // Goes along with the custom role of the user above. Night is not among the groups of
       // kGroup, so the record describes a new one.
       const HXAPI_UserGroupInfo group{
           .size = sizeof group,
           .description = {.size = sizeof group.description, .name = Text("Night"), .resourceFlags = HXAPI_RESOURCES_ALL}};
       return HXAPI_UpdateUser(s, &user, &group);
     }},
    {"SetPassword", ServerConfig, Gate::kUserAdmin, -1, [](Session& s) { return HXAPI_SetPassword(s, 0, "pw"); }},
    {"QueryDirectoryService", ServerConfig, Gate::kUserAdmin, -2,
     [](Session& s) { return HXAPI_QueryDirectoryService(s, "(cn=*)"); }},

    // Cases and bookmarks
    {"GetNumCases", ServerConfig, Gate::kCases, -1, [](Session& s) { return HXAPI_GetNumCases(s); }},
    {"GetCaseGuid", ServerConfig, Gate::kCases, -1,
     [](Session& s) {
       char guid[HXAPI_GUID_TEXT_SIZE];
       // Starts as the room in the buffer and is passed by pointer, so the library can write to
       // it.
       int32_t size = sizeof guid;
       return HXAPI_GetCaseGuid(s, 0, guid, &size);
     }},
    {"GetBookMarkGuid", ServerConfig, Gate::kCases, -1,
     [](Session& s) {
       char guid[HXAPI_GUID_TEXT_SIZE];
       int32_t size = sizeof guid;
       // Index 0 counts within the case kTheft, which holds one bookmark.
       return HXAPI_GetBookMarkGuid(s, 0, kTheft, HXAPI_GUID_TEXT_SIZE, guid, &size);
     }},
    {"GetCaseInfo", ServerConfig, Gate::kCases, -1,
     [](Session& s) {
       HXAPI_CaseInfo info = Named<HXAPI_CaseInfo>(kTheft);
       return HXAPI_GetCaseInfo(s, &info);
     }},
    {"GetBookmarkInfo", ServerConfig, Gate::kCases, -1,
     [](Session& s) {
       HXAPI_BookmarkInfo info = Named<HXAPI_BookmarkInfo>(kEntry);
       return HXAPI_GetBookmarkInfo(s, kTheft, HXAPI_GUID_TEXT_SIZE, &info);
     }},
    {"UpdateCaseInfo", ServerConfig, Gate::kCases, HXAPI_CASE_NOT_ALLOWED,
     [](Session& s) {
       // HXAPI_NEW_GUID stands where the guid of an existing case would, so this asks for a case
       // that ServerConfig does not have.
       HXAPI_CaseInfo info = Named<HXAPI_CaseInfo>(HXAPI_NEW_GUID, "New");
       return HXAPI_UpdateCaseInfo(s, &info);
     }},
    {"UpdateBookmarkInfo", ServerConfig, Gate::kCases, HXAPI_CASE_NOT_ALLOWED,
     [](Session& s) {
       HXAPI_CaseInfo info = Named<HXAPI_CaseInfo>(kTheft, "Theft");
       // The record has the bookmark's guid but a null name. Case and bookmark are both present in
       // ServerConfig.
       HXAPI_BookmarkInfo removal = Named<HXAPI_BookmarkInfo>(kEntry);
       return HXAPI_UpdateBookmarkInfo(s, &info, &removal);
     }},

    // Settings blobs and failover
    {"ExportServerSettings", ServerConfig, Gate::kConfigure, -1,
     [](Session& s) { return HXAPI_ExportServerSettings(s); }},
    {"GetServerSettings", ServerConfig, Gate::kConfigure, -1,
     [](Session& s) {
       const void* blob = nullptr;
       uint32_t size = 0;
       return HXAPI_GetServerSettings(s, &blob, &size);
     }},
    {"ImportServerSettings", ServerConfig, Gate::kConfigure, -1,
     [](Session& s) {
       // MakeBlob wraps the document in the form that the library imports. The size is passed
       // separately, so the blob may hold zero bytes.
       const std::string blob = MakeBlob("<hxDVR/>");
       return HXAPI_ImportServerSettings(s, blob.data(), static_cast<uint32_t>(blob.size()));
     }},
    {"SetFailoverState", ServerConfig, Gate::kConfigure, -1,
     [](Session& s) { return HXAPI_SetFailoverState(s, 101, nullptr, 0); }},
    {"SetFailoverStateWithSettings", ServerConfig, Gate::kConfigure, -1,
     [](Session& s) {
       // Unlike the failover case above, which passes null and a size of 0, this one carries
       // settings, and with them another state.
       const std::string blob = MakeBlob("<hxDVR><Update/><Servers><Server><Network/></Server></Servers></hxDVR>");
       return HXAPI_SetFailoverState(s, HXAPI_FAILOVER_STATE_SETTINGS_OPTIONAL, blob.data(),
                                     static_cast<uint32_t>(blob.size()));
     }},

    // Serial ports and point of sale
    {"GetSerialOverview", SerialConfig, Gate::kConfigure, -2,
     [](Session& s) { return Sized(s, HXAPI_GetSerialOverview); }},
    {"GetUartPortInfo", SerialConfig, Gate::kConfigure, -2,
     [](Session& s) {
       HXAPI_UartPortInfo info{sizeof info};
       return HXAPI_GetUartPortInfo(s, Port(3), &info);
     }},
    {"GetIPPortInfo", SerialConfig, Gate::kConfigure, -2,
     [](Session& s) {
       HXAPI_IpPortInfo info{sizeof info};
       return HXAPI_GetIPPortInfo(s, Port(5), &info);
     }},
    {"UpdateUartPortInfo", SerialConfig, Gate::kConfigure, -2,
     [](Session& s) {
       const HXAPI_UartPortInfo info{.name = Text("New")};
       return HXAPI_UpdateUartPortInfo(s, Port(3), &info);
     }},
    {"UpdateIPPortInfo", SerialConfig, Gate::kConfigure, -2,
     [](Session& s) {
       const HXAPI_IpPortInfo info{.use = -1};
       return HXAPI_UpdateIPPortInfo(s, Port(5), &info);
     }},
    {"UpdateSerialProfileInfo", SerialConfig, Gate::kConfigure, -2,
     [](Session& s) {
       // Id 0 is neither of the two profiles in SerialConfig; the other profile cases pass kTill
       // or kBare.
       const HXAPI_SerialProfileInfo info{.name = Text("New")};
       return HXAPI_UpdateSerialProfileInfo(s, 0, &info);
     }},
    {"UpdateSerialProfileSettings", SerialConfig, Gate::kConfigure, -2,
     [](Session& s) {
       const HXAPI_SerialProfileSettings settings{};
       return HXAPI_UpdateSerialProfileSettings(s, kBare, &settings);
     }},
    {"SetSerialTransmissionMarkers", SerialConfig, Gate::kConfigure, -2,
     [](Session& s) {
       const HXAPI_SerialTransmissionMarkersInfo markers{.eot = Text("\4")};
       return HXAPI_SetSerialTransmissionMarkers(s, kTill, &markers);
     }},
    {"SetSerialKeywords", SerialConfig, Gate::kConfigure, -2,
     [](Session& s) { return HXAPI_SetSerialKeywords(s, kTill, nullptr, 0); }},
    {"SetSerialLineMasks", SerialConfig, Gate::kConfigure, -2,
     [](Session& s) {
       const HXAPI_SerialLineMaskInfo mask{0, Text("m"), 0, 2};
       return HXAPI_SetSerialLineMasks(s, kTill, &mask, 1);
     }},
    {"SetSerialReplaces", SerialConfig, Gate::kConfigure, -2,
     [](Session& s) {
       const HXAPI_SerialReplaceInfo replace{0, Text("r"), 0, nullptr, 0, 1};
       return HXAPI_SetSerialReplaces(s, kTill, &replace, 1);
     }},
    {"UpdateSerialRule", SerialConfig, Gate::kConfigure, -2,
     [](Session& s) {
       const HXAPI_SerialRuleInfo rule{0, 0, Text("New")};
       return HXAPI_UpdateSerialRule(s, kTill, &rule);
     }},
    {"SetSerialRulePatterns", SerialConfig, Gate::kConfigure, -2,
     [](Session& s) {
       // Rule 6 belongs to the profile kTill, and the call names both. With another profile the
       // rule would not be found there.
       const HXAPI_SerialRulePatternInfo pattern{0, 0, 0, Text("SUM"), 0, 6, Text("1")};
       return HXAPI_SetSerialRulePatterns(s, kTill, 6, &pattern, 1);
     }},

    // Devices, templates, storage and access control
    {"GetDeviceCredentials", DevicesConfig, Gate::kConfigure, -1,
     [](Session& s) {
       // Both texts are passed as null with a size of 0, and the two size pointers may name the
       // same variable because only the return code is looked at.
       uint32_t size = 0;
       return HXAPI_GetDeviceCredentials(s, kNetDome, nullptr, &size, nullptr, &size);
     }},
    // Passwords of the configuration go where device credentials go; others read an empty text.
    {"GetNotifyServerInfo's password", DevicesConfig, Gate::kConfigure, 0,
     [](Session& s) {
       HXAPI_NotifyServerInfo info{.size = sizeof info};
       // A failed call gives -1 and not 0, so it cannot pass for a password that was hidden. For a
       // refused user the call itself has to succeed and deliver an empty text.
       return HXAPI_GetNotifyServerInfo(s, &info) == 0 ? static_cast<int32_t>(std::strlen(info.password)) : -1;
     }},
    {"GetDevicePlugin's default password", DevicesConfig, Gate::kConfigure, 0,
     [](Session& s) {
       char description[16];
       char user[16];
       // The text is a marker. If the library left the buffer alone, the length would be 9 instead
       // of 0, so a refused user passes only when an empty text was really written.
       char password[16] = "unchanged";
       HXAPI_DevicePluginInfo info{.size = sizeof info,
                                   .description = description,
                                   .descriptionSize = sizeof description,
                                   .defaultUsername = user,
                                   .defaultUsernameSize = sizeof user,
                                   .defaultPassword = password,
                                   .defaultPasswordSize = sizeof password};
       // The position of a plug-in in the list is not assumed, so each is read until the
       // description is Net. The same buffers are used in every round, and the password belongs to
       // the plug-in read last.
       for (uint32_t i = 0; i < static_cast<uint32_t>(HXAPI_NumDevicePlugins(s)); ++i) {
         if (HXAPI_GetDevicePlugin(s, &info, i) != 0) return -1;
         if (std::string_view(description) == "Net") return static_cast<int32_t>(std::strlen(password));
       }
       // Not finding the plug-in must not look like an empty password, hence -1.
       return -1;
     }},
    {"AddDevice", DevicesConfig, Gate::kConfigure, 0,
     [](Session& s) {
       const HXAPI_DeviceSettings settings{.address = "10.0.0.8", .port = 80, .username = "u", .password = "p"};
       // The id is unsigned and 0 means that no device was added. The cast may turn a large id
       // negative, but never into 0.
       return static_cast<int32_t>(HXAPI_AddDevice(s, &settings, "Net"));
     }},
    {"UpdateDevice", DevicesConfig, Gate::kConfigure, -1,
     [](Session& s) {
       const HXAPI_DeviceSettings settings{.address = "10.0.0.8", .port = 80, .username = "u", .password = "p"};
       return HXAPI_UpdateDevice(s, kNetDome, &settings);
     }},
    {"DeleteDevice", DevicesConfig, Gate::kConfigure, -1, [](Session& s) { return HXAPI_DeleteDevice(s, kNetDome); }},
    {"SetCameraName", DevicesConfig, Gate::kConfigure, -2,
     [](Session& s) { return HXAPI_SetCameraName(s, kNetDome, "x"); }},
    {"GetDeviceTemplateId", DevicesConfig, Gate::kConfigure, 0,
     [](Session& s) { return static_cast<int32_t>(HXAPI_GetDeviceTemplateId(s, "Net", 0)); }},
    {"GetDeviceTemplate", DevicesConfig, Gate::kConfigure, -2,
     [](Session& s) {
       HXAPI_DeviceTemplateInfo info{.size = sizeof info};
       return HXAPI_GetDeviceTemplate(s, kLogin, &info);
     }},
    {"GetDeviceTemplateProperty", DevicesConfig, Gate::kConfigure, -2,
     [](Session& s) {
       HXAPI_TemplatePropertyInfo info{.size = sizeof info};
       return HXAPI_GetDeviceTemplateProperty(s, kLogin, 0, &info);
     }},
    {"GetDeviceTemplatePropertyOption", DevicesConfig, Gate::kConfigure, -2,
     [](Session& s) {
       uint32_t size = 0;
       // The first option of the first property. Template 3 has just one of each.
       return HXAPI_GetDeviceTemplatePropertyOption(s, kInput, 0, 0, nullptr, &size);
     }},
    {"UpdateDeviceUsingTemplates", DevicesConfig, Gate::kConfigure, -2,
     [](Session& s) {
       // The property Port belongs to the template kLogin, and 81 lies within its limits of 1 and
       // 65535.
       const HXAPI_TemplateValue value{.templateId = kLogin, .name = Text("Port"), .value = Text("81")};
       return HXAPI_UpdateDeviceUsingTemplates(s, 0, &value, 1, 1);
     }},
    {"GetTemplateDeviceProperty", DevicesConfig, Gate::kConfigure, -2,
     [](Session& s) {
       // kVault is the device in DevicesConfig that carries a template value of its own, so index
       // 0 has something to find.
       HXAPI_TemplateValue value{sizeof value};
       return HXAPI_GetTemplateDeviceProperty(s, kVault, &value, 0);
     }},
    {"SetAccessControlSensorInfo", DevicesConfig, Gate::kConfigure, -2,
     [](Session& s) {
       const HXAPI_AccessControlSensorInfo info{.id = kDoor, .name = Text("Gate")};
       return HXAPI_SetAccessControlSensorInfo(s, &info);
     }},
    {"CreateTarget", DevicesConfig, Gate::kConfigure, -1,
     [](Session& s) { return HXAPI_CreateTarget(s, "//nas", "u", "p", 1, 50, 1); }},
    {"UpdateTarget", DevicesConfig, Gate::kConfigure, -1,
     [](Session& s) { return HXAPI_UpdateTarget(s, 2, "//nas", "u", "p", 1, 50, 1); }},
    {"DeleteTarget", DevicesConfig, Gate::kConfigure, -1,
     [](Session& s) { return HXAPI_DeleteTarget(s, kArchiveModule | 2); }},

    // Events, triggers and associations
    {"UpdateEventLink", EventsConfig, Gate::kConfigure, -1,
     [](Session& s) {
       HXAPI_EventLinkInfo info{sizeof info, 1};
       // Reads link 1 and sends it back as it was. Reading is open to users who may not change the
       // link, so for them it must succeed; -99 keeps a failed read apart from the -1 that the
       // update returns when it refuses.
       return HXAPI_GetEventLinkInfo(s, &info) == 0 ? HXAPI_UpdateEventLink(s, &info) : -99;
     }},
    {"LinkRecording", EventsConfig, Gate::kConfigure, -1,
     [](Session& s) { return HXAPI_LinkRecording(s, kTrigger, kCamera, 5, -1, 8); }},
    {"DeleteLinkRecording", EventsConfig, Gate::kConfigure, -1,
     [](Session& s) { return HXAPI_DeleteLinkRecording(s, 1); }},
    {"UpdateEventMonitoringProfile", EventsConfig, Gate::kConfigure, -2,
     [](Session& s) {
       const HXAPI_EventMonitoringProfileInfo profile{.size = sizeof profile, .name = Text("P")};
       HXAPI_ClientEventInfo event{.size = sizeof event, .actionKind = 5};
       return HXAPI_UpdateEventMonitoringProfile(s, &profile, &event, 1);
     }},
    {"DeleteEventMonitoringProfile", EventsConfig, Gate::kConfigure, -2,
     [](Session& s) {
       const HXAPI_EventMonitoringProfileInfo profile{.size = sizeof profile, .name = Text("P")};
       return HXAPI_DeleteEventMonitoringProfile(s, &profile);
     }},
    {"UpdateEventMonitoringEventByGuid", EventsConfig, Gate::kConfigure, -2,
     [](Session& s) {
       const HXAPI_ClientEventInfo event{.size = sizeof event, .actionKind = 5};
       return HXAPI_UpdateEventMonitoringEventByGuid(s, &event, "P");
     }},
    {"CreateSoftTrigger", EventsConfig, Gate::kConfigure, 1,
     [](Session& s) { return HXAPI_CreateSoftTrigger(s, "x"); }},
    {"CreateSoftTriggerWithGuid", EventsConfig, Gate::kConfigure, 1,
     [](Session& s) { return HXAPI_CreateSoftTriggerWithGuid(s, "x", "22222222-2222-2222-2222-222222222222"); }},
    {"DeleteSoftTrigger", EventsConfig, Gate::kConfigure, 1,
     [](Session& s) { return HXAPI_DeleteSoftTrigger(s, kTrigger + 1); }},
    {"UpdateAssociation", EventsConfig, Gate::kConfigure, -2,
     [](Session& s) {
       char id[40] = "";
       // The second camera becomes an item of the first one's association. Both item and id are
       // locals of this call, and info only points to them.
       HXAPI_AssociationItem item{sizeof item, 5, 1, CameraId(1)};
       HXAPI_AssociationInfo info{
           .size = sizeof info, .id = id, .idSize = sizeof id, .camera = CameraId(0), .items = &item, .itemCount = 1};
       return HXAPI_UpdateAssociation(s, &info);
     }},

    // Video. A search comes first, since one that is refused still stops live video.
    {"SearchCamera", EventsConfig, Gate::kSearch, -1,
     [](Session& s) { return Search(s, CameraId(0), HXAPI_SearchCamera); }},
    {"SearchCameraEx", EventsConfig, Gate::kSearch, -1,
     [](Session& s) {
       int32_t start = 100, end = 200;
       return HXAPI_SearchCameraEx(s, CameraId(0), &start, &end, 0);
     }},
    {"SearchMultiCamera", EventsConfig, Gate::kSearch, -1,
     [](Session& s) {
       const uint32_t cameras[] = {CameraId(0)};
       int32_t start = 100, end = 200;
       return HXAPI_SearchMultiCamera(s, cameras, 1, &start, &end);
     }},
    {"SearchFrames", EventsConfig, Gate::kSearch, -1,
     [](Session& s) {
       const int64_t times[] = {150};
       // The 1 is the number of entries in times, which has to outlive the request.
       const HXAPI_SearchFrameRequest request{0, CameraId(0), 1, times};
       return HXAPI_SearchFrames(s, &request, 1);
     }},
    {"SearchMetaData", EventsConfig, Gate::kSearch, -1,
     [](Session& s) {
       const uint32_t cameras[] = {CameraId(0)};
       return HXAPI_SearchMetaData(s, cameras, 1, 100, 200);
     }},
    {"SearchInputTriggers", EventsConfig, Gate::kSearch, -1, [](Session& s) {
       // Device 3, the one that EventsConfig gives trigger inputs.
       const uint32_t inputs[] = {kCameraModule | 3 << 8};
       return HXAPI_SearchInputTriggers(s, inputs, 1, 100, 200);
     }},
    {"SearchSoftTriggers", EventsConfig, Gate::kSearch, -1,
     [](Session& s) {
       const uint32_t triggers[] = {kTrigger};
       return HXAPI_SearchSoftTriggers(s, triggers, 1, 100, 200);
     }},
    {"StreamCamera", StreamsConfig, Gate::kLive, -1, [](Session& s) { return HXAPI_StreamCamera(s, CameraId(0)); }},
    {"StreamMultiCamera", StreamsConfig, Gate::kLive, -1,
     [](Session& s) {
       const uint32_t cameras[] = {CameraId(0), CameraId(1)};
       return HXAPI_StreamMultiCamera(s, cameras, 2);
     }},
    {"StreamAddCamera", StreamsConfig, Gate::kLive, -1,
     [](Session& s) { return HXAPI_StreamAddCamera(s, CameraId(1)); }},
    {"PTZPan", PtzConfig, Gate::kPtz, 0, [](Session& s) { return HXAPI_PTZPan(s, kDome, 1); }},
    {"PTZTilt", PtzConfig, Gate::kPtz, 0, [](Session& s) { return HXAPI_PTZTilt(s, kDome, 1); }},
    {"PTZZoom", PtzConfig, Gate::kPtz, 0, [](Session& s) { return HXAPI_PTZZoom(s, kDome, 1); }},
    {"PTZFocus", PtzConfig, Gate::kPtz, 0, [](Session& s) { return HXAPI_PTZFocus(s, kDome, 1); }},
    {"PTZIris", PtzConfig, Gate::kPtz, 0, [](Session& s) { return HXAPI_PTZIris(s, kDome, 1); }},
    {"PTZSetPanSpeed", PtzConfig, Gate::kPtz, 0, [](Session& s) { return HXAPI_PTZSetPanSpeed(s, kDome, 5); }},
    {"PTZSetTiltSpeed", PtzConfig, Gate::kPtz, 0, [](Session& s) { return HXAPI_PTZSetTiltSpeed(s, kDome, 5); }},
    {"PTZSetZoomSpeed", PtzConfig, Gate::kPtz, 0, [](Session& s) { return HXAPI_PTZSetZoomSpeed(s, kDome, 5); }},
    {"PTZSetFocusSpeed", PtzConfig, Gate::kPtz, 0, [](Session& s) { return HXAPI_PTZSetFocusSpeed(s, kDome, 5); }},
    {"PTZSetIrisSpeed", PtzConfig, Gate::kPtz, 0, [](Session& s) { return HXAPI_PTZSetIrisSpeed(s, kDome, 5); }},
    {"PTZGotoPreset", PtzConfig, Gate::kPtz, 0, [](Session& s) { return HXAPI_PTZGotoPreset(s, kDome, 1); }},
    {"PTZArbCmd", PtzConfig, Gate::kPtz, 0, [](Session& s) { return HXAPI_PTZArbCmd(s, kDome, 1); }},
    {"PTZCreatePreset", PtzConfig, Gate::kPtz, -4, [](Session& s) { return HXAPI_PTZCreatePreset(s, kDome, "x"); }},
    {"PTZCreatePresetById", PtzConfig, Gate::kPtz, -4,
     [](Session& s) { return HXAPI_PTZCreatePresetById(s, kDome, 3, "x"); }},
    {"PTZSetPreset", PtzConfig, Gate::kPtz, -4, [](Session& s) { return HXAPI_PTZSetPreset(s, kDome, 1); }},
    {"PTZDeletePreset", PtzConfig, Gate::kPtz, -4, [](Session& s) { return HXAPI_PTZDeletePreset(s, kDome, 2); }},
    {"SaveDib", PicturesConfig, Gate::kSaveImage, HXAPI_SAVE_FAILED,
     [](Session& s) { return HXAPI_SaveDib(s, ShowPicture(s).c_str()); }},
    {"SaveDibMulti", PicturesConfig, Gate::kSaveImage, HXAPI_SAVE_FAILED,
     [](Session& s) { return HXAPI_SaveDibMulti(s, ShowPicture(s).c_str(), 64, 48); }},
    {"SaveDibMultiEx", PicturesConfig, Gate::kSaveImage, HXAPI_SAVE_FAILED,
     [](Session& s) {
       const uint32_t cameras[] = {CameraId(0)};
       // ShowPicture is an argument, so the stream has started and the frame is pushed before the
       // save begins. The temporary string it returns lives until the end of the full expression,
       // which keeps the pointer from c_str valid during the call.
       return HXAPI_SaveDibMultiEx(s, ShowPicture(s).c_str(), 64, 48, cameras, 1);
     }},
    {"Export", PicturesConfig, Gate::kExportVideo, HXAPI_EXPORT_NOT_ALLOWED,
     [](Session& s) { return HXAPI_Export(s, (Folder() / "clip.mov").c_str(), HXAPI_EXPORT_MOVIE); }},

    // What the user sees of groups, maps and views, what they may change of them, and pushes to other clients
    {"FindGroup", DisplayConfig, Gate::kGroups, 0,
     [](Session& s) { return static_cast<int32_t>(HXAPI_FindGroup(s, "Plain")); }},
    {"FindMap", DisplayConfig, Gate::kMaps, 0, [](Session& s) { return static_cast<int32_t>(HXAPI_FindGroup(s, "Map")); }},
    {"UpdateGroup", DisplayConfig, Gate::kGroups, HXAPI_GROUP_NOT_FOUND,
     [](Session& s) {
       const HXAPI_GroupInfo info{.size = sizeof info, .index = -1};
       // GroupId runs before the update. If the user does not see Plain, the update gets the
       // substitute id and finds no group, although the item it brings is valid.
       return HXAPI_UpdateGroup(s, GroupId(s, "Plain"), &info, &kCameraItem, 1);
     }},
    {"CreateGroup", DisplayConfig, Gate::kMaps, HXAPI_GROUP_NOT_FOUND,
     [](Session& s) {
       // The parent is the map, so the new group is one that the user must see maps to place.
       // Without that right the parent is not found.
       const HXAPI_GroupInfo info{.size = sizeof info, .parentId = GroupId(s, "Map"), .name = Text("Inner"), .index = -1};
       return HXAPI_CreateGroup(s, &info, &kCameraItem, 1);
     }},
    {"DeleteGroup", DisplayConfig, Gate::kMaps, HXAPI_GROUP_UNKNOWN,
     [](Session& s) { return HXAPI_DeleteGroup(s, GroupId(s, "Map")); }},
    {"GetNumViews", DisplayConfig, Gate::kViews, 0, [](Session& s) { return HXAPI_GetNumViews(s); }},
    {"NumTours", DisplayConfig, Gate::kViews, 0, [](Session& s) { return static_cast<int32_t>(HXAPI_NumTours(s)); }},
    {"VideoPushLiveView", DisplayConfig, Gate::kRemote, HXAPI_PUSH_NOT_ALLOWED,
     [](Session& s) {
       const uint32_t cameras[] = {CameraId(0)};
       // PushHeader makes the identity known and clears the requests before the push starts, so
       // what the test takes afterwards comes from the push alone.
       return HXAPI_VideoPushLiveView(s, &PushHeader(s), cameras, 1, 0);
     }},
    {"VideoPushLiveTour", DisplayConfig, Gate::kRemote, HXAPI_PUSH_NOT_ALLOWED,
     [](Session& s) { return HXAPI_VideoPushLiveTour(s, &PushHeader(s), "Round"); }},
    {"VideoPushDisplaySettings", DisplayConfig, Gate::kRemote, HXAPI_PUSH_NOT_ALLOWED,
     [](Session& s) { return HXAPI_VideoPushDisplaySettings(s, &PushHeader(s), HXAPI_PUSH_FULL_SCREEN); }},
    {"VideoPushTargets", DisplayConfig, Gate::kRemote, 0,
     [](Session& s) {
       // Without another client the count would be 0 for an allowed user too, and the case could
       // not tell the two apart.
       ShowOtherClient(s);
       return HXAPI_GetNumVideoPushTargets(s);
     }},
    {"ConnectedClients", DisplayConfig, Gate::kConfigure, 0,
     [](Session& s) {
       // Clears the events of earlier cases. The case before has applied the same status in this
       // session, and its event would otherwise be taken for the one that is wanted here.
       s.TakeEvents();
       ShowOtherClient(s);
       // The case gives back the number of clients in the event, so a refused user is expected to
       // get a list without entries.
       return static_cast<int32_t>(s.TakeEvent(HXAPI_EVENT_CONNECTED_CLIENTS).As<HXAPI_ConnectedClientList>().count);
     }},
};

class RightsTable : public ::testing::TestWithParam<Role> {};

// Runs the whole table for one role. Each call's result and the requests it sent are collected
// together, and May then selects the rule. The checks are EXPECT, so one wrong call does not hide
// the calls after it, and the call's name in the message tells which row failed.
TEST_P(RightsTable, ARefusedCallReturnsItsCodeAndSendsNothing) {
  const Role& role = GetParam();
  // Has a name so that it lives until the end of the test. The cases that make a settings blob run
  // within that time.
  const WithSettingsKey key;
  // The role's own element comes first, then the groups it may refer to and the other user. This
  // part is the same for each configuration of the role.
  const std::string users = std::string("<Users>") + role.self + kGroup + "</Users>";
  // Null matches no function, so the first case always opens a session.
  const std::string& (*config)() = nullptr;
  std::unique_ptr<Session> session;
  for (const Case& c : kCases) {
    // The cases of one configuration share a session.
    if (c.config != config) {
      config = c.config;
      // The new session is complete before the assignment destroys the old one. Only a full
      // administrator logs in with that role; any other user, including a power user, logs in as
      // custom and is told apart by the Users element.
      session = std::make_unique<Session>(
          ServerOptions{.accounts = {{.role = role.fullAdmin ? HXAPI_ROLE_FULL_ADMIN : HXAPI_ROLE_CUSTOM}},
                        .config = ConfigDocument(users + config()),
                        .helloAttributes = R"(Model="Loopback" DirectorySupported="1")"});
      // Searches wait for their answer.
      session->server().Reply(kPlayback, 1, {kPlayback, 2, "<result Type='1'/>"});
    }
    const int32_t result = c.call(*session);
    // Taking the requests also empties the list, so the next case starts from nothing.
    const std::vector<Packet> sent = session->TakeRequests();
    if (role.May(c.gate)) {
      // Either sign is enough. PTZPan returns 0 to a refused user, so an allowed one who also gets
      // 0 is recognised by the request that went out. GetNumUsers needs no request: its count is
      // above 0.
      EXPECT_TRUE(result != c.refused || !sent.empty()) << c.name << " is allowed";
    } else {
      // The code alone is not enough, since a call could report a refusal and still have sent its
      // request. The next line rules that out.
      EXPECT_EQ(result, c.refused) << c.name;
      EXPECT_THAT(sent, IsEmpty()) << c.name;
    }
  }
}

// Makes one test for each role, named after it, so that a failure shows the role without reading
// the parameter.
INSTANTIATE_TEST_SUITE_P(EachRole, RightsTable, ::testing::ValuesIn(kRoles),
                         [](const ::testing::TestParamInfo<Role>& role) { return std::string(role.param.name); });

}  // namespace
}  // namespace hx::test
