// Requests that write back a record read from the server, each held to the element that the server sent: read
// unchanged through the getters and written back, the request's element carries every attribute of the server's with
// the same text, those that the library does not know and texts with line ends and tabs included.
#include <map>

#include "support/expat_reader.h"
#include "support/host.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

// Shift binds tighter than the bitwise or, so this is the module number combined with 1 << 8 =
// 256: the device number sits from bit 8 up. It must match ID="1" of the UART rows, as kIpPort
// must match ID="2" of the IP row.
constexpr uint32_t kPort = kSerialModule | 1 << 8;
constexpr uint32_t kIpPort = kSerialModule | 2 << 8;

using Attributes = std::map<std::string, std::string>;

/// The attributes of the element at `path` below the root, as expat reads them.
Attributes AttributesAt(std::string_view xml, std::string_view path) {
  std::string error;
  const auto root = ReadWithExpat(xml, &error);
  // The key has a space, which no attribute name can hold, so a document that expat refuses never
  // equals one that it reads, and the failed comparison prints expat's message.
  if (!root) return {{"not XML", error}};
  const ExpatElement* element = &*root;
  // Takes one step of the path per turn. For "Serial/Input/Device" the first step is "Serial" and
  // 7 characters go, the slash included. The last step has no slash, so substr takes all that is
  // left, and min holds the removal to that length, since remove_prefix past the end is undefined.
  // A missing child ends the loop with a null element.
  while (element && !path.empty()) {
    const std::string_view step = path.substr(0, path.find('/'));
    path.remove_prefix(std::min(path.size(), step.size() + 1));
    element = element->Child(step);
  }
  // The missing step has been removed by now, so the text is what lay below it: "Device" when
  // "Serial/Input/Device" fails at Input.
  if (!element) return {{"missing", std::string(path)}};
  // The map sorts by name, so comparing two of them ignores the order of the attributes, which
  // means nothing in XML.
  return {element->attributes.begin(), element->attributes.end()};
}

// One row of the table that both tests run through. The function is a plain pointer, so a lambda
// in the table can capture nothing and keeps its ids and buffers in its own body or in constants.
struct WriteBack {
  const char* what;
  /// The sections of the configuration; the element written back is the first at `path`.
  std::string config;
  // Followed both in the configuration and in the request, so the two must nest alike below their
  // roots. In `config` the last name of the path must be followed by a blank, as
  // WithAttributeOfOtherServer searches for it in that form.
  const char* path;
  /// Reads the record through its getter and writes it back unchanged. False when either fails.
  bool (*readAndWrite)(HXAPI_Handle);
};

/// Writes back the client event of profile P, and with it the profile.
bool ReadAndWriteClientEvent(HXAPI_Handle handle) {
  char message[16];
  HXAPI_ClientEventInfo info{.size = sizeof info, .messageSize = sizeof message, .message = message};
  // std::string::copy writes no terminator. The rest of the field is zero already, because the
  // initializer above leaves it out and so clears it.
  std::string("aaaaaaaa-0000-0000-0000-000000000001").copy(info.guid, sizeof info.guid);
  // One struct serves both calls, so what the getter stored is what gets written. If the getter
  // fails, && skips the update.
  return HXAPI_GetEventMonitoringProfileEvent(handle, &info, "P") == 0 &&
         HXAPI_UpdateEventMonitoringEventByGuid(handle, &info, "P") == 0;
}

/// Reads the UART port and gives it back as read.
bool GiveUartPortBack(HXAPI_Handle handle) {
  // The struct holds only the addresses of these buffers, so they must live until the update
  // returns. The longest name among the UART rows, "Till", a tab and "1", takes 7 of the 16 bytes
  // with its terminator.
  char name[16], port[16], ending[8];
  HXAPI_UartPortInfo info{sizeof info, name, sizeof name, 0, port, sizeof port};
  info.lineEnding = ending;
  info.lineEndingSize = sizeof ending;
  return HXAPI_GetUartPortInfo(handle, kPort, &info) == 0 && HXAPI_UpdateUartPortInfo(handle, kPort, &info) == 0;
}

// The UART and IP rows refer to this profile by Profile="3". It must stay above the table: objects
// of one source file are initialized in order of definition, and the rows build their texts from
// it.
const std::string kProfiles = R"(<POSATM ID="{POSPI}"><Profile ID="3" Name="Till"/></POSATM>)";

// Line ends and tabs inside values are written as character references, because an XML parser
// turns raw ones in an attribute into spaces. The raw line breaks in these strings stand between
// attributes or elements instead, where they do not touch a value.
const WriteBack kWriteBacks[] = {
    {"time trigger",
     R"(<TimeTriggers ID="{SoftTriggerPI}"><Input Number="1" Name="Dawn&#13;&#10;and&#9;dusk" Start="10" End="20"
         Days="3" Shift="east"/></TimeTriggers>)",
     "TimeTriggers/Input",
     [](HXAPI_Handle handle) {
       HXAPI_TimeTriggerInfo info{sizeof info, HXAPI_GetTimeTriggerId(handle, 0)};
       return HXAPI_GetTimeTriggerInfo(handle, &info) == 0 && HXAPI_UpdateTimeTrigger(handle, &info) == 0;
     }},
    {"UART port",
     kProfiles + R"(<Serial ID="{SerialPI}"><Input><Device ID="1" Name="Till&#9;1" Port="COM1" Use="1" Profile="3"
         Baud="9600" DataBits="8" StopBits="0" Parity="none" Flow="none" MaxLineLen="80" LineEnding="&#13;&#10;"
         Timeout="5" StreamID="61" RawStreamID="62" Wiring="rj45"/></Input></Serial>)",
     "Serial/Input/Device", GiveUartPortBack},
    {"UART port of a profile number that reaches into another module",
     kProfiles + R"(<Serial ID="{SerialPI}"><Input><Device ID="1" Name="Till" Port="COM1" Use="1" Profile="65539"
         Baud="9600" DataBits="8" StopBits="0" Parity="none" Flow="none" MaxLineLen="80" LineEnding="&#10;"
         Timeout="5"/></Input></Serial>)",
     "Serial/Input/Device", GiveUartPortBack},
    {"IP port", kProfiles + R"(<Serial ID="{SerialPI}"><Input><Device ID="2" Name="Pump&#13;&#10;4" Address="10.0.0.40"
         IpPort="4001" Type="1" Use="1" Profile="3" MaxLineLen="80" LineEnding="&#13;" Timeout="7" StreamID="63"
         Wiring="rj45"/></Input></Serial>)",
     "Serial/Input/Device",
     [](HXAPI_Handle handle) {
       char name[16], address[16], ending[8];
       // Designated initializers must follow the order in which the members are declared. Those
       // left out start as zero, and the remaining ones are assigned below.
       HXAPI_IpPortInfo info{.size = sizeof info, .name = name, .nameSize = sizeof name, .address = address};
       info.addressSize = sizeof address, info.lineEnding = ending, info.lineEndingSize = sizeof ending;
       return HXAPI_GetIPPortInfo(handle, kIpPort, &info) == 0 && HXAPI_UpdateIPPortInfo(handle, kIpPort, &info) == 0;
     }},
    {"event link",
     R"(<Events ID="{EventPI}" SoftTrigger="1" RecordVideo="1"><Event ID="4" PreAlarm="1" PostAlarm="2" Log="1"
         AssociationGUID="" Note="a&#13;&#10;b&#9;c"><SoftTriggers ID="{SoftTriggerPI}"><Input Number="1"/>
         </SoftTriggers></Event></Events>)",
     "Events/Event",
     [](HXAPI_Handle handle) {
       // The 4 selects the link by its ID="4" in the row.
       HXAPI_EventLinkInfo info{sizeof info, 4};
       return HXAPI_GetEventLinkInfo(handle, &info) == 0 && HXAPI_UpdateEventLink(handle, &info) == 0;
     }},
    {"client event",
     R"(<Events ID="{EventPI}"><Profile Name="P" Description="Desk" ShowEvents="1" ShowNewest="0" Type="Video">
         <ClientEvent ID="aaaaaaaa-0000-0000-0000-000000000001" Timeout="5" Priority="2" Message="a&#13;&#10;b&#9;c"
         Tag="t"><SoftTriggers ID="{SoftTriggerPI}"><Input Number="1"/></SoftTriggers></ClientEvent></Profile>
         </Events>)",
     "Events/Profile/ClientEvent", ReadAndWriteClientEvent},
    {"monitoring profile",
     R"(<Events ID="{EventPI}"><Profile Name="P" Description="a&#13;&#10;b" ShowEvents="1" ShowNewest="0" Type="Video"
         Sound="bell"><ClientEvent ID="aaaaaaaa-0000-0000-0000-000000000001" Timeout="5" Priority="2" Message="m">
         <SoftTriggers ID="{SoftTriggerPI}"><Input Number="1"/></SoftTriggers></ClientEvent></Profile></Events>)",
     "Events/Profile", ReadAndWriteClientEvent},
    {"user, given its own password",
     R"(<Users><User Username="kiosk" Password="old" Role="3" Note="a&#13;&#10;b&#9;c"><Devices ID="{CameraPI}">
         <Device Number="1"><Video><Input Number="3"/></Video></Device></Devices></User></Users>)",
     "Users/User", [](HXAPI_Handle handle) { return HXAPI_SetPassword(handle, 0, "old") == 0; }},
    {"point-of-sale profile",
     R"(<POSATM ID="{POSPI}" HasSOT="1"><Profile ID="1" Name="A" CaseXOT="0" CaseMask="1" CaseRules="1"
         EOT="&#13;&#10;" SOT="&#9;" Shelf="north"><Font FontFaceName="Mono" Slant="1"/>
         <Keyword ID="2" Value="a&#9;b" Alarm="1" Sound="bell"/></Profile><Profile ID="2" Name="B"/></POSATM>)",
     "POSATM/Profile",
     [](HXAPI_Handle handle) {
       char name[8];
       HXAPI_SerialProfileInfo info{sizeof info, name, sizeof name};
       // The profile number goes into the lowest bits here, not from bit 8 up as with the ports.
       // The row has a second profile, "B", so the update has to pick the one with ID="1".
       const uint32_t profile = kPosModule | 1;
       return HXAPI_GetSerialProfileInfo(handle, profile, &info) == 0 &&
              HXAPI_UpdateSerialProfileInfo(handle, profile, &info) == 0;
     }},
    {"automatic connection",
     R"(<AutoConnections ID="{StreamPI}"><AutoConnection Number="3" Address="viewer&#9;one" Port="4000" Enabled="2"
         Retry="30"/></AutoConnections>)",
     "AutoConnections/AutoConnection",
     [](HXAPI_Handle handle) {
       char address[16];
       // The 3 is the Number of the connection in the row.
       HXAPI_AutoConnectionInfo info{
           .size = sizeof info, .id = kStreamModule | 3, .address = address, .addressSize = sizeof address};
       return HXAPI_GetAutoConnectionInfo(handle, &info) == 0 && HXAPI_UpdateAutoConnection(handle, &info) == 0;
     }},
    {"PTZ preset",
     R"(<Devices ID="{CameraPI}"><Device Number="3"><Video><Input Number="0"/></Video><PTZ Enabled="1" Supported="1"><Presets
         Input="0" MaxPresets="4"><Preset Number="2" Name="Gate&#13;&#10;left&#9;side" Speed="fast"><Tour
         Position="4" Dwell="9"/></Preset></Presets></PTZ></Device></Devices>)",
     "Devices/Device/PTZ/Presets/Preset",
     [](HXAPI_Handle handle) {
       // Device 3 goes in from bit 8 up; input 0 adds nothing to the value.
       const uint32_t camera = kCameraModule | 3 << 8;
       char name[32];
       // There is no struct to give back here: renaming preset 2 to the name just read is the
       // unchanged write.
       return HXAPI_GetPTZPresetName(handle, camera, 2, name, sizeof name) == 0 &&
              HXAPI_PTZRenamePreset(handle, camera, 2, name) == 0;
     }},
};

TEST(WriteBack, EveryRecordGoesBackWithWhatTheServerSent) {
  for (const WriteBack& row : kWriteBacks) {
    SCOPED_TRACE(row.what);
    Session session(row.config);
    ASSERT_TRUE(row.readAndWrite(session));
    const std::vector<Packet> requests = session.TakeRequests();
    // Reading and writing together must send one request. The check also guards requests[0] below,
    // as a failed ASSERT leaves the test, later rows included.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(AttributesAt(requests[0].payload, row.path), AttributesAt(ConfigDocument(row.config), row.path))
        << requests[0].payload;
  }
}

/// The row's configuration with an attribute of its own on the element written back, as another server could send.
std::string WithAttributeOfOtherServer(const WriteBack& row) {
  std::string config = row.config;
  const std::string_view path = row.path;
  // For "Events/Event" this gives "<Event " with the blank, which keeps the search from stopping
  // at "<Events ". A path without a slash would work too: npos + 1 is 0, so the whole path is
  // taken.
  const std::string tag = "<" + std::string(path.substr(path.rfind('/') + 1)) + " ";
  // The new attribute lands right behind the blank, as in <Event Only="elsewhere" ID="4". The tag
  // has to occur in the text, since the result of find is used unchecked.
  config.insert(config.find(tag) + tag.size(), R"(Only="elsewhere" )");
  return config;
}

// The attribute "Only" marks the outdated element. If a write started from a copy kept from an
// earlier configuration or an earlier server, it would show up in the request and break the
// comparison.
TEST(WriteBack, GoesOverTheElementOfTheLatestConfiguration) {
  for (const WriteBack& row : kWriteBacks) {
    SCOPED_TRACE(row.what);
    // A later configuration of the same server.
    Session session(WithAttributeOfOtherServer(row));
    session.ApplyConfig(row.config);
    ASSERT_TRUE(row.readAndWrite(session));
    std::vector<Packet> requests = session.TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(AttributesAt(requests[0].payload, row.path), AttributesAt(ConfigDocument(row.config), row.path));

    // The first configuration of another server, with a record of the same id and with none of the section.
    for (const std::string& config : {row.config, std::string()}) {
      Server a({.config = ConfigDocument(WithAttributeOfOtherServer(row))});
      Server b({.config = ConfigDocument(config)});
      // Declared after both servers, so it is destroyed before them.
      Host host;
      ASSERT_EQ(host.LogIn(a), 0);
      ASSERT_EQ(HXAPI_Close(host), 0);
      ASSERT_EQ(host.LogIn(b), 0);
      // Drops what the host has sent so far, so that the count below covers the write alone.
      host.TakeRequests();
      // With the empty configuration the record of server a must be gone: the call has to fail and
      // send nothing, though the same host could read that record before.
      EXPECT_EQ(row.readAndWrite(host), !config.empty());
      requests = host.TakeRequests();
      if (config.empty()) {
        EXPECT_THAT(requests, IsEmpty());
        continue;
      }
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(AttributesAt(requests[0].payload, row.path), AttributesAt(ConfigDocument(config), row.path));
    }
  }
}

}  // namespace
}  // namespace hx::test
