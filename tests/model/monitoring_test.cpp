// What the server watches: its own sensors, PoE switches and the analytics of devices.
#include "support/devices.h"
#include "support/matchers.h"
#include "support/mirror.h"

namespace hx::test {
namespace {

// Two of these five are usable. The second sensor with ID 9, the Current element and the
// temperature without a label are expected to be left out.
constexpr const char* kSensors = R"(<Sensors>
  <FanSpeed ID="9" Label="Case fan" Value="1200" Min="500"/><Voltage ID="2" Label="Core" Value="12" Min="11" Max="13"/>
  <Temperature ID="9" Label="Second with this id" Value="1"/><Current ID="3" Label="Unknown type" Value="1"/>
  <Temperature ID="4" Value="40"/></Sensors>)";

// Follows one session from its first sensor list through a status update to a configuration that
// leaves no sensors.
TEST(Sensors, AreListedAndFollowTheStatus) {
  Session session(kSensors);
  EXPECT_EQ(HXAPI_GetNumSensors(session), 2);
  // The order is by ID, not by position in the text, where 9 comes before 2. An index past the end
  // gives -1.
  EXPECT_THAT(
      (std::vector{HXAPI_GetSensorId(session, 0), HXAPI_GetSensorId(session, 1), HXAPI_GetSensorId(session, 2)}),
      ElementsAre(2, 9, -1));
  EXPECT_EQ(HXAPI_GetSensorType(session, 9), HXAPI_SENSOR_FAN_SPEED);
  EXPECT_EQ(HXAPI_GetSensorType(session, 3), -1);
  int32_t min = 0;
  int32_t max = 0;
  EXPECT_EQ(HXAPI_GetSensorBounds(session, 9, &min, &max), 0);
  // The fan has Min 500 and no Max, and a bound that is not given reads as -1.
  EXPECT_EQ(std::pair(min, max), std::pair(500, -1));
  EXPECT_EQ(HXAPI_GetSensorBounds(session, 9, nullptr, nullptr), 0);
  // "Case fan" needs 9 bytes with its terminator. With 5 the call still succeeds, cuts the text to
  // "Case" and stores 9 in size.
  char label[5];
  uint32_t size = sizeof label;
  EXPECT_EQ(HXAPI_GetSensorLabel(session, 9, label, &size), 0);
  EXPECT_STREQ(label, "Case");
  // Checks the reported 9 and sets size to 0 in one step, so that the next call has no room even
  // for a terminator and fails.
  EXPECT_EQ(std::exchange(size, 0), 9u);
  EXPECT_EQ(HXAPI_GetSensorLabel(session, 9, label, &size), -1);
  EXPECT_STREQ(HXAPI_GetSensorStatusMessage(session), "");
  // The message is an empty string, not null, even without a session.
  EXPECT_STREQ(HXAPI_GetSensorStatusMessage(nullptr), "");

  EXPECT_EQ(HXAPI_SendSensorRequest(session), 0);
  EXPECT_THAT(session.TakeRequest(),
              IsRequest(kStatus, 1, R"(<hxDVR><Sensors ID="{SysMgmtPI}" Refresh="1"/></hxDVR>)"));
  // One sensor is in alarm, one just has a new value, and sensor 7 is not in the configuration.
  // The first two give an event each; the last gives none, although it has Alarm set.
  session.ApplyStatus(R"(<Sensors><FanSpeed ID="9" Label="" Value="90" Alarm="1" Time="5"/>
      <Voltage ID="2" Label="" Value="11"/><Voltage ID="7" Label="" Value="1" Alarm="1"/></Sensors>)");
  EXPECT_THAT(TakeAlarms(session), ElementsAre(Alarm{HXAPI_EVENT_SENSOR_ALARM, 1, 0, 5, 0, 9, HXAPI_SENSOR_FAN_SPEED},
                                               Alarm{HXAPI_EVENT_SENSOR_VALUE, -1, 0, 0, 0, 2, HXAPI_SENSOR_VOLTAGE}));
  EXPECT_EQ(HXAPI_GetSensorValue(session, 9), 90);

  // The sensors are the same as at the start, so it is the added modules section that makes the
  // list empty.
  session.ApplyConfig(ModulesSection("SysMgmtPI") + kSensors);
  EXPECT_EQ(HXAPI_GetNumSensors(session), 0);
}

// The device number sits above the low eight bits: 1 << 8 is device 1 and 3 << 8 is device 3. The
// shift binds tighter than the |, so no parentheses are needed.
constexpr uint32_t kSwitch = kCameraModule | 1 << 8;
constexpr uint32_t kPortless = kCameraModule | 3 << 8;
// Camera device 1 has two usable ports, since the one without a number is skipped. Device 3 has a
// PoE element but no port, and so does not count as a switch.
constexpr const char* kSwitches = R"(
<Devices ID="{EncoderPI}"><Device Number="1"><PoE><Port Number="1"/></PoE></Device></Devices>
<Devices ID="{CameraPI}">
  <Device Number="1" Temperature="60"><PoE MaxPower="120" Rows="2" Cols="4">
    <Port Number="8" Name="Gate" MACAddress="aa:bb"/><Port Name="No number"/><Port Number="2"/></PoE></Device>
  <Device Number="2"><PoE><Port Number="1"/></PoE></Device>
  <Device Number="3"><PoE MaxPower="5"/></Device>
</Devices>)";

TEST(Poe, SwitchesAreDescribedPolledAndCycled) {
  Session session(kSwitches);
  EXPECT_EQ(HXAPI_IsPoeDevice(session, kSwitch), 1);
  EXPECT_EQ(HXAPI_IsPoeDevice(session, kPortless), 0);
  HXAPI_PoeDeviceInfo info{.size = sizeof info};
  EXPECT_EQ(HXAPI_GetPoeDeviceInfo(session, kSwitch, &info), 0);
  EXPECT_EQ(std::tuple(info.portCount, info.maxPower, info.rows, info.columns), std::tuple(2u, 120, 2, 4));
  EXPECT_EQ(HXAPI_GetPoeDeviceInfo(session, kPortless, &info), HXAPI_POE_NO_SWITCH);
  // A value in the low bits makes this a different ID from the device's own, and it is not found.
  EXPECT_EQ(HXAPI_GetPoeDeviceInfo(session, kSwitch | 1, &info), HXAPI_POE_UNKNOWN_DEVICE);
  char name[5];
  // There is room for "Gate" and its terminator but no buffer for the MAC address. The call
  // reports that and still fills in the rest, including the needed size: 5 characters of "aa:bb"
  // plus 1. Index 1 is port 8 because ports are ordered by number, with port 2 first.
  HXAPI_PoePortInfo port{.size = sizeof port, .name = name, .nameSize = sizeof name};
  EXPECT_EQ(HXAPI_GetPoePortInfo(session, kSwitch, 1, &port), HXAPI_POE_MAC_ADDRESS_NOT_COPIED);
  EXPECT_EQ(std::tuple(port.number, std::string(name), port.macAddressSize), std::tuple(8, "Gate", 6u));
  EXPECT_EQ(HXAPI_GetPoePortInfo(session, kSwitch, 2, &port), HXAPI_POE_BAD_INDEX);
  EXPECT_EQ(HXAPI_GetPoeDeviceInfo(session, kSwitch, nullptr), -1);
  EXPECT_EQ(HXAPI_GetPoePortInfo(session, kSwitch, 0, nullptr), -1);

  EXPECT_EQ(HXAPI_PoePollRequest(session), 0);
  EXPECT_EQ(HXAPI_PowerCyclePoePort(session, kSwitch, 8), 0);
  EXPECT_EQ(HXAPI_PowerCyclePoePort(session, kSwitch, 1), HXAPI_POE_CYCLE_UNKNOWN_PORT);
  EXPECT_EQ(HXAPI_PowerCyclePoePort(session, kPortless, 1), HXAPI_POE_CYCLE_NO_SWITCH);
  // An empty configuration removes the switches, so the ID that worked before is now unknown and
  // there is nothing to poll.
  session.ApplyConfig("");
  EXPECT_EQ(HXAPI_PowerCyclePoePort(session, kSwitch, 8), HXAPI_POE_CYCLE_UNKNOWN_DEVICE);
  EXPECT_EQ(HXAPI_PoePollRequest(session), HXAPI_POE_NOTHING_TO_POLL);
  // Of all the calls above, just the first poll and the cycling of port 8 send something. One poll
  // covers both modules that have switches.
  EXPECT_THAT(
      session.TakeRequests(),
      ElementsAre(
          IsRequest(kStatus, 1, Envelope(R"(<Devices ID="{CameraPI}" Poll="1"/><Devices ID="{EncoderPI}" Poll="1"/>)")),
          IsRequest(kStatus, 1, Envelope(R"(<Devices ID="{CameraPI}"><Device Number="1">
          <PoE><Port Number="8" Reset="1"/></PoE></Device></Devices>)"))));
}

TEST(Poe, AStatusReportsOnKnownPorts) {
  Session session(kSwitches);
  std::vector<std::vector<int64_t>> ports;
  // Collects a row for each port event, in order of arrival. Device 2 would fail the check on the
  // ID if it raised one.
  session.onEvent = [&](const Event& event) {
    if (event.code != HXAPI_EVENT_POE_PORT) return;
    const auto p = event.As<HXAPI_PoePortStatus>();
    EXPECT_EQ(std::pair(p.deviceId, p.temperature), std::pair(kSwitch, 61));
    ports.push_back({p.port, p.time, p.milliseconds, p.powered, p.powerClass, p.powerBudget, p.present, p.fault,
                     p.overPower, p.overCurrent, p.underVoltage, p.current, p.voltage, p.power});
  };
  session.ApplyStatus(R"(<Devices ID="{CameraPI}"><Device Number="1" Time="100" Milliseconds="7"><PoE Temperature="61">
      <Port Number="8" Time="101" Milliseconds="8" Powered="1" Class="4" Present="1" Fault="2" OverPower="3"
            OverCurrent="4" UnderVoltage="5" Current="6" Voltage="48000" Power="9"/>
      <Port Number="3"/><Port Number="2" Powered="1" Class="5"/><Port Number="2" Powered="0" Class="1"/></PoE></Device>
      <Device Number="2"><PoE Temperature="99"/></Device></Devices>)");
  // Device 1 is configured with Temperature 60 and reports 61, which raises the alarm. Device 2
  // has no such setting and stays silent at 99.
  EXPECT_THAT(TakeAlarms(session), ElementsAre(Alarm{HXAPI_EVENT_DEVICE_TEMPERATURE, 1, kSwitch, 100, 7}));
  // Port 3 is not configured and is skipped, while both entries for port 2 are reported.
  // Attributes that are absent become -1, but a missing time falls back to the device's 100 and 7.
  // The power budget is 30 for the powered port of class 4, 0 for the powered one of class 5 and
  // -1 for the unpowered one.
  EXPECT_THAT(ports, ElementsAre(ElementsAre(8, 101, 8, 1, 4, 30, 1, 2, 3, 4, 5, 6, 48000, 9),
                                 ElementsAre(2, 100, 7, 1, 5, 0, -1, -1, -1, -1, -1, -1, -1, -1),
                                 ElementsAre(2, 100, 7, 0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1)));
}

// The same text serves as configuration and as status. Rules are looked up by device, across its
// inputs, whereas the alarm carries the ID of the camera on input 2.
TEST(Analytics, RulesBelongToTheDeviceAndAlarmsToTheInput) {
  const std::string rules = R"(<Analytics ID="{CameraPI}">
      <Device Number="1"><Input Number="0"><Rule ID="7" Name="Tripwire"/><Rule Name="No id"/></Input>
        <Input Number="2"><Rule ID="3" Name="Loitering" Time="10" Milliseconds="20" Alarm="1"/></Input></Device>
      <Device Number="9"><Input Number="0"><Rule ID="1" Time="10" Alarm="1"/></Input></Device></Analytics>)";
  const uint32_t device = DeviceOfInput(0);
  Session session(DevicesSection(3) + rules);
  // Applying the configuration again must not double the rules, which are still counted as 2
  // below. The text has Alarm set here as well, yet one alarm is expected in total.
  session.ApplyConfig(DevicesSection(3) + rules);
  session.ApplyStatus(rules);
  EXPECT_THAT(TakeAlarms(session), ElementsAre(Alarm{HXAPI_EVENT_ANALYTICS, 1, CameraId(2), 10, 20, 3}));

  EXPECT_EQ(HXAPI_NumDeviceAnalytics(session, device), 2);
  EXPECT_TRUE(HXAPI_GetDeviceAlarms(session, device) & HXAPI_DEVICE_ANALYTICS);
  EXPECT_EQ(HXAPI_GetAnalyticsRuleId(session, device, 1), 3);
  EXPECT_EQ(HXAPI_GetAnalyticsRuleId(session, device, 2), -1);
  // "Loitering" takes 10 bytes with its terminator. Given 9, the call returns the 10 it needs and
  // leaves size alone, unlike the sensor label, which is cut short. The size++ below then makes
  // the second try fit.
  char name[10];
  uint32_t size = 9;
  EXPECT_EQ(HXAPI_GetAnalyticsRuleName(session, device, 3, name, &size), 10);
  EXPECT_EQ(size++, 9u);
  EXPECT_EQ(HXAPI_GetAnalyticsRuleName(session, device, 3, name, &size), 0);
  EXPECT_STREQ(name, "Loitering");
  EXPECT_EQ(HXAPI_GetAnalyticsRuleName(session, device, 3, name, nullptr), -1);
  // The argument is a rule ID and not an index: index 1 exists on this device, but rule 1 does
  // not.
  EXPECT_EQ(HXAPI_GetAnalyticsRuleName(session, device, 1, name, &size), -1);
}

}  // namespace
}  // namespace hx::test
