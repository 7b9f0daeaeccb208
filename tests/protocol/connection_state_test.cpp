/*
 * Logs one host handle in to a server A, closes it, logs the same handle in to a server B, and
 * checks that nothing learned or begun on A shows on B. Each table row supplies the two
 * configurations, an optional status and action for A, and a check for B; the parameterized test
 * at the end runs them in a fixed order. The rows are independent of each other and build on fresh
 * servers and a fresh host. What a row's action must hand to its own check goes through one shared
 * string, because the two are separate functions without captures.
 */
#include <array>
#include <functional>
#include <tuple>

#include "model/settings_blobs.h"
#include "support/devices.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Without this attribute an identity is refused as unsupported, as the RemoteClientSupport row
// expects. The identity row therefore gives it to B too, so that B's refusals there concern the
// GUID and not the missing feature.
constexpr const char* kRemote = "<Servers><Server SupportsRemoteClient='1'/></Servers>";

/// Something that a handle holds of one connection. The host logs in to server A, which has it or is given it, closes,
/// and logs in to server B, which has none of it: nothing of A may remain there.
struct Held {
  const char* name;
  /// The sections of each server's configuration, and A's status.
  std::string configA;
  // Left out, B's document has none of the row's sections. That is the harder case for the host:
  // code that merely overwrites what a new document contains would leave A's values standing.
  std::string configB = {};
  std::string statusA = {};
  /// What the host does on A, after its login; it may ask the server to leave requests unanswered.
  std::function<void(Host& host, Server& a)> onA = [](Host&, Server&) {};
  /// Checks the host on B: what it reads, and what B received, the login included, as `requests`.
  std::function<void(Host& host, const std::vector<Packet>& requests)> onB;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of Held. Without it a failure would show the row as raw bytes.
void PrintTo(const Held& held, std::ostream* out) { *out << held.name; }

/// A video-push identity, with room for its new GUID text.
struct Identity {
  // The structure points into this object's own arrays, and guidSize has to match the length of
  // guid. The guid buffer starts as zeros, an empty text, and a successful update writes the new
  // GUID into it.
  Identity() : info{.size = sizeof info, .name = name.data(), .guid = guid.data(), .guidSize = 64, .type = 2} {}
  // A copy's info would still point at the arrays of the object it was copied from, and would
  // dangle once that one is gone.
  Identity(const Identity&) = delete;
  Identity& operator=(const Identity&) = delete;

  // The four letters leave four zero bytes behind them, which end the text.
  std::array<char, 8> name{'D', 'e', 's', 'k'};
  std::array<char, 64> guid{};
  HXAPI_VideoPushClientInfo info;
};

/// The GUID of the identity that the last row set up on A, for B's checks.
std::string identityOfA;

// An empty list gives false, so a check that expects no such packet also passes when nothing was
// sent.
bool HasPacketOfType(const std::vector<Packet>& requests, uint32_t type) {
  return std::ranges::any_of(requests, [type](const Packet& request) { return request.type == type; });
}

// Designated initializers must follow the order in which Held declares its fields. A row without
// onA still logs in to A and receives its configuration; that alone is then the state to be
// dropped.
const Held kHeld[] = {
    {.name = "VideoPushIdentity",
     .configA = kRemote,
     .configB = kRemote,
     .onA =
         [](Host& host, Server&) {
           // The identity and its buffer end with this function, so the GUID is copied to the
           // shared string for B's check to use.
           Identity identity;
           ASSERT_EQ(HXAPI_UpdateVideoPushClient(host, &identity.info), 0);
           identityOfA = identity.guid.data();
         },
     .onB =
         [](Host& host, const std::vector<Packet>& requests) {
           // These are the packets of B's login, the moment at which a setup kept from A would be
           // sent again.
           EXPECT_FALSE(HasPacketOfType(requests, kVideoPush)) << "B got A's setup";
           // One letter followed by zeros: a complete, non-empty text, so that the sender's GUID
           // is what the calls below have to object to.
           std::array<char, 64> session{'s'};
           HXAPI_VideoPushMessage message{.sessionGuid = session.data(),
                                          .sessionGuidSize = session.size(),
                                          .toGuids = "wall",
                                          .fromGuid = identityOfA.c_str()};
           // The message names A's identity as its sender. That GUID was valid for this same
           // handle a moment ago, so a result other than "not own" would mean that the handle
           // still counts it as its identity.
           EXPECT_EQ(HXAPI_VideoPushDisplaySettings(host, &message, HXAPI_PUSH_FULL_SCREEN), HXAPI_PUSH_NOT_OWN);
           EXPECT_EQ(HXAPI_VideoPushAcknowledgement(host, &message, nullptr), HXAPI_PUSH_NOT_OWN);
           // Removing A's identity is refused as for any GUID that is no identity of this client.
           Identity removal;
           // The copy brings no terminator along. The zeros already in the buffer end the text,
           // which holds because the GUID came out of a buffer of the same 64 characters, its
           // terminator included.
           std::copy(identityOfA.begin(), identityOfA.end(), removal.guid.begin());
           // Replaces the type that the constructor set, which turns the update into a removal.
           removal.info.type = HXAPI_VIDEO_PUSH_REMOVE;
           EXPECT_EQ(HXAPI_UpdateVideoPushClient(host, &removal.info), HXAPI_VIDEO_PUSH_NOT_OWN);
           // The login's packets were taken before this function ran, so whatever appears here
           // would come from the three refused calls. A refusal must happen in the client, without
           // asking the server.
           EXPECT_THAT(host.TakeRequests(), IsEmpty());
         }},
    {.name = "VideoPushTargets",
     .configA = kRemote,
     .configB = kRemote,
     .statusA = "<Users><User ClientGUID='wall-1' ClientName='Wall'/></Users>",
     .onB = [](Host& host, const std::vector<Packet>&) { EXPECT_EQ(HXAPI_GetNumVideoPushTargets(host), 0); }},
    {.name = "RemoteClientSupport",
     .configA = kRemote,
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           Identity identity;
           // B's configuration says nothing of remote clients. Success here would mean that A's
           // SupportsRemoteClient='1' still counts.
           EXPECT_EQ(HXAPI_UpdateVideoPushClient(host, &identity.info), HXAPI_VIDEO_PUSH_UNSUPPORTED);
         }},
    {.name = "CustomLayouts",
     .configA = "<Layouts><Layout Name='Pair' Rows='2' Cols='1'><Item X='0' Y='0' Width='1' Height='1'/>"
                "<Item X='1' Y='0' Width='1' Height='1'/></Layout></Layouts>",
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           // The layout is looked for by count, by index and by name, because a lookup could still
           // find a leftover that the count no longer includes.
           EXPECT_EQ(HXAPI_GetNumCustomLayouts(host), 0);
           EXPECT_EQ(HXAPI_GetCustomLayoutName(host, 0), nullptr);
           EXPECT_EQ(HXAPI_GetCustomLayoutSize(host, "Pair", nullptr, nullptr), 0);
         }},
    {.name = "SettingsExportRequest",
     .configA = "",
     .onA =
         [](Host& host, Server& a) {
           // Has to come before the export. If A answered, the export would be finished there and
           // no open request would be left to carry over to B.
           a.Ignore(kConfig, 1);
           ASSERT_EQ(HXAPI_ExportServerSettings(host), 0);
           ASSERT_TRUE(host.Sync());
         },
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           // B sends its configuration during the login. An export still waiting from A would take
           // that document for its answer and raise this event.
           EXPECT_THAT(host.TakeEvents(HXAPI_EVENT_SERVER_SETTINGS), IsEmpty()) << "B's settings went to A's request";
         }},
    {.name = "EventLinksOfTheLastConfiguration",
     .configA = "<Events ID='{EventPI}'><Event ID='1'><SoftTriggers ID='{SoftTriggerPI}'><Input Number='1'/>"
                "</SoftTriggers></Event></Events>",
     .configB = "<Events ID='{EventPI}'><Event ID='2'><SoftTriggers ID='{SoftTriggerPI}'><Input Number='1'/>"
                "</SoftTriggers></Event></Events>",
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           // B's first configuration is a first one: it reports no link as added.
           for (const Event& event : host.TakeEvents(HXAPI_EVENT_LINK_CHANGED)) {
             // Event 2 exists on B but not on A, so comparing B's links with those left from A
             // would report it as added.
             EXPECT_NE(event.value, HXAPI_CHANGE_ADDED);
           }
           // The one link is B's own; a count of 2 would mean that the links of both servers had
           // been merged.
           EXPECT_EQ(HXAPI_NumEventLinks(host), 1);
         }},
    {.name = "EventLinksOfAServerWithoutEvents",
     .configA = "<Events ID='{EventPI}'><Event ID='1'><SoftTriggers ID='{SoftTriggerPI}'><Input Number='1'/>"
                "</SoftTriggers></Event></Events>",
     .onB = [](Host& host, const std::vector<Packet>&) { EXPECT_EQ(HXAPI_NumEventLinks(host), 0); }},
    {.name = "EventCapabilities",
     .configA = "<Events VideoMotion='1'/>",
     .configB = "<Events/>",
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           std::array<uint32_t, 8> kinds{};
           // Goes in as the room in the array, 8, and comes back as the number of kinds written,
           // which then bounds the range compared below.
           uint32_t count = kinds.size();
           EXPECT_EQ(HXAPI_GetSupportedEventSources(host, kinds.data(), &count), 0);
           // An Events element without attributes gives a list of one, HXAPI_SOURCE_NONE, and not
           // an empty list. A's VideoMotion='1' would show as another kind.
           EXPECT_THAT(std::vector(kinds.begin(), kinds.begin() + count), ElementsAre(HXAPI_SOURCE_NONE));
         }},
    {.name = "SoftAndTimeTriggers",
     .configA = "<SoftTriggers ID='{SoftTriggerPI}'><Input Number='1' Name='Gate'/></SoftTriggers>"
                "<TimeTriggers ID='{SoftTriggerPI}'><Input Number='1' Name='Night' Days='127'/></TimeTriggers>",
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           EXPECT_EQ(HXAPI_NumSoftTriggers(host), 0);
           EXPECT_EQ(HXAPI_NumTimeTriggers(host), 0);
         }},
    {.name = "UnconfirmedTriggerCreations",
     .configA = "<SoftTriggers ID='{SoftTriggerPI}'/><TimeTriggers ID='{SoftTriggerPI}'/>",
     .configB = "<SoftTriggers ID='{SoftTriggerPI}'/><TimeTriggers ID='{SoftTriggerPI}'/>",
     .onA =
         [](Host& host, Server&) {
           // Nothing in this function waits for an answer, so the test closes the connection right
           // after the two requests.
           ASSERT_EQ(HXAPI_CreateSoftTrigger(host, "Gate"), 0);
           char name[] = "Night";
           // The 0 in the second field names no existing trigger, which makes the update a
           // creation. The library picks the number itself, as the Number='1' in B's requests
           // shows.
           const HXAPI_TimeTriggerInfo night{sizeof night, 0, name};
           ASSERT_EQ(HXAPI_UpdateTimeTrigger(host, &night), 0);
         },
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           // A's numbers are free again on B.
           ASSERT_EQ(HXAPI_CreateSoftTrigger(host, "Lamp"), 0);
           char name[] = "Dusk";
           const HXAPI_TimeTriggerInfo dusk{sizeof dusk, 0, name};
           ASSERT_EQ(HXAPI_UpdateTimeTrigger(host, &dusk), 0);
           // Both new triggers get number 1. If A's unanswered creations still held that number,
           // B's would start at 2. Start, End and Days go out as 0 because the structure's
           // remaining fields were left zero.
           EXPECT_THAT(host.TakeRequests(),
                       ElementsAre(IsConfigChange("<SoftTriggers ID='{SoftTriggerPI}'><Input Number='1' Name='Lamp'/>"
                                                  "</SoftTriggers>"),
                                   IsConfigChange("<TimeTriggers ID='{SoftTriggerPI}'><Input Number='1' Name='Dusk' "
                                                  "Start='0' End='0' Days='0'/></TimeTriggers>")));
           // B's own triggers of A's ids and names are no answer to A's requests.
           ASSERT_TRUE(host.Push(kConfig, 2,
                                 ConfigDocument("<SoftTriggers ID='{SoftTriggerPI}'><Input Number='1' Name='Gate'/>"
                                                "</SoftTriggers><TimeTriggers ID='{SoftTriggerPI}'>"
                                                "<Input Number='1' Name='Night'/></TimeTriggers>")));
           // B's document has number 1 in both lists, but named Gate and Night where this
           // connection asked for Lamp and Dusk, so both requests end with confirmed 0. Had A's
           // requests survived, the same document would have matched them and reported 1.
           for (const int32_t code : {HXAPI_EVENT_SOFT_TRIGGER_NAMED, HXAPI_EVENT_TIME_TRIGGER_NAMED}) {
             const auto notice = host.TakeEvent(code).As<HXAPI_TriggerNameNotice>();
             EXPECT_EQ(notice.confirmed, 0) << code;
           }
           // The triggers that B sent are listed all the same: the notice concerns the request,
           // not the trigger that now has the number.
           EXPECT_EQ(HXAPI_NumSoftTriggers(host), 1);
           EXPECT_EQ(HXAPI_NumTimeTriggers(host), 1);
         }},
    {.name = "Views",
     .configA = DevicesSection(1) + "<Views><View Name='Hall' Layout='1'><Devices ID='{CameraPI}'><Device Number='1'>"
                                    "<Video><Input Number='0'/></Video></Device></Devices></View></Views>",
     .onB = [](Host& host, const std::vector<Packet>&) { EXPECT_EQ(HXAPI_GetNumViews(host), 0); }},
    {.name = "Ownerships",
     .configA = "<Ownerships><Ownership ClientID='HQ'><Alerts ID='{GroupsPI}'><Alert ID='4'/></Alerts></Ownership>"
                "</Ownerships>",
     .onB = [](Host& host, const std::vector<Packet>&) { EXPECT_LE(HXAPI_NumOwners(host), 0); }},
    {.name = "CameraGroupsOfAServerWithoutTheModule",
     .configA = DevicesSection(1) + "<Groups ID='{GroupsPI}'><Group Name='Site'><Devices ID='{CameraPI}'>"
                                    "<Device Number='1'><Video><Input Number='0'/></Video></Device></Devices>"
                                    "</Group></Groups>",
     .configB = ModulesSection("GroupsPI"),
     .onA = [](Host& host, Server&) { ASSERT_EQ(HXAPI_NumGroups(host), 1); },
     .onB = [](Host& host, const std::vector<Packet>&) { EXPECT_EQ(HXAPI_NumGroups(host), 0); }},
    {.name = "NotifyAndExportProfiles",
     .configA = "<Notify><Servers><smtp description='Office' address='mail.corp' port='587'/></Servers>"
                "<Profiles><smtp ID='1' description='Guards'/></Profiles></Notify>"
                "<Export><Profile ID='2' Name='Incident' Before='30' After='60'/></Export>",
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           // The entries come from two sections, Notify and Export, and fill three lists, so each
           // list is checked for itself.
           EXPECT_EQ(HXAPI_NumNotifyServers(host), 0);
           EXPECT_EQ(HXAPI_NumNotifyProfiles(host), 0);
           EXPECT_EQ(HXAPI_NumExportProfiles(host), 0);
         }},
    {.name = "Sensors",
     .configA = "<Sensors><Temperature ID='1' Label='CPU' Value='48' Max='85'/></Sensors>",
     .onB = [](Host& host, const std::vector<Packet>&) { EXPECT_EQ(HXAPI_GetNumSensors(host), 0); }},
    {.name = "SerialPortsProfilesAndPtzProtocols",
     .configA = "<POSATM ID='{POSPI}'><Profile ID='3' Name='Till'/></POSATM>"
                "<PTZ ID='3145728'><Protocol Name='One'/></PTZ>"
                "<Serial ID='{SerialPI}'><Input><Device ID='5' Name='Lane' Address='10.0.0.5' Type='3'/></Input>"
                "</Serial>",
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           // Three sections feed three separate lists: the device Lane, the profile Till and the
           // protocol One. Clearing one of them does not clear the others.
           EXPECT_EQ(HXAPI_NumSerials(host), 0);
           EXPECT_EQ(HXAPI_NumSerialProfiles(host), 0);
           EXPECT_EQ(HXAPI_NumSerialPTZProtocols(host), 0);
         }},
    {.name = "PointOfSaleProfilesOfTheWholeList",
     .configA = "<POSATM ID='{POSPI}' NextPOSID='4'><Profile ID='3' Name='Till'/><Profile Name='Unnamed'/></POSATM>",
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           // A new profile goes with the whole list, which B never sent.
           HXAPI_SerialProfileInfo info{.name = const_cast<char*>("Lane")};
           ASSERT_EQ(HXAPI_UpdateSerialProfileInfo(host, 0, &info), 0);
           const std::vector<Packet> requests = host.TakeRequests();
           // Stops the check here on a wrong count, since the next lines read element 0.
           ASSERT_EQ(requests.size(), 1u);
           // A's list had one profile with an ID and one without. Both are looked for, since an
           // entry without an ID could be kept in the list to be sent back without being offered
           // to the host.
           EXPECT_THAT(requests[0].payload, Not(HasSubstr("Till")));
           EXPECT_THAT(requests[0].payload, Not(HasSubstr("Unnamed")));
         }},
    {.name = "Associations",
     .configA = DevicesSection(1) + "<Associations ID='{GroupsPI}'><Association ID='abc'><Devices ID='{CameraPI}'>"
                                    "<Device Number='1'><Video><Input Number='0'/></Video></Device></Devices>"
                                    "</Association></Associations>",
     .onB = [](Host& host, const std::vector<Packet>&) { EXPECT_EQ(HXAPI_NumAssociations(host), -1); }},
    {.name = "AutoConnections",
     .configA = "<AutoConnections ID='{StreamPI}'><AutoConnection Number='3' Address='10.0.0.8' Port='22609'/>"
                "</AutoConnections>",
     .onB = [](Host& host, const std::vector<Packet>&) { EXPECT_EQ(HXAPI_NumAutoConnections(host), -1); }},
    {.name = "UsersAndUserGroups",
     .configA = "<Users><UserGroup ID='{00000000-0000-0000-0000-000000000007}' Name='Guards' Privileges='1'/>"
                "<User Username='Ann' Role='1'/></Users>",
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           // A's section holds one user and one group, so each leftover would show as a count of
           // 1.
           EXPECT_EQ(HXAPI_GetNumUsers(host), 0);
           EXPECT_EQ(HXAPI_GetNumUserGroups(host), 0);
         }},
    {.name = "StorageAndArchives",
     .configA = "<Storage ContentAge='30'><Drive Name='/data1'/></Storage><Archives ID='{ArchivePI}' MaxTargets='2'>"
                "<Archive ID='1' Address='//nas/video' MountPoint='/mnt/nas' Type='1'/></Archives>",
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           EXPECT_EQ(HXAPI_NumDrives(host), 0);
           // A negative result is accepted as well as 0, since some counts of this interface use
           // -1 for a section that the server did not send, as the rows for associations and
           // automatic connections show.
           EXPECT_LE(HXAPI_GetNumTargets(host), 0);
         }},
    {.name = "NetworkAdapters",
     .configA =
         "<Servers><Server><Network Rate='100' HasBonding='1' MaxAdapters='4'><Bandwidth Rate='100' Name='Fast'/>"
         "<Adapter Handle='eth0' DisplayName='Left' MACAddress='bb'/></Network></Server></Servers>",
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           HXAPI_NetworkInfo info{sizeof info};
           ASSERT_EQ(HXAPI_GetNetworkInfo(host, &info), 0);
           // A reported bonding, a rate of 100, one adapter and a maximum of 4, so each of the
           // four values differs from what B must give. As a tuple they are printed together on
           // failure.
           EXPECT_EQ(std::tuple(info.hasBonding, info.rate, info.adapterCount, info.maxAdapters),
                     std::tuple(0, 0, 0u, 0));
           uint32_t count = 0;
           // A null array asks for the count alone. A's single Bandwidth entry would make it 1.
           HXAPI_GetAvailableNetworkRates(host, nullptr, &count);
           EXPECT_EQ(count, 0u);
         }},
    {.name = "TimeAndTimeServers",
     .configA =
         "<Servers><Server><TimeServer Server='ntp.example' Enabled='1'/><Globals IPCameraNTPAddress='10.0.0.1'/>"
         "<Time TimeZoneDelta='300' IsDST='1' TimeZoneName='Eastern'/></Server></Servers>",
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           // Leftovers from A would read 300 here and 1 for daylight saving time.
           EXPECT_EQ(HXAPI_GetServerTimezone(host), 0);
           EXPECT_EQ(HXAPI_IsServerDST(host), 0);
           std::array<char, 32> server{}, camera{};
           // Each of the two text buffers is followed by its length; the 0 between the pairs is
           // the field that reports whether the time server is enabled.
           HXAPI_TimeServers servers{sizeof servers, server.data(), server.size(), 0, camera.data(), camera.size()};
           ASSERT_EQ(HXAPI_GetTimeServers(host, &servers), 0);
           // The buffers become strings first, because plain character pointers in a tuple would
           // be compared by address and not by content.
           EXPECT_EQ(std::tuple(std::string(server.data()), servers.serverEnabled, std::string(camera.data())),
                     std::tuple("", 0, ""));
         }},
    {.name = "Alerts",
     .configA = "<Alerts IsSupported='1'><Alert ID='1' Level='1' Enabled='1'/></Alerts>",
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           uint32_t count = 0;
           // A server without an Alerts section is reported as unsupported, which differs from
           // supporting alerts and having none.
           EXPECT_EQ(HXAPI_GetIndicatorSettings(host, nullptr, &count), HXAPI_INDICATORS_UNSUPPORTED);
         }},
    {.name = "SoftwareUpdateAndFailover",
     .configA = "<Update PackageType='deb' HasFailover='1' FailoverState='101'/><Memory Throttling='2'/>",
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           // The question mark shows whether the call wrote at all: an untouched buffer would read
           // "?" and fail the comparison with the empty text.
           std::array<char, 16> package{'?'};
           HXAPI_GetServerPackageType(host, package.data(), package.size());
           EXPECT_STREQ(package.data(), "");
           EXPECT_EQ(HXAPI_GetFailoverState(host), 0);
           // Without their elements the throttling level reads -1 but the failover state 0. A had
           // set them to 2 and 101.
           EXPECT_EQ(HXAPI_GetMemoryThrottle(host), -1);
         }},
    {.name = "ModulesOfAServerWithoutThem",
     .configA = DevicesSection(1),
     .configB = "<hxDVR/>",
     .onA = [](Host& host, Server&) { ASSERT_EQ(HXAPI_NumCameras(host), 1); },
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           // B's document is an empty root with neither modules nor devices. State that is
           // replaced only when its section arrives would therefore still show A's camera, which
           // onA made sure was there.
           EXPECT_EQ(HXAPI_NumCameras(host), 0);
           EXPECT_EQ(HXAPI_NumDevicePlugins(host), 0);
           std::array<char, 16> version{'?'};
           HXAPI_GetServerVersion(host, version.data(), version.size());
           EXPECT_STREQ(version.data(), "") << "the version of A's modules";
         }},
    {.name = "AuditRecord",
     .configA = DevicesSection(1),
     .configB = DevicesSection(1),
     .onA =
         [](Host& host, Server&) {
           // This call answers 1 when it has opened a record, whereas the next one answers 0 for
           // success. The record is left open with one entry, so the connection closes on entries
           // that were never sent.
           ASSERT_EQ(HXAPI_BeginAuditRecord(host), 1);
           ASSERT_EQ(HXAPI_Audit(host, CameraId(0), 100, 0, HXAPI_AUDIT_SAVE_IMAGE), 0);
         },
     .onB =
         [](Host& host, const std::vector<Packet>&) {
           // The answer -1 means that no record is open. An entry accepted here would join B's
           // camera to a record begun on A.
           EXPECT_EQ(HXAPI_Audit(host, CameraId(0), 200, 0, HXAPI_AUDIT_SAVE_IMAGE), -1) << "A's record goes on";
           // The order of the two End calls matters. The first one reports with 0 that A's entries
           // were lost, and that settles the matter; the second one then gives 1.
           EXPECT_EQ(HXAPI_EndAuditRecord(host), 0) << "A's entries were not sent";
           EXPECT_FALSE(HasPacketOfType(host.TakeRequests(), kAudit)) << "B got A's entries";
           EXPECT_EQ(HXAPI_EndAuditRecord(host), 1);
         }},
    {.name = "Cameras",
     .configA = DevicesSection(2),
     .onB = [](Host& host, const std::vector<Packet>&) { EXPECT_EQ(HXAPI_NumCameras(host), 0); }},
};

// Holds no state of its own; the base class hands each test its row.
class ConnectionState : public testing::TestWithParam<Held> {};

TEST_P(ConnectionState, NothingOfOneServerReachesTheNext) {
  const Held& held = GetParam();
  // Named so that it lives until the test ends and covers both logins; an unnamed temporary would
  // be gone at the end of its statement.
  const WithSettingsKey key;
  Server a({.config = ConfigDocument(held.configA), .status = Document(held.statusA)});
  Server b({.config = ConfigDocument(held.configB)});
  // Declared after the servers and so destroyed before them, which means that the host never
  // outlives a server it is connected to.
  Host host;
  ASSERT_EQ(host.LogIn(a), 0);
  // A failed ASSERT inside onA or onB leaves just that function; the test itself goes on with the
  // next step.
  held.onA(host, a);
  // The handle is closed and used again, not replaced: a new one would start empty and prove
  // nothing.
  ASSERT_EQ(HXAPI_Close(host), 0);
  // Drops what A still had queued. Rows that look at events, such as the one for the settings
  // export, would otherwise take A's events for B's.
  host.TakeEvents();

  ASSERT_EQ(host.LogIn(b), 0);
  // Taken before the check runs, so that onB gets the login's packets as its argument and its own
  // TakeRequests returns just what its calls caused.
  const std::vector<Packet> requests = host.TakeRequests();
  held.onB(host, requests);
  // Comes last, to show that neither the login nor the row's calls cost the connection to B.
  EXPECT_TRUE(host.isOpen());
}

// GoogleTest builds the test names from these texts, so they must be unique and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Held, ConnectionState, testing::ValuesIn(kHeld),
                         [](const testing::TestParamInfo<Held>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace hx::test
