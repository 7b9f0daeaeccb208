// One shop's server, run through the exports: its tills on serial ports with their point-of-sale profiles, the door
// panel of its back office, and the cases that its staff keep. The server answers login, action and case requests as a
// real one would, so each change comes back to the host as an event.
#include <tinyxml2.h>

#include "core/xml_document.h"
#include "support/devices.h"
#include "support/environment.h"
#include "support/exact_buffer.h"
#include "support/expat_reader.h"
#include "support/live_feed.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The shift binds tighter than the bitwise or, so the number lands in the second byte and the low
// byte stays free: Till(1) is kSerialModule | 0x100. Panels below are numbered the same way, while
// profiles go in the low byte.
constexpr uint32_t Till(uint32_t number) { return kSerialModule | number << 8; }
constexpr uint32_t kGrocery = kPosModule | 1;
constexpr uint32_t kFuel = kPosModule | 2;
constexpr uint32_t kOffice = kAccessModule | 1 << 8;  // Asks for a second login.
constexpr uint32_t kKiosk = kAccessModule | 2 << 8;   // Asks for an access code.
// A panel's input takes the low byte of the panel's own id. The stock room is therefore panel 1,
// input 1, and masking with 0xFF gives the input number back.
constexpr uint32_t kStockRoom = kOffice | 1;
constexpr uint32_t kSafe = kKiosk | 1;

// The tests depend on details here. Device 1 has no Type and is read as a UART port; device 2 has
// Type 1 and is read as an IP port. The kiosk overrides the second login that the section
// requires. Both panel passwords are also listed in the log check of the operator test, so change
// them in both places.
const std::string kShop = DevicesSection(2, {}, {AudioSpec{}}) + R"(
<POSATM ID="{POSPI}" NextPOSID="3" HasSOT="1" HasCharFilter="1" HasRules="1" MaxType="1">
  <Profile ID="1" Name="Grocery" SOT="&#2;" EOT="&#13;&#10;&#3;">
    <Font FontFaceName="Consolas" FontSize="10" FontColorRed="0" FontColorGreen="0" FontColorBlue="0"/>
    <Keyword ID="1" Value="VOID" Alarm="1"/><Keyword ID="2" Value="REFUND" Alarm="1"/><Mask Value="CARD" Live="1"/>
  </Profile>
  <Profile ID="2" Name="Fuel" EOT="&#13;">
    <Rule ID="1" Name="Large sale" Alarm="1"><Pattern ID="1" ReferenceLeft="TOTAL" Operator="4" Value="500"/></Rule>
  </Profile>
</POSATM>
<Serial ID="{SerialPI}" MaxIpType="3" HasAdvanceLineEnding="1"><Input MaxUse="4">
  <Device ID="1" Name="Till 1" Port="\\.\COM1" Use="1" Profile="1" Baud="9600" LineEnding="&#13;&#10;" StreamID="61"/>
  <Device ID="2" Name="Pump 4" Address="10.0.0.40" IpPort="4001" Type="1" Use="1" Profile="2" LineEnding="&#13;"
          StreamID="62"/>
</Input></Serial>
<AccessDevices ID="{VardexPI}" Description="Door controller" RequireSecondLogin="1">
  <Device Number="1" Name="Back office" ipAddress="10.0.0.50" Port="4050" username="panel" password="tamarind">
    <Input ID="1" Name="Stock room" ActionBitmask="3" MaxTemporaryActionTimeout="60"/></Device>
  <Device Number="2" Name="Kiosk" ipAddress="10.0.0.51" password="saffron" RequireSecondLogin="0"
          RequireAccessCode="1"><Input ID="1" Name="Safe" ActionBitmask="1"/></Device>
</AccessDevices>)";

/// What the server keeps of cases. It applies each request and answers with its whole configuration.
class CaseStore {
 public:
  // The handler keeps references to this store and to the server, so both must stay in place while
  // requests can arrive. The request is applied first, so the answer already contains the change,
  // and the same document is set on the server and pushed to the peer.
  explicit CaseStore(Server& server) {
    server.On(kConfig, 3, [this, &server](Peer& peer, const Packet& request) {
      Apply(request.payload);
      const std::string document = ConfigDocument(kShop + Section());
      server.SetConfig(document);
      peer.Push({kConfig, 2, document});
    });
  }

 private:
  struct Case {
    std::string name;
    std::string description;
    std::map<std::string, std::string> bookmarks;  // By GUID, as the request wrote them.
  };

  // Merges a request into the store. A case's name and description are overwritten each time, so a
  // request that only touches a bookmark must still carry them. Bookmarks that the request does
  // not mention are kept. Delete counts by its presence, whatever its value, and deleting an
  // unknown ID does nothing.
  void Apply(std::string_view request) {
    const XmlDocument document = XmlDocument::Parse(request);
    for (const XmlElement element : document.root().Child("Cases").Children("Case")) {
      const std::string id(element.Text("ID"));
      if (element.Has("Delete")) {
        cases_.erase(id);
        continue;
      }
      // Makes an empty entry for a new ID and finds the existing one otherwise, so adding and
      // changing share one path.
      Case& entry = cases_[id];
      entry.name = element.Text("Name");
      entry.description = element.Text("Description");
      for (const XmlElement bookmark : element.Children("Bookmark")) {
        const std::string guid(bookmark.Text("ID"));
        if (bookmark.Has("Delete")) {
          entry.bookmarks.erase(guid);
          continue;
        }
        // Without a file the printer writes to memory, and compact mode leaves out line breaks and
        // indentation. CStr points into the printer, so the text must be copied into the map
        // before the printer goes out of scope.
        tinyxml2::XMLPrinter printer(nullptr, /*compact=*/true);
        bookmark.raw()->Accept(&printer);
        entry.bookmarks[guid] = printer.CStr();
      }
    }
  }

  // Name and description were unescaped by parsing and have to be escaped again. The bookmarks are
  // stored as finished XML, and escaping them would turn their tags into text. With no cases left
  // the element is still written, so the host sees an empty list with case support still on.
  std::string Section() const {
    std::string section = "<Cases ID='{StreamPI}' SupportsCases='1'>";
    for (const auto& [id, entry] : cases_) {
      section += "<Case ID='" + id + "' Name='" + EscapeXml(entry.name) + "' Description='" +
                 EscapeXml(entry.description) + "'>";
      for (const auto& [guid, bookmark] : entry.bookmarks) section += bookmark;
      section += "</Case>";
    }
    return section + "</Cases>";
  }

  // Keyed by case ID, so the cases are written in the order of their IDs and not in the order they
  // were made.
  std::map<std::string, Case> cases_;
};

TEST(Shop, TheTillsAndTheirProfilesAreReadAndChanged) {
  Session session(kShop);
  HXAPI_SerialOverview overview{sizeof overview};
  ASSERT_EQ(HXAPI_GetSerialOverview(session, &overview), 0);
  EXPECT_EQ(std::tuple(overview.maxUse, overview.uartPortCount, overview.ipPortCount), std::tuple(4, 1u, 1u));

  // Both reads below share name and place, so the UART values must be checked before the IP port
  // is read. The line endings have separate buffers because both structs are sent back later.
  char name[32], place[32], ending[8], ipEnding[8];
  HXAPI_UartPortInfo uart{sizeof uart, name, sizeof name, 0, place, sizeof place};
  uart.lineEnding = ending, uart.lineEndingSize = sizeof ending;
  ASSERT_EQ(HXAPI_GetUartPortInfo(session, HXAPI_GetUartPortId(session, 0), &uart), 0);
  // The configured port \\.\COM1 is reported without its device prefix, and Profile 1 comes back
  // as the full id kGrocery.
  EXPECT_EQ(std::tuple(std::string(name), std::string(place), uart.profile, uart.baud, std::string(ending)),
            std::tuple("Till 1", "COM1", kGrocery, 9600, "\r\n"));
  HXAPI_IpPortInfo ip{.size = sizeof ip, .name = name, .nameSize = sizeof name, .address = place};
  ip.addressSize = sizeof place, ip.lineEnding = ipEnding, ip.lineEndingSize = sizeof ipEnding;
  ASSERT_EQ(HXAPI_GetIPPortInfo(session, HXAPI_GetIPPortId(session, 0), &ip), 0);
  EXPECT_EQ(std::tuple(std::string(name), std::string(place), ip.ipPort, ip.profile, std::string(ipEnding)),
            std::tuple("Pump 4", "10.0.0.40", 4001, kFuel, "\r"));

  // The line endings go back as the bytes that they are.
  uart.name = const_cast<char*>("Till 1 (front)");
  ASSERT_EQ(HXAPI_UpdateUartPortInfo(session, Till(1), &uart), 0);
  ip.name = const_cast<char*>("Pump 5"), ip.ipPort = 4002;
  // An id of 0 adds a port instead of changing one. IDs 1 and 2 are taken, so the new device is
  // expected as ID 3, and Pump 4 stays as it is.
  ASSERT_EQ(HXAPI_UpdateIPPortInfo(session, 0, &ip), 0);
  const std::vector<Packet> portRequests = session.TakeRequests();
  ASSERT_EQ(portRequests.size(), 2u);
  // The raw string needs its own delimiter because the bracket and quote after "front" would end a
  // plain one.
  EXPECT_THAT(portRequests[0].payload, HasSubstr(R"x(Name="Till 1 (front)" Use="1" Port="\\.\COM1" ID="1")x"));
  // An XML parser turns a literal carriage return or line feed in an attribute into a space. The
  // bytes come back intact only if the request wrote them as character references.
  EXPECT_EQ(ExpatAttributeAt(portRequests[0].payload, "Serial/Input/Device", "LineEnding"), "\r\n");
  EXPECT_THAT(portRequests[1].payload, HasSubstr(R"(<Device ID="3" Use="1" Name="Pump 5" Type="1")"));
  EXPECT_EQ(ExpatAttributeAt(portRequests[1].payload, "Serial/Input/Device", "LineEnding"), "\r");

  // The sizes are exact: one marker byte plus the terminator makes 2, and three bytes plus the
  // terminator make 4.
  ExactBuffer sot(2), eot(4);
  HXAPI_SerialTransmissionMarkersInfo markers{sizeof markers, sot, 2, eot, 4};
  ASSERT_EQ(HXAPI_GetSerialTransmissionMarkers(session, kGrocery, &markers), 0);
  EXPECT_EQ(sot.text() + eot.text(), "\2\r\n\3");

  // A keyword for the fuel pumps: the request carries the grocery profile too, in full and with its markers intact.
  char noSale[] = "NO SALE";
  // The second field is 0 for a new keyword, and the expected request accordingly writes it
  // without an ID.
  const HXAPI_SerialKeywordInfo keyword{sizeof keyword, 0, noSale, 0, 1};
  ASSERT_EQ(HXAPI_SetSerialKeywords(session, kFuel, &keyword, 1), 0);
  const Packet change = session.TakeRequest();
  EXPECT_THAT(change, IsConfigChange(R"(<POSATM ID="{POSPI}" HasCharFilter="1" HasSOT="1" HasRules="1" NextPOSID="3">
      <Profile ID="2" Name="Fuel" EOT="&#13;">
        <Rule ID="1" Name="Large sale" Alarm="1"><Pattern ID="1" ReferenceLeft="TOTAL" Operator="4" Value="500"/></Rule>
        <Keyword Value="NO SALE" Alarm="1"/></Profile>
      <Profile ID="1" Name="Grocery" SOT="&#2;" EOT="&#13;&#10;&#3;">
        <Font FontFaceName="Consolas" FontSize="10" FontColorRed="0" FontColorGreen="0" FontColorBlue="0"/>
        <Keyword ID="1" Value="VOID" Alarm="1"/><Keyword ID="2" Value="REFUND" Alarm="1"/><Mask Value="CARD" Live="1"/>
      </Profile></POSATM>)"));
  // Looks at the raw text, because a parsed value no longer shows whether the bytes were written
  // as references.
  EXPECT_THAT(change.payload, HasSubstr(R"(SOT="&#2;" EOT="&#13;&#10;&#3;")"));
}

TEST(Shop, TillTextIsFoundAndPlayedAgainAndAlarmsArrive) {
  Session session(kShop);
  // Two receipts, the second the last.
  session.server().On(kPlayback, 1, [](Peer& peer, const Packet&) {
    // The first pair fixes the element type, which lets the second be written as bare braces. The
    // results lie 5 and 9 seconds after the clip's start, inside the 60 seconds searched.
    for (const auto& [second, last] : {std::pair(5, "0"), {9, "1"}}) {
      const std::string time = std::to_string(kClipStart + second);
      peer.Push({kPlayback, 2,
                 "<hxDVR Type='0'><POSATM Last='" + std::string(last) + "'><Port ID='1'><Result Start='" + time +
                     "' StartMilliseconds='0' End='" + time +
                     "' EndMilliseconds='0'><Line Value='VOID'/><Line Value='MILK " + std::to_string(second) +
                     "'/></Result></Port></POSATM></hxDVR>"});
    }
  });
  std::vector<std::string> texts;
  // Receipts and alarm messages go into one list, so their order can be checked too. The text is
  // copied during the callback, so nothing depends on how long the pointer stays valid.
  session.onEvent = [&](const Event& event) {
    if (event.code == HXAPI_EVENT_SERIAL_TEXT) texts.push_back(reinterpret_cast<const char*>(event.value));
    if (event.code == HXAPI_EVENT_ACCESS_ALARM) texts.push_back(HXAPI_GetSensorStatusMessage(session));
  };
  // The first item names the till to search, and the items after it hold the packed search text.
  // The count passed on covers both.
  uint32_t items[1 + HXAPI_SEARCH_TEXT_ITEMS] = {Till(1)};
  HXAPI_PutSearchText(items + 1, "VOID");
  ASSERT_EQ(HXAPI_SearchMetaData(session, items, std::size(items), kClipStart, kClipStart + 60), 0);
  EXPECT_EQ(session.TakeEvent(HXAPI_EVENT_SEARCH_END).value, HXAPI_SEARCH_COMPLETE);
  // Frame 0 is the first receipt found, so its text arrives a second time and makes the third
  // entry below.
  EXPECT_EQ(HXAPI_SetSerialFrame(session, 0), 0);
  EXPECT_THAT(texts, ElementsAre("VOID\nMILK 5\n", "VOID\nMILK 9\n", "VOID\nMILK 5\n"));

  // Without this the receipts would still be in the list when the alarm's message is checked.
  texts.clear();
  // Device 1 and profile 1 come back as Till(1) and kGrocery. For the door, State becomes the
  // event's value, panel 1 with input 1 becomes kStockRoom, and User is the message read in the
  // callback.
  session.ApplyStatus(R"(<POSATM><Device ID="1" Alarm="1" Time="1700000007" Milliseconds="0"/>
      <Profile ID="1"><Keyword ID="1"/></Profile></POSATM>
      <AccessDevices ID="{VardexPI}"><Device Number="1" Connected="1" Time="1700000008">
        <Input ID="1" Alarm="1" State="2" User="Dana" Time="1700000009"/></Device></AccessDevices>)");
  const HXAPI_PosAlarm alarm = session.TakeEvent(HXAPI_EVENT_POS_ALARM).As<HXAPI_PosAlarm>();
  EXPECT_EQ(std::tuple(alarm.port, alarm.profile, alarm.keyword), std::tuple(Till(1), kGrocery, 1u));
  EXPECT_EQ(session.TakeEvents(HXAPI_EVENT_ACCESS_CONNECTION).at(0).value, 1);
  const Event door = session.TakeEvent(HXAPI_EVENT_ACCESS_ALARM);
  EXPECT_EQ(std::tuple(door.value, door.As<HXAPI_EventRecord>().extra), std::tuple(2, kStockRoom));
  EXPECT_THAT(texts, ElementsAre("Dana"));
}

TEST(Shop, AnOperatorOpensTheStockRoomAndNoSecretIsLogged) {
  // Set before the session opens, as is the capture of stderr, so output from connecting is
  // checked for secrets as well.
  const ScopedEnv debug("HXAPI_DEBUG", "1");
  ::testing::internal::CaptureStderr();
  Session session(kShop, HXAPI_ROLE_LIVE_ONLY);
  // The panel answers a login, a logout and an action as its operator.
  session.server().On(kStatus, 1, [](Peer& peer, const Packet& request) {
    const std::string me = AttributeAt(request.payload, "AccessDevices/Device/Operator", "ID");
    const bool in = AttributeAt(request.payload, "AccessDevices/Device/Operator", "Logout").empty();
    const std::string result = AttributeAt(request.payload, "AccessDevices/Device/Input", "ID").empty()
                                   ? ""
                                   : "<Input ID='" + std::to_string(kStockRoom & 0xFF) + "' Error='0'/>";
    peer.Push(
        {kStatus, 2,
         Document("<AccessDevices ID='" + std::to_string(kAccessModule) + "'><Device Number='1'><Operator ID='" + me +
                  "' Connected='" + (in ? "1" : "0") + "'>" + result + "</Operator></Device>" + "</AccessDevices>")});
  });

  // Refused before anything is sent, which is why only three requests are counted further down.
  EXPECT_EQ(HXAPI_PerformAccessControlSensorAction(session, kStockRoom, 2, 30), HXAPI_ACCESS_ACTION_NO_OPERATOR);
  ASSERT_EQ(HXAPI_AccessControlLogin(session, kOffice, "manager", "cardamom"), 0);
  ASSERT_EQ(HXAPI_PerformAccessControlSensorAction(session, kStockRoom, 2, 30), 0);
  // Null for both name and password logs the operator out.
  ASSERT_EQ(HXAPI_AccessControlLogin(session, kOffice, nullptr, nullptr), 0);
  std::vector<std::string> answers;
  for (const Event& event : session.TakeEvents(HXAPI_EVENT_ACCESS_OPERATOR)) {
    const auto status = event.As<HXAPI_AccessOperatorStatus>();
    answers.push_back(std::to_string(event.value) + " " + std::to_string(status.inputCount));
  }
  EXPECT_THAT(answers, ElementsAre("1 0", "1 1", "0 0"));
  const std::vector<Packet> requests = session.TakeRequests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(AttributeAt(requests[0].payload, "AccessDevices/Device/Operator", "Password"), "cardamom");
  EXPECT_EQ(AttributeAt(requests[1].payload, "AccessDevices/Device/Input", "TemporaryActionTimeout"), "30");

  // The kiosk wants no login, only a code with each action.
  EXPECT_EQ(HXAPI_AccessControlLogin(session, kKiosk, "4711", nullptr), 0);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
  ASSERT_EQ(HXAPI_PerformAccessControlSensorAction(session, kSafe, 1, 0), 0);
  EXPECT_EQ(AttributeAt(session.TakeRequest().payload, "AccessDevices/Device/Operator", "Password"), "4711");

  // With the connection gone, the requests are logged as not sent.
  HXAPI_Close(session);
  // The same password is used again so that the failure path is covered by the log check too.
  EXPECT_EQ(HXAPI_AccessControlLogin(session, kOffice, "manager", "cardamom"), -1);
  EXPECT_EQ(HXAPI_PerformAccessControlSensorAction(session, kSafe, 1, 0), -1);
  const std::string log = ::testing::internal::GetCapturedStderr();
  // Shows that logging was really on. With an empty log the checks for secrets would pass without
  // testing anything.
  EXPECT_THAT(log, HasSubstr("ac-login"));
  for (const char* secret : {"cardamom", "4711", "tamarind", "saffron"}) EXPECT_THAT(log, Not(HasSubstr(secret)));
}

TEST(Shop, CasesAndBookmarksAreMadeChangedAndRemovedThroughTheServer) {
  // Case support has to be in the first configuration, since the store only answers once a request
  // has come in.
  Session session(kShop + "<Cases ID='{StreamPI}' SupportsCases='1'/>");
  std::vector<std::string> changes;
  session.onEvent = [&](const Event& event) {
    if (event.code != HXAPI_EVENT_CASE_CHANGED) return;
    const auto notice = event.As<HXAPI_CaseNotice>();
    char name[32] = "";  // Stays empty for a bookmark that its case no longer holds.
    if (notice.bookmarkGuid) {
      HXAPI_BookmarkInfo info{.size = sizeof info, .nameSize = sizeof name, .name = name};
      // The initializer zeroes the rest of the struct, so copying one byte less than the size
      // leaves the GUID terminated.
      std::strncpy(info.guid, notice.bookmarkGuid, sizeof info.guid - 1);
      HXAPI_GetBookmarkInfo(session, notice.caseGuid, HXAPI_GUID_TEXT_SIZE, &info);
    } else {
      HXAPI_CaseInfo info{.size = sizeof info, .nameSize = sizeof name, .name = name};
      std::strncpy(info.guid, notice.caseGuid, sizeof info.guid - 1);
      HXAPI_GetCaseInfo(session, &info);
    }
    // The event's value picks the sign: 1 gives "+" for added, 2 gives "-" for removed and 3 gives
    // "~" for changed.
    changes.push_back(std::string(1, " +-~"[event.value]) + (notice.bookmarkGuid ? "bookmark " : "case ") + name);
  };
  const CaseStore store(session.server());
  // The events are taken for their effect, as onEvent fills the list; the exchange then returns it
  // and leaves it empty for the next step.
  const auto take = [&] {
    session.TakeEvents();
    return std::exchange(changes, {});
  };

  char theft[] = "Till theft";
  // The update replaces the placeholder GUID with the new case's own, so the same struct can name
  // the case in later calls. The bookmark below works alike; otherwise its second update would
  // report another addition.
  HXAPI_CaseInfo theCase{.size = sizeof theCase, .guid = HXAPI_NEW_GUID, .name = theft};
  ASSERT_EQ(HXAPI_UpdateCaseInfo(session, &theCase), 0);
  EXPECT_THAT(take(), ElementsAre("+case Till theft"));

  char seen[] = "Seen at till 1";
  uint32_t cameras[] = {CameraId(1)}, microphones[] = {AudioId(0)}, tills[] = {Till(1)};
  HXAPI_BookmarkInfo mark{.size = sizeof mark, .guid = HXAPI_NEW_GUID, .name = seen};
  mark.start = kClipStart, mark.end = kClipStart + 40;
  mark.videoCount = 1, mark.video = cameras, mark.audioCount = 1, mark.audio = microphones;
  mark.posPortCount = 1, mark.posPorts = tills;
  ASSERT_EQ(HXAPI_UpdateBookmarkInfo(session, &theCase, &mark), 0);
  EXPECT_THAT(take(), ElementsAre("+bookmark Seen at till 1", "~case Till theft"));

  uint32_t found[4] = {};
  HXAPI_BookmarkInfo read{.size = sizeof read};
  std::memcpy(read.guid, mark.guid, sizeof read.guid);
  // Each count gives the room in its array, here one id apiece. The fourth element of found has to
  // stay 0, which shows that nothing was written past them.
  read.videoCount = read.audioCount = read.posPortCount = 1;
  read.video = found, read.audio = found + 1, read.posPorts = found + 2;
  // No name buffer was given, so the call reports the missing name, yet the times and id lists are
  // still filled in.
  ASSERT_EQ(HXAPI_GetBookmarkInfo(session, theCase.guid, HXAPI_GUID_TEXT_SIZE, &read), HXAPI_CASE_MISSING_NAME);
  EXPECT_EQ(std::tuple(read.start, read.end), std::tuple(int64_t{kClipStart}, int64_t{kClipStart} + 40));
  EXPECT_THAT(found, ElementsAre(CameraId(1), AudioId(0), Till(1), 0));

  mark.end += 20;
  ASSERT_EQ(HXAPI_UpdateBookmarkInfo(session, &theCase, &mark), 0);
  // Changing a bookmark reports the bookmark alone. Adding or removing one also reports its case,
  // because the case's set of bookmarks differs.
  EXPECT_THAT(take(), ElementsAre("~bookmark Seen at till 1"));
  // A special value in the count turns the update into a removal; the case is removed the same way
  // through its bookmarkCount.
  mark.videoCount = HXAPI_DELETE_BOOKMARK;
  ASSERT_EQ(HXAPI_UpdateBookmarkInfo(session, &theCase, &mark), 0);
  EXPECT_THAT(take(), ElementsAre("-bookmark ", "~case Till theft"));
  theCase.bookmarkCount = HXAPI_DELETE_CASE;
  ASSERT_EQ(HXAPI_UpdateCaseInfo(session, &theCase), 0);
  // Unlike the removed bookmark, the case can still be read while its removal is reported, so its
  // name appears.
  EXPECT_THAT(take(), ElementsAre("-case Till theft"));
  EXPECT_EQ(HXAPI_GetNumCases(session), 0);
}

}  // namespace
}  // namespace hx::test
