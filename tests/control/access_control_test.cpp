/*
 * Drives the access panel calls of the C interface against a test session: configuration and
 * status XML goes in, and return codes, filled structures, events and outgoing request XML are
 * compared. Seven of the eight tests start from kConfig, where the lobby panel wants a login and
 * the vault panel an access code. Packed ids tie the calls to the XML that InPanel builds. A door
 * action needs an earlier login or a stored code, so the order of calls inside a test matters, as
 * does taking the pending requests before the next one is checked.
 */
#include "support/devices.h"
#include "support/environment.h"
#include "support/exact_buffer.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using ::testing::_;
using ::testing::FieldsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StrEq;

// An id packs the module, the panel number from bit 8 and the input number in the low byte. The
// low 16 bits of kDoor are 0x0182: panel 1, input 130. An input above 127 shows that the whole
// byte is used.
constexpr uint32_t kLobby = kAccessModule | 1 << 8;  // Asks for a login.
constexpr uint32_t kVault = kAccessModule | 3 << 8;  // Asks for a code.
constexpr uint32_t kDoor = kLobby | 130;

// The order and the gaps are deliberate. Panel 3 comes before panel 1 and appears twice, so the
// tests can tell number order from document order and replacement from merging. Elements without
// an ID or Number, and a section under another module, must add nothing to the lists.
const std::string kConfig = DevicesSection(1) + R"(
    <AccessDevices ID="{VardexPI}" Description="Doors" RequireSecondLogin="1">
      <DeviceSpecificTemplate><Template ID="1" Name="Link"/></DeviceSpecificTemplate>
      <Device Number="3" Name="Old"><Input ID="9"/>
        <DeviceSpecificTemplate><Template ID="1"><Property ID="1" Name="Site" Value="A"/></Template>
        </DeviceSpecificTemplate></Device>
      <Device Number="3" Name="Vault" RequireSecondLogin="0" RequireAccessCode="1"><Input ID="1" ActionBitmask="1"/>
        <DeviceSpecificTemplate><Template ID="0"><Property Name="Ignored"/></Template>
          <Template ID="1"><Property ID="2" Name="Key" Value="x"/><Property ID="2" Name="Key" password="opal"/></Template>
        </DeviceSpecificTemplate></Device>
      <Device Number="1" Enabled="1" Name="Lobby" Firmware="2.1" Serial="S7" ipAddress="10.0.0.9" Port="80"
              username="joe" password="quartz">
        <Input ID="130" DeviceId="D-1" Name="Door" ActionBitmask="6" Type="4" Direction="2" TemporaryActionTimeout="-5"
               MaxTemporaryActionTimeout="20"><Input ID="2"/><Input/><Input ID="7"/></Input>
        <Input ID="2" Name="Reader"/><Input Name="No id"/><InputGroup ID="50"/>
      </Device>
      <Device Name="No number"/>
    </AccessDevices>
    <AccessDevices/><AccessDevices ID="{LogPI}"><Device Number="1"/></AccessDevices>)";

// Serves both as status input and as the expected form of requests, so one change here shifts both
// sides of a comparison.
std::string InPanel(int number, const std::string& children, const std::string& attributes = "") {
  return "<AccessDevices ID='{VardexPI}'><Device Number='" + std::to_string(number) + "' " + attributes + ">" +
         children + "</Device></AccessDevices>";
}
// Login, door action and logout share this request type and differ in the children of the panel
// element alone.
auto IsAction(int number, const std::string& children) { return IsRequest(3, 1, Envelope(InPanel(number, children))); }
// The operator id is made at run time, so a test reads it from the first request and builds its
// expected XML from it.
std::string OperatorOf(const Packet& request) {
  return AttributeAt(request.payload, "AccessDevices/Device/Operator", "ID");
}

TEST(AccessControl, PanelsAndInputsAreListed) {
  Session session(kConfig, HXAPI_ROLE_LIVE_ONLY);
  EXPECT_EQ(HXAPI_NumAccessControlDevices(session), 2);
  // Index 1 is the vault although the configuration names it first, since panels are listed by
  // number. An index past the end gives 0.
  EXPECT_EQ(HXAPI_GetAccessControlDeviceId(session, 1), kVault);
  EXPECT_EQ(HXAPI_GetAccessControlDeviceId(session, 2), 0u);
  EXPECT_EQ(HXAPI_NumAccessControlSensors(session, kLobby), 2);
  EXPECT_EQ(HXAPI_NumAccessControlSensors(session, kVault), 1) << "the later element replaces the inputs";
  // Inputs are sorted by number too: 130 comes first in the XML but lands at index 1, behind 2.
  // The nameless and grouped elements beside them are not counted.
  EXPECT_EQ(HXAPI_GetAccessControlSensorId(session, kLobby, 1), kDoor);
  EXPECT_EQ(HXAPI_GetAccessControlSensorId(session, kLobby, 2), 0u);
  // The lobby inherits RequireSecondLogin from its section and yields 1. The vault overrides that
  // with 0 and asks for a code, which yields 2. An input id is no panel and yields -1.
  for (const auto& [device, asked] : {std::pair(kLobby, 1), {kVault, 2}, {DeviceOfInput(0), 0}, {kDoor, -1}}) {
    EXPECT_EQ(HXAPI_GetSecondaryAuthenticationRequirement(session, device), asked);
  }

  // The buffers leave no spare byte: "Door" and "D-1" need 5 and 4 with their terminators.
  ExactBuffer name(5), deviceId(4);
  uint32_t members[2] = {};
  const HXAPI_AccessControlSensorInfo roomy{sizeof roomy, kDoor, name, 5, 0, 0, 0, 0, 0, 0, members, 2, deviceId, 4};
  auto info = roomy;
  // With each size one too small, the result is a mask of what did not fit: 1 for the name, 2 for
  // the members and 4 for the device id, together 7. The needed sizes are written back, so the
  // same structure succeeds on the second call.
  --info.nameSize, --info.memberCount, --info.deviceIdSize;
  EXPECT_EQ(HXAPI_GetAccessControlSensorInfo(session, &info), 7);
  EXPECT_THAT(members, ElementsAre(0, 0));
  ASSERT_EQ(HXAPI_GetAccessControlSensorInfo(session, &info), 0) << "with the sizes that it asked for";
  EXPECT_THAT(info, FieldsAre(_, kDoor, StrEq("Door"), 5, 4, 2, 6, 0, -5, 20, _, 2, StrEq("D-1"), 4));
  // The nested input without an ID is dropped, and the other two come back as full ids, not as
  // bare numbers.
  EXPECT_THAT(members, ElementsAre(kLobby | 2, kLobby | 7));

  // The size field tells how much of the structure the caller knows. This one ends before
  // deviceId, so bit 4 cannot appear in the result and deviceIdSize must stay untouched. The name
  // and the members have null buffers, which gives 1 + 2 = 3 despite the claimed count of 9.
  info = {.size = offsetof(HXAPI_AccessControlSensorInfo, deviceId), .id = kDoor, .memberCount = 9};
  EXPECT_EQ(HXAPI_GetAccessControlSensorInfo(session, &info), 3) << "a null array has no room";
  EXPECT_EQ(info.deviceIdSize, 0u);
  info.id = kLobby | 3;
  EXPECT_EQ(HXAPI_GetAccessControlSensorInfo(session, &info), -3);
  // The id is still the unknown one from the call before, yet the answer is now -2: the size is
  // checked ahead of the id.
  info.size = offsetof(HXAPI_AccessControlSensorInfo, memberCount);
  EXPECT_EQ(HXAPI_GetAccessControlSensorInfo(session, &info), -2);

  session.ApplyConfig("");
  EXPECT_EQ(HXAPI_NumAccessControlDevices(session), 0);
}

// Ids are built by shifting and combining, so a number too wide for its field would silently name
// something else. Panel 257 shifted by 8 is 0x10100, which spills into bit 16, and input 256 would
// spill into the panel number. The neighbours of a skipped element must survive.
TEST(AccessControl, ANumberOutsideItsFieldSkipsItsElementAlone) {
  // The module id has a bit below bit 16, and 257 would put a bit into the module id. A property's id goes where a
  // template's does, so 200 would name template 72 and 131074 another module.
  Session session(R"(<AccessDevices ID="1900545"><Device Number="2"/></AccessDevices>
      <AccessDevices ID="{VardexPI}"><Device Number="257"/><Device Number="1"><Input ID="256"/><Input ID="2"/>
        <DeviceSpecificTemplate><Template ID="1"><Property ID="200" Name="a"/><Property ID="131074" Name="b"/>
          <Property ID="-1" Name="c"/><Property ID="2" Name="d"/></Template></DeviceSpecificTemplate></Device>
      </AccessDevices>)");
  EXPECT_EQ(HXAPI_NumAccessControlDevices(session), 1);
  EXPECT_EQ(HXAPI_GetAccessControlDeviceId(session, 0), kLobby);
  EXPECT_EQ(HXAPI_NumAccessControlSensors(session, kLobby), 1);
  EXPECT_EQ(HXAPI_GetAccessControlSensorId(session, kLobby, 0), kLobby | 2);
  EXPECT_EQ(HXAPI_NumTemplateDeviceProperties(session, kLobby), 1);
  char name[4] = "";
  char value[4] = "";
  HXAPI_TemplateValue property{sizeof property, 0, name, sizeof name, value, sizeof value};
  EXPECT_EQ(HXAPI_GetTemplateDeviceProperty(session, kLobby, &property, 0), 0);
  // A property id holds the module and the property number but no panel number.
  EXPECT_EQ(property.templateId, kAccessModule | 2);
  EXPECT_STREQ(name, "d");
}

TEST(AccessControl, APanelAnswersAsADevice) {
  Session session(kConfig);
  char text[16] = "", password[16] = "";
  // The four getters share one signature, so a table can drive them. The type is the Description
  // of the enclosing section, not an attribute of the panel.
  const std::pair<decltype(&HXAPI_GetType), std::string> getters[] = {{HXAPI_GetDeviceName, "Lobby"},
                                                                      {HXAPI_GetType, "Doors"},
                                                                      {HXAPI_GetDeviceIP, "10.0.0.9"},
                                                                      {HXAPI_GetDeviceSerial, "S7"}};
  for (const auto& [get, expected] : getters) {
    EXPECT_EQ(get(session, kLobby, text, sizeof text), 0);
    EXPECT_EQ(text, expected);
  }
  // An attribute that the panel lacks is reported as -1, as with the vault's port below, and not
  // as an empty text or 0.
  EXPECT_EQ(HXAPI_GetDeviceModel(session, kLobby, text, sizeof text), -1);
  EXPECT_EQ(HXAPI_IsDeviceEnabled(session, kLobby), 1);
  EXPECT_EQ(HXAPI_GetDevicePort(session, kLobby), 80);
  EXPECT_EQ(HXAPI_GetDevicePort(session, kVault), -1);
  uint32_t size = sizeof text, passwordSize = sizeof password;
  EXPECT_EQ(HXAPI_GetDeviceFirmware(session, kLobby, text, &size), 0);
  EXPECT_STREQ(text, "2.1");
  EXPECT_EQ(HXAPI_GetDeviceCredentials(session, kLobby, text, &size, password, &passwordSize), 0);
  EXPECT_EQ(text + std::string(password), "joequartz");

  HXAPI_DevicePluginInfo plugin{sizeof plugin};
  HXAPI_GetDevicePlugin(session, &plugin, HXAPI_NumDevicePlugins(session) - 1);
  EXPECT_EQ(plugin.kind, 2u);
  // The type name is matched without regard to case: "doors" finds "Doors".
  EXPECT_EQ(HXAPI_GetDeviceTemplateId(session, "doors", 0), kAccessModule | 1);

  // Two properties with the same ID are both kept, while the template with ID 0 adds none.
  EXPECT_EQ(HXAPI_NumTemplateDeviceProperties(session, kVault), 2);
  // The value buffer is declared as 4 bytes, one short of the text and its terminator. The first
  // call returns 2, the bit for the value, and writes 5 into the size. The second call then
  // succeeds because the array behind it really has 16 bytes.
  HXAPI_TemplateValue value{sizeof value, 0, text, sizeof text, password, 4};
  EXPECT_EQ(HXAPI_GetTemplateDeviceProperty(session, kVault, &value, 1), 2);
  EXPECT_EQ(HXAPI_GetTemplateDeviceProperty(session, kVault, &value, 1), 0);
  EXPECT_THAT(value, FieldsAre(_, kAccessModule | 2, StrEq("Key"), 4, StrEq("opal"), 5));
  EXPECT_EQ(HXAPI_GetTemplateDeviceProperty(session, kDoor, &value, 0), -3);
  EXPECT_EQ(HXAPI_GetTemplateDeviceProperty(session, kVault, &value, 2), -5);
  EXPECT_EQ(HXAPI_GetTemplateDeviceProperty(session, kVault, nullptr, 1), -1);
  EXPECT_EQ(HXAPI_GetAccessControlSensorInfo(session, nullptr), -1);
  // A size larger than the structure is refused as well, with a code of its own.
  ++value.size;
  EXPECT_EQ(HXAPI_GetTemplateDeviceProperty(session, kVault, &value, 0), -4);
}

TEST(AccessControl, PanelsAreAddedChangedAndRemovedAndInputsRenamed) {
  Session session(kConfig);
  HXAPI_DeviceSettings settings{.address = "10.0.0.9", .port = 80, .username = "u", .password = "p", .enabled = 1};
  // Address and port together identify a panel: the same address with port 81 is accepted. The new
  // id takes number 2, the gap between panels 1 and 3.
  EXPECT_EQ(HXAPI_AddDevice(session, &settings, "Doors"), 0u) << "a panel has that address";
  settings.port = 81;
  EXPECT_EQ(HXAPI_AddDevice(session, &settings, "Doors"), kAccessModule | 2 << 8);
  // Null texts, port 0 and enabled -1 mean "leave as it is". The request still carries the full
  // set, so address, port, password and enabled state are filled in from the configuration.
  settings = {.username = "ann", .enabled = -1};
  EXPECT_EQ(HXAPI_UpdateDevice(session, kLobby, &settings), 0);
  // A deletion goes out as the panel's number with blank settings and Enabled 0, not as a delete
  // mark.
  EXPECT_EQ(HXAPI_DeleteDevice(session, kVault), 0);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsConfigChange(R"(<AccessDevices ID="{VardexPI}"><Device ipAddress="10.0.0.9" Port="81"
                              password="p" username="u" Enabled="1" OEM="Doors"/></AccessDevices>)"),
                          IsConfigChange(InPanel(1, "", R"(ipAddress="10.0.0.9" Port="80" password="quartz"
                              username="ann" Enabled="1" OEM="")")),
                          IsConfigChange(InPanel(3, "", R"(ipAddress="" Port="0" password="" username=""
                              Enabled="0" OEM="")"))));

  char name[] = "Gate";
  // The size field is left at 0 in these calls, and the setter accepts that.
  const auto set = [&](HXAPI_AccessControlSensorInfo info) { return HXAPI_SetAccessControlSensorInfo(session, &info); };
  EXPECT_EQ(set({.id = kDoor, .name = name}), 0);
  // The server keeps the timeout unsigned in 32 bits: it goes out as given, and a longer one is refused.
  EXPECT_EQ(set({.id = kLobby | 2, .temporaryActionTimeout = int64_t{1} << 31}), 0);
  EXPECT_EQ(set({.id = kLobby | 2, .temporaryActionTimeout = UINT32_MAX}), 0);
  EXPECT_EQ(set({.id = kLobby | 2, .temporaryActionTimeout = int64_t{1} << 32}), -1);
  // The low 32 bits of this timeout are all ones, so a cut value would pass as 4294967295. The
  // refusal covers the whole call: the name is not sent either.
  EXPECT_EQ(set({.id = kLobby | 2, .name = name, .temporaryActionTimeout = 0x1FFFFFFFF}), -1);
  EXPECT_EQ(HXAPI_SetAccessControlSensorInfo(session, nullptr), -3);
  EXPECT_EQ(set({.id = kLobby | 3, .name = name}), -4);
  // A null name and a timeout of 0 ask for no change, which is an error of its own. Only the three
  // accepted calls may show up in the requests below.
  EXPECT_EQ(set({.id = kDoor}), -5);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsConfigChange(InPanel(1, "<Input Number='130' Name='Gate'/>")),
                          IsConfigChange(InPanel(1, "<Input Number='2' TemporaryActionTimeout='2147483648'/>")),
                          IsConfigChange(InPanel(1, "<Input Number='2' TemporaryActionTimeout='4294967295'/>"))));
}

TEST(AccessControl, AnOperatorLogsInActsAndLogsOut) {
  Session session(kConfig, HXAPI_ROLE_LIVE_ONLY);
  EXPECT_EQ(HXAPI_PerformAccessControlSensorAction(session, kDoor, 2, 0), -6);
  EXPECT_EQ(HXAPI_AccessControlLogin(session, kDoor, "ann", "pw"), -2);
  ASSERT_EQ(HXAPI_AccessControlLogin(session, kLobby, "ann", "pw"), 0);
  const Packet login = session.TakeRequest();
  ASSERT_EQ(OperatorOf(login).size(), 36u);
  // The element is left open so that each expected text can finish it with its own attributes or
  // children.
  const std::string me = "<Operator ID='" + OperatorOf(login) + "' ";
  EXPECT_THAT(login, IsAction(1, me + "Username='ann' Password='pw'/>"));

  std::vector<std::vector<int64_t>> answers;
  // Each answer becomes one row: connected or not, the panel, whether an input list came along,
  // then pairs of input and error.
  session.onEvent = [&](const Event& event) {
    if (event.code != 78) return;
    const auto status = event.As<HXAPI_AccessOperatorStatus>();
    auto& answer = answers.emplace_back(std::vector<int64_t>{event.value, status.panel, status.inputs != nullptr});
    for (const auto& [input, error] : std::span(status.inputs, status.inputCount))
      answer.insert(answer.end(), {input, error});
  };
  // Five operator elements lead to two events. A foreign id, an own element without Connected, and
  // an operator on panel 3, where nobody logged in, are passed over. An input without an Error
  // counts as error 0, and one without an ID is left out.
  session.ApplyStatus(InPanel(1, "<Operator ID='other' Connected='1'/>" + me + "/>" + me + "Connected='0'/>" + me +
                                     "Connected='1'><Input ID='130' Error='4'/><Input/><Input ID='2'/></Operator>") +
                      InPanel(3, "<Operator ID='' Connected='1'/>"));
  EXPECT_THAT(answers, ElementsAre(ElementsAre(0, kLobby, 0), ElementsAre(1, kLobby, 1, kDoor, 4, kLobby | 2, 0)));

  EXPECT_EQ(HXAPI_PerformAccessControlSensorAction(session, kLobby | 3, 2, 0), -3);
  // Actions are bits of the input's mask, here 6 = 4 + 2. Action 1 is not in it and gives -4.
  // Action 6 is covered by the mask but sets two bits at once, which gives -5.
  EXPECT_EQ(HXAPI_PerformAccessControlSensorAction(session, kDoor, 1, 0), -4);
  EXPECT_EQ(HXAPI_PerformAccessControlSensorAction(session, kDoor, 6, 0), -5);
  // The door allows at most 20. A timeout of 1 << 32 would be 0 if cut to 32 bits, so it is
  // checked at full width.
  EXPECT_EQ(HXAPI_PerformAccessControlSensorAction(session, kDoor, 2, 21), -7);
  EXPECT_EQ(HXAPI_PerformAccessControlSensorAction(session, kDoor, 2, int64_t{1} << 32), -7);
  EXPECT_EQ(HXAPI_PerformAccessControlSensorAction(session, kDoor, 2, 20), 0);
  EXPECT_EQ(HXAPI_PerformAccessControlSensorAction(session, kDoor, 0, -1), 0);
  // A null password turns the login call into a logout.
  EXPECT_EQ(HXAPI_AccessControlLogin(session, kLobby, "ann", nullptr), 0);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsAction(1, me + "/><Input ID='130' Action='2' TemporaryActionTimeout='20'/>"),
                          IsAction(1, me + "/><Input ID='130' Action='0'/>"), IsAction(1, me + "Logout='1'/>")));

  // After the logout and a fresh configuration, an action needs a login again.
  session.ApplyConfig(kConfig);
  EXPECT_EQ(HXAPI_PerformAccessControlSensorAction(session, kDoor, 2, 0), -6);
}

TEST(AccessControl, TheOperatorIsThisClientsVideoPushIdentityWhenItHasOne) {
  Session session(kConfig + "<Servers><Server SupportsRemoteClient='1'/></Servers>");
  char name[] = "Desk";
  char guid[] = "0000000c-0000-0000-0000-000000000003";
  HXAPI_VideoPushClientInfo identity{
      .size = sizeof identity, .name = name, .nameSize = sizeof name, .guid = guid, .guidSize = sizeof guid, .type = 2};
  ASSERT_EQ(HXAPI_UpdateVideoPushClient(session, &identity), 0);
  // Drops the request that announced the identity, so that the next one taken is the login.
  session.TakeRequests();
  ASSERT_EQ(HXAPI_AccessControlLogin(session, kLobby, "ann", "pw"), 0);
  EXPECT_EQ(OperatorOf(session.TakeRequest()), guid);

  // Once it is gone, a panel read anew knows this client by a GUID of its own.
  identity.type = HXAPI_VIDEO_PUSH_REMOVE;
  ASSERT_EQ(HXAPI_UpdateVideoPushClient(session, &identity), 0);
  session.ApplyConfig(kConfig + "<Servers><Server SupportsRemoteClient='1'/></Servers>");
  session.TakeRequests();
  ASSERT_EQ(HXAPI_AccessControlLogin(session, kLobby, "ann", "pw"), 0);
  const std::string other = OperatorOf(session.TakeRequest());
  EXPECT_EQ(other.size(), 36u);
  EXPECT_NE(other, guid);
}

TEST(AccessControl, AnAccessCodeGoesWithEachActionAndNoSecretIsLogged) {
  // The variable is set and the capture begun before the session opens, so that its whole output
  // is covered.
  const ScopedEnv debug("HXAPI_DEBUG", "1");
  ::testing::internal::CaptureStderr();
  Session session(kConfig);
  // A null code is accepted but stores nothing, so the next action still fails for want of a code.
  EXPECT_EQ(HXAPI_AccessControlLogin(session, kVault, nullptr, nullptr), 0);
  EXPECT_EQ(HXAPI_PerformAccessControlSensorAction(session, kVault | 1, 1, 0), -8);
  // For a panel that asks for a code, the first text is the code and the second is ignored. The
  // code is then sent as the operator's Password inside the action request itself.
  EXPECT_EQ(HXAPI_AccessControlLogin(session, kVault, "garnet", "unused"), 0);
  EXPECT_EQ(HXAPI_PerformAccessControlSensorAction(session, kVault | 1, 1, 0), 0);
  const Packet action = session.TakeRequest();
  EXPECT_THAT(action,
              IsAction(3, "<Operator ID='" + OperatorOf(action) + "' Password='garnet'/><Input ID='1' Action='1'/>"));

  // The calls after closing must fail, and the password handed to the refused login must stay out
  // of the log too.
  HXAPI_Close(session);
  const HXAPI_DeviceSettings unchanged{};
  EXPECT_EQ(HXAPI_PerformAccessControlSensorAction(session, kVault | 1, 1, 0), -1);
  EXPECT_EQ(HXAPI_AccessControlLogin(session, kLobby, "ann", "beryl"), -1);
  EXPECT_EQ(HXAPI_UpdateDevice(session, kLobby, &unchanged), -1);
  const std::string log = ::testing::internal::GetCapturedStderr();
  // Proves that logging was on. Without it, the checks for absent texts would also pass on an
  // empty log.
  EXPECT_THAT(log, HasSubstr("ac-action"));
  for (const char* secret : {"garnet", "beryl", "quartz", "opal"}) EXPECT_THAT(log, Not(HasSubstr(secret)));
}

TEST(AccessControl, AlarmsCarryTheirStateAndUser) {
  Session session(kConfig);
  std::vector<std::string> users;
  session.onEvent = [&](const Event& event) {
    // The user's text belongs to the event being delivered, so it is read inside the handler. Once
    // no event is being handled it is empty, as the last check shows.
    if (event.code == 77) users.emplace_back(HXAPI_GetSensorStatusMessage(session));
  };
  // Panel 2 is not configured, so nothing of it is reported. A State is cut toward zero: -2.9
  // becomes -2 and 2147483647.5 becomes INT32_MAX. 2147483648 and nan do not fit, so they give
  // value 0 and kind 0. Inputs without an Alarm or an ID cause no event.
  session.ApplyStatus(InPanel(2, "<Input ID='1' Alarm='1'/>", "Connected='1'") + InPanel(1, R"(
      <Input ID="130" Alarm="1" Alert="1" State="-2.9" User="Kim" Delay="8" Time="9" Milliseconds="10"/>
      <Input ID="2"/><Input Alarm="1"/><Input ID="2" Alarm="0" State="2147483648"/>
      <Input ID="2" Alarm="0" State="nan"/><Input ID="2" Alarm="0" State="2147483647.5" User="Lee"/>)",
                                                                                         "Connected='1' Time='5'"));
  std::vector<std::array<int64_t, 9>> seen;
  for (const Event& event : session.TakeEvents()) {
    if (event.code == HXAPI_EVENT_STATUS) continue;
    const auto r = event.As<HXAPI_EventRecord>();
    seen.push_back({event.code, event.value, r.sourceId, r.time, r.milliseconds, r.kind, r.flags, r.extra, r.endTime});
  }
  const auto calm = ElementsAre(77, 0, kLobby, 0, 0, 0, 0, kLobby | 2, 0);
  // The panel's own event takes the panel's Time, 5. An input without a Time gets 0 and does not
  // borrow it. Flags 3 joins Alarm as 1 and Alert as 2.
  EXPECT_THAT(seen, ElementsAre(ElementsAre(76, 1, kLobby, 5, 0, 0, 0, 0, 0),
                                ElementsAre(77, -2, kLobby, 9, 10, 1, 3, kDoor, 8), calm, calm,
                                ElementsAre(77, INT32_MAX, kLobby, 0, 0, 1, 0, kLobby | 2, 0)));
  EXPECT_THAT(users, ElementsAre("Kim", "", "", "Lee"));
  EXPECT_STREQ(HXAPI_GetSensorStatusMessage(session), "");
}

}  // namespace
}  // namespace hx::test
