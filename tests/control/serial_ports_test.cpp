/*
 * Checks how serial ports, both UARTs and IP ports, are listed, read, reported on and changed. One
 * configuration serves most tests: getters read it back into structures and buffers of a given
 * size, status text turns into events, and updates become requests whose XML is compared. After
 * the refused updates the queue must be empty.
 */
#include "support/exact_buffer.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using ::testing::_;
using ::testing::FieldsAre;
using ::testing::HasSubstr;
using ::testing::StrEq;

// The number sits above the lowest byte, so port 5 is kSerialModule | 0x500.
constexpr uint32_t Port(uint32_t number) { return kSerialModule | number << 8; }
constexpr uint32_t kTill = kPosModule | 3;
// 3145728 is 0x300000, and the protocol Two is at position 1 of that section.
constexpr uint32_t kProtocol = 0x300001;

std::string Serial(const std::string& devices) {
  return R"(<Serial ID="{SerialPI}"><Input>)" + devices + "</Input></Serial>";
}

// A device with an address is an IP port, even with a Port beside it as in device 5, and one
// without is a UART. Device 7 has an empty address and is listed as a port but as neither kind;
// the one without an ID is left out. Lists come out by number, not in this order.
const std::string kConfig = R"(
    <POSATM ID="{POSPI}"><Profile ID="3" Name="Till"/></POSATM>
    <PTZ ID="3145728"><Protocol Name="One"/><Protocol Name="Two"/></PTZ>
    <Serial ID="{SerialPI}" MaxIpType="3" HasAdvanceLineEnding="true"><Input MaxUse="4">
      <Device ID="5" Name="Lane" Address="10.0.0.5" Port="x" IpPort="4001" RemotePort="9" Type="3" Use="1" Profile="3"
              StreamID="55" Timeout="7" LineEnding="&#3;"/>
      <Device ID="2" Name="Dome" Port="ttyS1" Use="2" Protocol="Two" DataBits="9" StopBits="1" Parity="Odd" Profile="9"/>
      <Device ID="1" Name="Counter" Port="\\.\COM3" Use="1" Profile="3" Baud="9600" DataBits="5" StopBits="2"
              Parity="even" Flow="Xon/Xoff" MaxLineLen="40" LineEnding="&#13;&#10;" Timeout="250"/>
      <Device ID="3" Name="Console" Use="5" Profile="-1"/>
      <Device ID="7" Name="Neither" Address=""/>
      <Device Name="No number"/>
    </Input></Serial>)";

TEST(SerialPorts, EveryUserSeesThemAsSources) {
  Session session(kConfig, HXAPI_ROLE_LIVE_ONLY);
  EXPECT_EQ(HXAPI_NumSerials(session), 5);
  EXPECT_EQ(HXAPI_GetSerialId(session, 3), Port(5));
  EXPECT_EQ(HXAPI_GetSerialId(session, 5), 0u);
  EXPECT_EQ(HXAPI_GetUartPortId(session, 2), Port(3));
  EXPECT_EQ(HXAPI_GetUartPortId(session, -1), 0u);
  EXPECT_EQ(HXAPI_GetIPPortId(session, 0), Port(5));
  EXPECT_EQ(HXAPI_GetIPPortId(session, 1), 0u);

  ExactBuffer name(4);
  // The size ends before the profile field, so its 77 must stay. Four bytes take "Cou" and the
  // terminator, and nameSize comes back as the 8 that the full name needs.
  HXAPI_SerialInfo info{offsetof(HXAPI_SerialInfo, profile), name, name.size, 77};
  ASSERT_EQ(HXAPI_GetSerialInfo(session, Port(1), &info), 0);
  EXPECT_THAT(info, FieldsAre(_, StrEq("Cou"), 8, 77));
  info = {sizeof info};
  // Profile 3 exists and comes back with the module bits, 9 names no profile and stays a bare
  // number, and a port without one gives -1.
  for (const auto& [port, profile] : {std::pair(1, int32_t{kTill}), {2, 9}, {7, -1}}) {
    EXPECT_EQ(HXAPI_GetSerialInfo(session, Port(port), &info), 0);
    EXPECT_EQ(info.profile, profile);
  }
  EXPECT_EQ(HXAPI_GetSerialInfo(session, Port(4), &info), -1);
}

TEST(SerialPorts, SettingsAreReadAndBroughtIntoRange) {
  Session session(kConfig);
  HXAPI_SerialOverview overview{sizeof overview};
  ASSERT_EQ(HXAPI_GetSerialOverview(session, &overview), 0);
  EXPECT_THAT(overview, FieldsAre(_, 4, 3, 1, 3, 1));
  --overview.size;
  EXPECT_EQ(HXAPI_GetSerialOverview(session, &overview), -3);

  ExactBuffer name(8), place(9), ending(3);
  HXAPI_UartPortInfo uart{sizeof uart, name, 8, 0, place, 5};
  uart.lineEnding = ending;
  uart.lineEndingSize = 3;
  // The device path prefix is cut from the port name, and 5 data bits are raised to 6; for port 2
  // below, 9 are lowered to 8.
  ASSERT_EQ(HXAPI_GetUartPortInfo(session, Port(1), &uart), 0);
  EXPECT_THAT(
      uart, FieldsAre(_, StrEq("Counter"), 8, 1, StrEq("COM3"), 5, kTill, 9600, 6, 2, 2, 1, 40, StrEq("\r\n"), 3, 250));
  // The sizes carry over from the call before, so the port name has 5 bytes where ttyS1 needs 6.
  // Its buffer keeps COM3 and its size becomes 6, while the other fields are filled all the same.
  ASSERT_EQ(HXAPI_GetUartPortInfo(session, Port(2), &uart), 2) << "one byte short for the device's name";
  EXPECT_THAT(uart, FieldsAre(_, StrEq("Dome"), 5, 2, StrEq("COM3"), 6, kProtocol, 0, 8, 0, 0, 0, 80, StrEq(""), 1, 0));
  uart = {sizeof uart};
  // The result adds a bit for each text that does not fit, 1 for the name, 2 for the port and 4
  // for the line ending, so without buffers it is 7.
  EXPECT_EQ(HXAPI_GetUartPortInfo(session, Port(3), &uart), 7);
  EXPECT_EQ(uart.profile, 0u);
  EXPECT_EQ(HXAPI_GetUartPortInfo(session, Port(5), &uart), -3);
  ++uart.size;
  EXPECT_EQ(HXAPI_GetUartPortInfo(session, Port(1), &uart), -4);

  HXAPI_IpPortInfo ip{sizeof ip, name, 8, 0, 0, 0, place, 9, 0, 0, 0, ending, 3};
  ASSERT_EQ(HXAPI_GetIPPortInfo(session, Port(5), &ip), 0);
  EXPECT_THAT(ip, FieldsAre(_, StrEq("Lane"), 5, 1, kTill, 3, StrEq("10.0.0.5"), 9, 4001, 9, 80, StrEq("\3"), 2, 7));
  EXPECT_EQ(HXAPI_GetIPPortInfo(session, Port(7), &ip), -3);
}

TEST(SerialPorts, AUartAlwaysReportsItsStatusAndAnIpPortOnlyWhenItIsStated) {
  Session session(kConfig);
  const auto take = [&] {
    std::vector<std::array<intptr_t, 3>> seen;
    for (const Event& event : session.TakeEvents(81)) {
      const auto record = event.As<HXAPI_EventRecord>();
      seen.push_back({record.sourceId, record.kind, event.value});
    }
    return seen;
  };
  // UART 1 states no status and still gives an event, with value 2, while the first mention of IP
  // port 5 gives none. Device 7 is neither kind and 9 is unknown; both stay silent, and 9 does not
  // become a port.
  session.ApplyStatus(Serial(R"(<Device ID="5"/><Device ID="5" Status="1"/><Device ID="1" Name="Renamed"/>
      <Device ID="2" Status="0"/><Device ID="7" Status="1"/><Device ID="9" Status="1"/>)"));
  EXPECT_THAT(take(), ElementsAre(ElementsAre(Port(5), 1, 1), ElementsAre(Port(1), 0, 2), ElementsAre(Port(2), 0, 0)));
  EXPECT_EQ(HXAPI_NumSerials(session), 5);
  HXAPI_SerialInfo info{sizeof info};
  HXAPI_GetSerialInfo(session, Port(1), &info);
  EXPECT_EQ(info.nameSize, sizeof "Renamed");

  session.ApplyConfig(Serial(R"(<Device ID="4" Status="1"/><Device ID="5" Address="a" Status="1"/>)"));
  EXPECT_THAT(take(), ElementsAre(ElementsAre(Port(4), 0, 1)));
  // Without a Serial section the ports stay; an empty section brings the count to 0.
  session.ApplyConfig("");
  EXPECT_EQ(HXAPI_NumSerials(session), 2);
  session.ApplyConfig("<Serial><Input/></Serial>");
  EXPECT_EQ(HXAPI_NumSerials(session), 0);
  EXPECT_EQ(HXAPI_GetUartPortId(session, 0), Port(4));
}

TEST(SerialPorts, AUartIsChanged) {
  Session session(kConfig);
  char name[] = "Console", other[] = "New", ending[] = "\r\3";
  // The size fields are 0 here, so texts are read up to their terminators. Parity 7 is no known
  // value and goes out as none.
  HXAPI_UartPortInfo info{0, name, 0, 1, nullptr, 0, kTill, 19200, 7, 2, 7, 2, 60, ending, 0, 5};
  ASSERT_EQ(HXAPI_UpdateUartPortInfo(session, Port(1), &info), 0);
  const Packet request = session.TakeRequest();
  // Searched in the raw text, because an unescaped carriage return in an attribute would reach an
  // XML reader as a space.
  EXPECT_THAT(request.payload, HasSubstr(R"(LineEnding="&#13;&#3;")"));
  EXPECT_THAT(request, IsConfigChange(Serial(R"(<Device Name="Console" Use="1" Port="\\.\COM3" ID="1" Profile="3"
      Baud="19200" DataBits="7" StopBits="2" Parity="none" Flow="RTS/CTS" MaxLineLen="60" LineEnding="&#13;&#3;"
      Timeout="5"/>)")));

  // With use 2 the profile field holds a protocol id, which is sent as the protocol's name. The
  // null line ending and the timeout of 0 are left out.
  info = {.name = other, .use = 2, .profile = kProtocol, .parity = 1};
  ASSERT_EQ(HXAPI_UpdateUartPortInfo(session, Port(2), &info), 0);
  ASSERT_EQ(HXAPI_UpdateUartPortInfo(session, Port(3), &info), 0);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsConfigChange(Serial(R"(<Device Name="New" Use="2" Port="ttyS1" ID="2" Protocol="Two"
                              Baud="0" DataBits="0" StopBits="0" Parity="odd" Flow="none" MaxLineLen="0"/>)")),
                          IsConfigChange(Serial(R"(<Device Name="New" ID="3"/>)"))));

  const auto update = [&](uint32_t port, HXAPI_UartPortInfo with) {
    return HXAPI_UpdateUartPortInfo(session, Port(port), &with);
  };
  EXPECT_EQ(update(5, info), -3);
  EXPECT_EQ(HXAPI_UpdateUartPortInfo(session, Port(1), nullptr), -4);
  EXPECT_EQ(update(1, {.use = -1}), -5);
  // This has no name either but gets -6, so use and profile are matched before the name is looked
  // at.
  EXPECT_EQ(update(1, {.use = 2, .profile = kTill}), -6);
  EXPECT_EQ(update(1, {.use = 5}), -7);
  EXPECT_EQ(update(1, {.name = name, .use = 5}), -8);
  EXPECT_EQ(update(3, {.name = name}), -9);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(SerialPorts, AnIpPortIsAddedChangedAndRemoved) {
  Session session(kConfig);
  char text[] = "a";
  const auto update = [&](uint32_t port, HXAPI_IpPortInfo with) {
    return HXAPI_UpdateIPPortInfo(session, port, &with);
  };
  const HXAPI_IpPortInfo plain{
      .name = text, .profile = kTill, .type = 2, .address = text, .ipPort = 1, .remotePort = 2};
  // Number 4 is free, yet the new port gets 6: gaps are not filled. So below, port 255 alone
  // leaves no number and gives -1, while 254 is followed by 255.
  EXPECT_EQ(update(0, plain), 0);
  // Port and StreamID have no field in the structure and go back as the server sent them.
  EXPECT_EQ(update(Port(5), {0, text, 0, 1, kTill, 3, text, 0, 1, 2, 80, text, 0, 9}), 0);
  // A use of -1 removes the port.
  EXPECT_EQ(update(Port(5), {.use = -1}), 0);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsConfigChange(Serial(R"(<Device ID="6" Use="0" Name="a" Type="2" Address="a" IpPort="1"
                              MaxLineLen="0"/>)")),
                          IsConfigChange(Serial(R"(<Device ID="5" Use="1" Name="a" Type="3" Address="a" IpPort="1"
                              RemotePort="2" Profile="3" MaxLineLen="80" LineEnding="a" Timeout="9" Port="x"
                              StreamID="55"/>)")),
                          IsConfigChange(Serial(R"(<Device ID="5" Delete="1"/>)"))));

  EXPECT_EQ(update(Port(1), plain), -3);
  EXPECT_EQ(HXAPI_UpdateIPPortInfo(session, 0, nullptr), -4);
  EXPECT_EQ(update(0, {.use = 2}), -5);
  // Each request adds what the one before lacked, so the codes show the order of the checks: name,
  // address, then the remaining fields.
  EXPECT_EQ(update(0, {}), -6);
  EXPECT_EQ(update(0, {.name = text}), -7);
  EXPECT_EQ(update(0, {.name = text, .address = text}), -8);
  session.ApplyConfig(Serial("<Device ID='255'/>"));
  EXPECT_EQ(update(0, plain), -1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
  // A number that is no port number names no port, so it takes up none.
  session.ApplyConfig(Serial("<Device ID='2147483647'/>"));
  EXPECT_EQ(update(0, plain), 0);
  EXPECT_EQ(AttributeAt(session.TakeRequest().payload, "Serial/Input/Device", "ID"), "1");
  session.ApplyConfig(Serial("<Device ID='254'/>"));
  EXPECT_EQ(update(0, plain), 0);
  EXPECT_EQ(AttributeAt(session.TakeRequest().payload, "Serial/Input/Device", "ID"), "255");
}

}  // namespace
}  // namespace hx::test
