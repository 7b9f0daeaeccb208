// A number that a server sends for a part of an id, a key of a table or a field of a request must fit that field, or
// what it names is not taken: it never stands for another record.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>

#include "support/matchers.h"
#include "support/mirror.h"

namespace hx::test {
namespace {

// The id of Front, the device numbered 0 of CameraPI. Its input 0 has the same id, as neither
// number adds a bit, so kFront | i names input i of that device.
constexpr uint32_t kFront = kCameraModule;

// The size differs from the 352x288 of the plain channel, so a channel that describes the wrong
// camera shows in that camera's line.
constexpr const char* kChannelRest = " Standard='0' Width='640' Height='480' ID='9' Framerate='25' Quality='1'/>";
const std::string kChannel = "<Channel Number='15'" + std::string(kChannelRest);

// Each case puts its element at one of the places in braces; the others stay empty. Each place lies before a sibling
// that must still be read.
constexpr const char* kConfig = R"(
  <Devices ID="{CameraPI}" Description="Net">
    <DeviceSpecificTemplate>
      {template}<Template ID="1" Name="first"><Property Name="p" Type="2"/></Template>
    </DeviceSpecificTemplate>
    {device}
    <Device Number="0" Name="Front" ipAddress="10.0.0.1">
      <Video>
        {input}
        <Input Number="0" Name="Gate"><Schedule>{entry}<Entry FirstHour="0" LastHour="1" Record="1"/></Schedule></Input>
      </Video>
      <Audio>{audio}<Input Number="2" Name="Hall"/></Audio>
      <Codec>
        {encoder}
        <Encoder Number="0">
          <Channel Number="0" Standard="0" Width="352" Height="288" ID="5" Framerate="25" Quality="1"/>
        </Encoder>
      </Codec>
      <Trigger Inputs="1"><Input Name="door"/>{output}<Output Number="72" Name="siren"/></Trigger>
      {context}
      <Context Number="1"><Video><Input Number="0" Name="Near"/></Video></Context>
    </Device>
  </Devices>
  <Devices ID="{EncoderPI}" Description="Enc">
    <Device Number="0" Name="Back" ipAddress="10.0.0.2"><Video><Input Number="0" Name="Yard"/></Video></Device>
    <Device Number="44" Name="Side" ipAddress="10.0.0.3"/>
  </Devices>
  <AutoConnections>{connection}<AutoConnection Number="3" Address="a" Port="1" Enabled="1"/></AutoConnections>)";

// Every marker is replaced, by the element at the given place and by nothing elsewhere, so an
// empty place gives the plain configuration. A new marker in kConfig needs its name in this list,
// or its braces stay in the text. A place that is not in the list drops the element silently.
std::string ConfigWith(const std::string& place, const std::string& element) {
  std::string config = kConfig;
  for (const char* name :
       {"template", "entry", "input", "audio", "encoder", "output", "context", "device", "connection"}) {
    const std::string marker = std::string("{") + name + "}";
    // A name without a marker makes find return npos, on which replace throws std::out_of_range.
    config.replace(config.find(marker), marker.size(), name == place ? element : "");
  }
  return config;
}

// The fixed width matters: the first test takes the first nine characters of a line, eight digits
// and a space, as the record's id.
std::string Hex(uint32_t id) {
  std::array<char, 12> text{};
  std::snprintf(text.data(), text.size(), "%08x", id);
  return text.data();
}

/// The attributes of the elements at these paths below the root of each request that the host sent, in order.
std::string Named(Session& session, std::initializer_list<std::pair<const char*, const char*>> attributes) {
  // Without a request the text ends at the arrow. An attribute that a request lacks adds just its
  // space, so input 127 outside a context reads " -> 65536 0  127 ", with a gap where the
  // context's number would be.
  std::string named = " ->";
  for (const Packet& request : session.TakeRequests()) {
    for (const auto& [path, name] : attributes) named += " " + AttributeAt(request.payload, path, name);
  }
  return named;
}

// Hours with 0 are left out, so an empty week adds nothing; the plain entry for hours 0 to 1 gives
// " 0=1 1=1".
std::string Runs(const std::array<uint8_t, HXAPI_HOURS_PER_WEEK>& week) {
  std::string runs;
  for (uint32_t hour = 0; hour < week.size(); ++hour) {
    if (week[hour] != 0) runs += " " + std::to_string(hour) + "=" + std::to_string(week[hour]);
  }
  return runs;
}

/// Every record that the host can list, as it reads, with what the request that its id makes names.
std::multiset<std::string> Listed(Session& session) {
  std::multiset<std::string> lines;
  // An id of 0 ends the list, here and in the loops below. The module's bits keep a record
  // numbered 0 from ending it early: connection 0 has the id 001a0000.
  for (uint32_t i = 0; const uint32_t id = HXAPI_GetMultistreamCameraId(session, i); ++i) {
    uint32_t width = 0;
    uint32_t height = 0;
    HXAPI_GetCameraResolution(session, id, &width, &height);
    std::array<uint8_t, HXAPI_HOURS_PER_WEEK> week{};
    HXAPI_GetRecordArchiveSchedule(session, id, HXAPI_SCHEDULE_RECORDING, week.data());
    // The edit is made to see which device, context and input the id leads to. It needs a
    // statement of its own, because the operands of + below have no fixed order and Named must
    // find the request waiting. The name read afterwards is still the server's, as an edit does
    // not change the mirror by itself.
    HXAPI_SetCameraName(session, id, "x");
    lines.insert(Hex(id) + " camera " + TextFrom(HXAPI_GetCameraName, session, id) + " " + std::to_string(width) + "x" +
                 std::to_string(height) + Runs(week) +
                 Named(session, {{"Devices", "ID"},
                                 {"Devices/Device", "Number"},
                                 {"Devices/Device/Context", "Number"},
                                 {"Devices/Device/Video/Input", "Number"},
                                 {"Devices/Device/Context/Video/Input", "Number"}}));
  }
  for (uint32_t i = 0; const uint32_t device = HXAPI_GetDeviceId(session, i); ++i) {
    // The request names the device, but the device stays in the mirror, so its name, audio
    // channels and outputs can still be read below.
    HXAPI_DeleteDevice(session, device);
    lines.insert(Hex(device) + " device " + TextFrom(HXAPI_GetDeviceName, session, device) +
                 Named(session, {{"Devices", "ID"}, {"Devices/Device", "Number"}}));
    for (uint32_t j = 0; const uint32_t audio = HXAPI_GetAudioId(session, device, j); ++j) {
      std::array<char, 32> name{};
      HXAPI_AudioInfo info{.size = sizeof info, .name = name.data(), .nameSize = name.size()};
      HXAPI_GetAudioInfo(session, audio, &info);
      lines.insert(Hex(audio) + " audio " + name.data());
    }
    for (uint32_t j = 0; const uint32_t output = HXAPI_GetOutputTriggerId(session, device, j); ++j) {
      HXAPI_OutputTriggerInfo info{.size = sizeof info};
      // A refused call still gives a line, so the id shows up in the comparison instead of being
      // passed over.
      if (HXAPI_GetOutputTriggerInfo(session, output, &info) != 0) info.name = "<unknown>";
      HXAPI_SetOutputTrigger(session, output, 1);
      lines.insert(
          Hex(output) + " output " + info.name +
          Named(session,
                {{"Devices", "ID"}, {"Devices/Device", "Number"}, {"Devices/Device/Trigger/Output", "Number"}}));
    }
  }
  for (uint32_t i = 0; const uint32_t id = HXAPI_GetAutoConnectionId(session, i); ++i) {
    std::array<char, 32> address{};
    HXAPI_AutoConnectionInfo info{sizeof info, id, address.data(), address.size()};
    HXAPI_GetAutoConnectionInfo(session, &info);
    info.enabled = HXAPI_AUTO_CONNECTION_DELETE;
    HXAPI_UpdateAutoConnection(session, &info);
    lines.insert(Hex(id) + " connection " + address.data() +
                 Named(session, {{"AutoConnections/AutoConnection", "Number"}}));
  }
  // Templates are listed by the Description of their module, which is "Net" for CameraPI in
  // kConfig. The id holds the server's ID below the module's bits: 127 gives 0001007f.
  for (uint32_t i = 0; const uint32_t id = HXAPI_GetDeviceTemplateId(session, "Net", i); ++i) {
    std::array<char, 32> name{};
    HXAPI_DeviceTemplateInfo info{sizeof info, name.data(), name.size()};
    HXAPI_GetDeviceTemplate(session, id, &info);
    char property[] = "p";
    char value[] = "v";
    const HXAPI_TemplateValue values{.templateId = id, .name = property, .value = value};
    // Filling in property p makes a request that holds the template's ID, which leads the id back
    // to its number. A template in the cases therefore needs a property p.
    HXAPI_UpdateDeviceUsingTemplates(session, kFront, &values, 1, 1);
    lines.insert(Hex(id) + " template " + name.data() +
                 Named(session, {{"Devices/Device/DeviceSpecificTemplate/Template", "ID"}}));
  }
  return lines;
}

// The expected ids show the room for each number. A device has bits 8 to 15 and a context the top
// four, so they end at 255 and 15. Inputs, audio channels and templates have seven bits, outputs
// eight and connections sixteen. Many refused numbers would, if cut to that room, become one in
// use: device 300 becomes 44, audio channel 130 becomes 2 and connection 65539 becomes 3.
TEST(NumberFields, ANumberOutsideItsFieldNamesNoRecord) {
  const struct {
    const char* place;
    // A channel describes the input numbered 16 times its encoder plus itself: 7 * 16 + 15 is 127,
    // while 8 * 16 + 0 is 128, one too many. Each of the two numbers must fit as well as the sum:
    // -1 * 16 + 16 is 0, and 268435456 * 16 wraps to 0 in 32 bits, so both would describe Gate.
    std::string element;
    /// What the mirror lists besides the records of the plain configuration: nothing when the number does not fit.
    std::multiset<std::string> added;
  } cases[] = {
      {"device", "<Device Number='255' Name='Edge'/>", {"0001ff00 device Net Edge -> 65536 255"}},
      {"device", "<Device Number='256' Name='Edge'/>", {}},
      {"device", "<Device Number='300' Name='Edge'/>", {}},
      {"device", "<Device Number='-1' Name='Edge'/>", {}},
      {"device", "<Device Number='65536' Name='Edge'/>", {}},
      {"device", "<Device Number='4294967296' Name='Edge'/>", {}},
      {"device", "<Device Number='18446744073709551616' Name='Edge'/>", {}},
      // Decimal digits after a sign and white space count, up to the first other character.
      {"device", "<Device Number='+5' Name='Edge'/>", {"00010500 device Net Edge -> 65536 5"}},
      {"device", "<Device Number=' 7.5' Name='Edge'/>", {"00010700 device Net Edge -> 65536 7"}},
      {"device", "<Device Number='1e3' Name='Edge'/>", {"00010100 device Net Edge -> 65536 1"}},
      {"audio", "<Input Number='0x10' Name='Loud'/>", {"00010080 audio Loud"}},
      {"audio", "<Input Number='-0' Name='Loud'/>", {"00010080 audio Loud"}},
      {"input", "<Input Number='127' Name='Last'/>", {"0001007f camera Last 0x0 -> 65536 0  127 "}},
      {"input", "<Input Number='128' Name='Last'/>", {}},
      {"input", "<Input Number='-1' Name='Last'/>", {}},
      {"input", "<Input Number='65536' Name='Last'/>", {}},
      {"input", "<Input Number='4294967296' Name='Last'/>", {}},
      {"audio", "<Input Number='127' Name='Loud'/>", {"000100ff audio Loud"}},
      {"audio", "<Input Number='128' Name='Loud'/>", {}},
      {"audio", "<Input Number='130' Name='Loud'/>", {}},
      {"audio", "<Input Number='-126' Name='Loud'/>", {}},
      {"audio", "<Input Number='4294967298' Name='Loud'/>", {}},
      {"context",
       "<Context Number='15'><Video><Input Number='0' Name='Far'/></Video></Context>",
       {"f0010000 camera Far 0x0 -> 65536 0 15  0"}},
      {"context", "<Context Number='16'><Video><Input Number='0' Name='Far'/></Video></Context>", {}},
      {"context", "<Context Number='-1'><Video><Input Number='0' Name='Far'/></Video></Context>", {}},
      {"context", "<Context Number='65536'><Video><Input Number='0' Name='Far'/></Video></Context>", {}},
      {"context", "<Context Number='4294967296'><Video><Input Number='0' Name='Far'/></Video></Context>", {}},
      // A channel only describes a camera that an input made: the input is in the plain configuration but for the
      // first case, which lists it.
      {"encoder",
       "<Encoder Number='7'>" + std::string(kChannel) + "</Encoder>",
       {"0001007f camera Last 640x480 -> 65536 0  127 "}},
      {"encoder", "<Encoder Number='8'><Channel Number='0'" + std::string(kChannelRest) + "</Encoder>", {}},
      {"encoder", "<Encoder Number='0'><Channel Number='128'" + std::string(kChannelRest) + "</Encoder>", {}},
      {"encoder", "<Encoder Number='-1'><Channel Number='16'" + std::string(kChannelRest) + "</Encoder>", {}},
      {"encoder", "<Encoder Number='268435456'><Channel Number='0'" + std::string(kChannelRest) + "</Encoder>", {}},
      {"encoder", "<Encoder Number='0'><Channel Number='4294967296'" + std::string(kChannelRest) + "</Encoder>", {}},
      {"connection", "<AutoConnection Number='65535' Address='b'/>", {"001affff connection b -> 65535"}},
      {"connection", "<AutoConnection Number='65536' Address='b'/>", {}},
      {"connection", "<AutoConnection Number='65539' Address='b'/>", {}},
      {"connection", "<AutoConnection Number='-1' Address='b'/>", {}},
      {"connection", "<AutoConnection Number='4294967299' Address='b'/>", {}},
      {"connection", "<AutoConnection Number='-65533' Address='b'/>", {}},
      // An empty number is a missing one, which leaves a connection's 0.
      {"connection", "<AutoConnection Number='' Address='b'/>", {"001a0000 connection b -> 0"}},
      {"template",
       "<Template ID='127' Name='last'><Property Name='p' Type='2'/></Template>",
       {"0001007f template last -> 127"}},
      {"template", "<Template ID='128' Name='last'><Property Name='p' Type='2'/></Template>", {}},
      {"template", "<Template ID='129' Name='last'><Property Name='p' Type='2'/></Template>", {}},
      {"template", "<Template ID='-3' Name='last'><Property Name='p' Type='2'/></Template>", {}},
      {"template", "<Template ID='65537' Name='last'><Property Name='p' Type='2'/></Template>", {}},
      {"template", "<Template ID='4294967297' Name='last'><Property Name='p' Type='2'/></Template>", {}},
      {"entry",
       "<Entry FirstHour='167' LastHour='167' Record='2'/>",
       {"00010000 camera Gate 352x288 0=1 1=1 167=2 -> 65536 0  0 "}},
      {"entry", "<Entry FirstHour='168' LastHour='168' Record='2'/>", {}},
      {"entry", "<Entry FirstHour='300' LastHour='50' Record='2'/>", {}},
      {"entry", "<Entry FirstHour='5' LastHour='4' Record='2'/>", {}},
      {"entry", "<Entry FirstHour='5' LastHour='168' Record='2'/>", {}},
      {"entry", "<Entry FirstHour='-1' LastHour='4' Record='2'/>", {}},
      {"entry", "<Entry FirstHour='65541' LastHour='6' Record='2'/>", {}},
      {"entry", "<Entry FirstHour='4294967301' LastHour='6' Record='2'/>", {}},
      {"output", "<Output Number='255' Name='horn'/>", {"000100ff output horn -> 65536 0 255"}},
      {"output", "<Output Number='256' Name='horn'/>", {}},
      {"output", "<Output Number='-1' Name='horn'/>", {}},
      {"output", "<Output Number='65608' Name='horn'/>", {}},
      {"output", "<Output Number='4294967368' Name='horn'/>", {}},
  };
  Session session(ConfigWith("", ""));
  const std::multiset<std::string> plain = Listed(session);
  // These are the cameras Gate, Near and Yard, the devices Front, Back and Side, and one audio
  // channel, output, connection and template. If a list broke off early, the comparisons below
  // could miss a change, so the test stops here.
  ASSERT_EQ(plain.size(), 10u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    std::string config = ConfigWith(c.place, c.element);
    // The channel of the first encoder case needs its input, which the others must not have.
    if (c.element.find("Number='7'") != std::string::npos) {
      // The first closing tag ends the inputs of Front, so the new one lands beside Gate. The
      // length 0 inserts without removing anything.
      config.replace(config.find("</Video>"), 0, "<Input Number='127' Name='Last'/>");
    }
    session.ApplyConfig(config);
    const std::multiset<std::string> listed = Listed(session);
    std::multiset<std::string> added;
    // Equal lines cancel out one for one, which needs the sorted order of the multisets. A plain
    // record that a refused number renamed would appear here in its new reading, where the case
    // expects nothing.
    std::ranges::set_difference(listed, plain, std::inserter(added, added.end()));
    std::multiset<std::string> lost;
    std::ranges::set_difference(plain, listed, std::inserter(lost, lost.end()));
    // What a number that fits names may read anew; nothing else may change.
    std::erase_if(lost, [&](const std::string& line) {
      // In the case of hour 167, the old line of Gate is lost and the one with 167=2 is added.
      // Both start with 00010000, so the old line is forgiven.
      return std::ranges::any_of(added, [&](const std::string& other) { return other.starts_with(line.substr(0, 9)); });
    });
    // Hours that were cut would show here too: FirstHour 65541 is 65536 + 5 and would mark hours 5
    // and 6. An entry that runs from 5 to 168 is dropped whole, not shortened to the hours that
    // fit.
    EXPECT_EQ(added, c.added);
    EXPECT_THAT(lost, IsEmpty());
  }
}

/// A device of CameraPI with these attributes, and an audio channel of input 0 with this Standard.
std::string Device(const std::string& port, const std::string& standard = "5") {
  // The port is written both as the plug-in's default and as the device's own, so the same
  // configuration serves devicePort and defaultPort.
  return "<Devices ID='{CameraPI}' Description='Net' DefaultPort='" + port +
         "'><Device Number='1' ipAddress='10.0.0.1' Port='" + port +
         "'><Audio><Input Number='0'/></Audio><Codec><Encoder Number='0'><AudioChannel Number='0' Standard='" +
         standard + "'/></Encoder></Codec></Device></Devices>";
}

// Cut to 16 bits, port 70000 would read as 4464. Cut to 8 bits, the audio Standard 260 would
// become 4, which stands for AAC. Either the field holds the whole value or the host reads the
// answer for none: 0 for a plug-in's port, HXAPI_AUDIO_FORMAT_NONE for a format. Port 4294967295
// keeps its 32 bits and reads as -1.
TEST(NumberFields, AValuePastItsFieldIsNotCutToItsLowBits) {
  constexpr uint32_t kDevice = kCameraModule | 1 << 8;
  constexpr uint32_t kPanel = kAccessModule | 1 << 8;
  constexpr uint32_t kConnection = kStreamModule | 3;
  // What a host reads, then what an edit of something else gives back of it.
  const auto devicePort = [](Session& session) {
    // The edit sets no port, so the one in the request comes from the mirror.
    const HXAPI_DeviceSettings enable{.size = sizeof enable, .enabled = 1};
    EXPECT_EQ(HXAPI_UpdateDevice(session, kDevice, &enable), 0);
    return std::to_string(HXAPI_GetDevicePort(session, kDevice)) + " " +
           AttributeAt(session.TakeRequest().payload, "Devices/Device", "Port");
  };
  const auto panelPort = [](Session& session) {
    const HXAPI_DeviceSettings enable{.size = sizeof enable, .enabled = 1};
    EXPECT_EQ(HXAPI_UpdateDevice(session, kPanel, &enable), 0);
    return std::to_string(HXAPI_GetDevicePort(session, kPanel)) + " " +
           AttributeAt(session.TakeRequest().payload, "AccessDevices/Device", "Port");
  };
  const auto defaultPort = [](Session& session) {
    HXAPI_DevicePluginInfo info{.size = sizeof info};
    // The call answers 1 for want of text buffers but still fills in the port.
    EXPECT_EQ(HXAPI_GetDevicePlugin(session, &info, 0), 1) << "the texts find no room";
    return std::to_string(info.defaultPort);
  };
  const auto audioFormat = [](Session& session) {
    HXAPI_AudioInfo info{.size = sizeof info};
    // 0x80 marks an audio channel in the low byte; the seven bits below it hold its number, here
    // 0.
    EXPECT_EQ(HXAPI_GetAudioInfo(session, kDevice | 0x80, &info), 0);
    return std::to_string(info.format);
  };
  const auto connectionPort = [](Session& session) {
    std::array<char, 8> address{};
    HXAPI_AutoConnectionInfo info{sizeof info, kConnection, address.data(), address.size()};
    EXPECT_EQ(HXAPI_GetAutoConnectionInfo(session, &info), 0);
    // The port read above stays in the structure and goes back with it, so it has to pass through
    // the host's field whole.
    info.enabled = 0;
    EXPECT_EQ(HXAPI_UpdateAutoConnection(session, &info), 0);
    return std::to_string(info.port) + " " +
           AttributeAt(session.TakeRequest().payload, "AutoConnections/AutoConnection", "Port");
  };
  const auto mailPort = [](Session& session) {
    HXAPI_NotifyServerInfo info{.size = sizeof info};
    EXPECT_EQ(HXAPI_GetNotifyServerInfo(session, &info), 0);
    return std::to_string(info.port);
  };
  const auto panel = [](const char* port) {
    return std::string(
               "<AccessDevices ID='{VardexPI}' Description='Doors'><Device Number='1' ipAddress='10.0.0.9' "
               "Port='") +
           port + "'/></AccessDevices>";
  };
  const auto connection = [](const char* port) {
    return std::string("<AutoConnections><AutoConnection Number='3' Address='a' Port='") + port +
           "' Enabled='1'/></AutoConnections>";
  };
  const auto mail = [](const char* port) {
    return std::string("<Notify><Servers><smtp address='m' port='") + port + "'/></Servers></Notify>";
  };
  const struct {
    std::string config;
    // The readers above fit this pointer only while they capture nothing.
    std::string (*read)(Session&);
    std::string expected;
  } cases[] = {
      {Device("65535"), devicePort, "65535 65535"},
      {Device("70000"), devicePort, "70000 70000"},
      {Device("4294967295"), devicePort, "-1 -1"},
      {panel("70000"), panelPort, "70000 70000"},
      {Device("65535"), defaultPort, "65535"},
      // A host reads a plug-in's port in 16 bits, which do not hold this one.
      {Device("70000"), defaultPort, "0"},
      {connection("70000"), connectionPort, "70000 70000"},
      {mail("70000"), mailPort, "70000"},
      {Device("80", "4"), audioFormat, std::to_string(HXAPI_AUDIO_FORMAT_AAC)},
      {Device("80", "111"), audioFormat, "111"},
      {Device("80", "112"), audioFormat, std::to_string(HXAPI_AUDIO_FORMAT_NONE)},
      {Device("80", "260"), audioFormat, std::to_string(HXAPI_AUDIO_FORMAT_NONE)},
  };
  for (const auto& c : cases) {
    Session session(c.config);
    EXPECT_EQ(c.read(session), c.expected) << c.config;
  }
}

TEST(NumberFields, AModuleIdWithOtherBitsNumbersNoSourceTwice) {
  // Connection 0 and trigger 0 would take the ids of connection 3 and trigger 5.
  const auto module = [](uint32_t id, const char* name) {
    return "<Module ID='" + std::to_string(id) + "' Name='" + name + "' Version='1'/>";
  };
  // The extra bits would change connection 0 but not connection 3, since 3 | 3 is still 3, and the
  // two would share an id. Triggers 0 and 5 would collide in the same way.
  Session session("<Modules>" + module(kStreamModule | 3, "StreamPI") +
                  module(kSoftTriggerModule | 5, "SoftTriggerPI") + R"(</Modules>
      <AutoConnections><AutoConnection Number="0" Address="a"/><AutoConnection Number="3" Address="b"/></AutoConnections>
      <SoftTriggers><Input Number="0" Name="zero"/><Input Number="5" Name="five"/></SoftTriggers>)");
  // Each text is looked up by id. If two records shared one, both lookups would find the same
  // record and the set would hold fewer than four texts.
  std::set<std::string> listed;
  for (uint32_t i = 0; i < 2; ++i) {
    std::array<char, 8> address{};
    HXAPI_AutoConnectionInfo info{sizeof info, HXAPI_GetAutoConnectionId(session, i), address.data(), address.size()};
    HXAPI_GetAutoConnectionInfo(session, &info);
    listed.insert(address.data());
    listed.insert(TextFrom(HXAPI_GetSoftTriggerName, session, HXAPI_GetSoftTriggerId(session, i)));
  }
  EXPECT_THAT(listed, ElementsAre("a", "b", "five", "zero"));
}

// The smallest 32-bit number has no positive counterpart and is sent as it is. 4294967295 and
// 4294967297 do not fit a signed 32-bit number, so their cameras have no stream; cut, the second
// would be 1, the stream of the first camera. 2.5 is read up to the point.
TEST(NumberFields, AStreamIsTheSignedNumberMadePositiveAndNoneOtherStandsForIt) {
  std::string inputs;
  std::string channels;
  const char* ids[] = {"1", "-2", "2147483647", "4294967295", "-2147483648", "4294967297", "2.5"};
  for (uint32_t i = 0; i < std::size(ids); ++i) {
    inputs += "<Input Number='" + std::to_string(i) + "'/>";
    channels += "<Channel Number='" + std::to_string(i) + "' ID='" + ids[i] +
                "' Standard='0' Width='640' Height='480' Framerate='25' Quality='1'/>";
  }
  Session session(R"(<Devices ID="{CameraPI}"><Device Number="0"><Video>)" + inputs +
                  "</Video><Codec><Encoder Number='0'>" + channels + "</Encoder></Codec></Device></Devices>");
  std::vector<std::string> streams;
  for (uint32_t i = 0; i < std::size(ids); ++i) {
    const bool asked = HXAPI_StreamCamera(session, kFront | i) == 0;
    // The requests are taken even when the camera was refused, so none is left to be counted for
    // the next one.
    const std::vector<Packet> requests = session.TakeRequests();
    streams.push_back(asked && !requests.empty() ? AttributeAt(requests.back().payload, "Stream", "id") : "none");
  }
  EXPECT_THAT(streams, ElementsAre("1", "2", "2147483647", "none", "-2147483648", "none", "2"));
}

}  // namespace
}  // namespace hx::test
