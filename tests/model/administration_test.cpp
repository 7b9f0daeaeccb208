// One realistic server, administered through the exports: what a host shows of it, what its status raises, and what
// each change sends or why it is refused.
#include "support/devices.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

// The shift binds tighter than the or, so device number 1 lands just above the low byte. This is
// the Device with Number 1 under {EncoderPI} in kConfig.
constexpr uint32_t kSwitch = kEncoderModule | 1 << 8;
// The module's bits joined with the ID of the one Archive in kConfig. Target calls below take this
// combined id, not the bare 1.
constexpr int32_t kNas = kArchiveModule | 1;

// The sections stand side by side without a common root, and Shown reads its texts and numbers
// from them, so changing a value here means changing the expected line too. Small numbers recur
// with different meanings: 4 is both an analytics rule and an alert. Hour ranges include both
// ends: 22 to 29 is 8 hours, 0 to 23 is 24, and 0 to 167 is the whole week of 168.
const std::string kConfig = R"(
<Servers><Server ID="1" Model="HX-4800" Serial="HX4800-00917" Description="Warehouse" UseUTF8="0">
  <TimeServer Server="pool.ntp.org" Enabled="1"/>
  <Time TimeZoneDelta="-60" IsDST="1" TimeZoneName="W. Europe" UTCTime="1767000000" Uptime="3600"/>
  <Globals IPCameraNTPAddress="192.168.10.1"/>
  <DirectoryService><Directory DirectoryEnabled="1" LdapAddress="ldap.corp" LdapBaseDN="dc=corp"/></DirectoryService>
  <Network Rate="0" HasBonding="0" MaxAdapters="2"><Bandwidth Rate="0" Name="Unlimited"/>
    <Bandwidth Rate="10000" Name="10 Mbit/s"/>
    <Adapter Handle="eth0" DisplayName="Onboard" MACAddress="00:1b:21:3a:4f:10" Connected="1" Linkspeed="1000"
             IsDHCP="0" IPAddress="192.168.10.20" Netmask="255.255.255.0" Gateway="192.168.10.1" DNS1="192.168.10.1"/>
    <PoEAdapter Handle="poe0" DisplayName="Camera ports" MACAddress="00:1b:21:3a:4f:11" Connected="1" IsDHCP="0"
                IPAddress="10.10.0.1" Netmask="255.255.0.0" Gateway="0.0.0.0" DNS1="0.0.0.0" ServesDHCP="1"/>
  </Network></Server>
  <Timezones><Timezone Name="UTC"/><Timezone Name="W. Europe" Bias="-60" UsesDST="1"/></Timezones></Servers>
<SystemInfo ID="1"><Motherboard Vendor="Supermicro" Model="X11SCL-F"/><BIOS Vendor="AMI" Version="1.4"/>
  <OperatingSystem Name="Linux"/><Memory Size="34359738368"/><Processors><Processor Name="Xeon E-2234"/></Processors>
</SystemInfo>
<Memory Throttling="0"/><Update PackageType="deb" HasFailover="1" FailoverState="0"/>)" +
                            DevicesSection({{.children = R"(<Schedule><Entry FirstHour="0" LastHour="167" Record="2"/>
                                                            </Schedule>)"},
                                            {}}) +
                            R"(
<Devices ID="{EncoderPI}"><Device Number="1" Name="PoE switch" ipAddress="10.10.0.2" Port="80">
  <PoE MaxPower="370" Rows="2" Cols="4"><Port Number="1" Name="Dock" MACAddress="00:40:7f:00:00:00"/>
    <Port Number="2" Name="Gate"/></PoE></Device></Devices>
<Analytics ID="{CameraPI}"><Device Number="1"><Input Number="1"><Rule ID="4" Name="Tripwire"/></Input></Device>
</Analytics>
<Storage ContentAge="2592000" TimeLapseSchedule="1" TimeLapse="2"><Drive Name="/video1"/>
  <Disk Name="sda"><Drives><Drive Name="/video1"/></Drives></Disk>
  <Devices ID="{CameraPI}"><Device Number="1"><Video><Input Number="1"><Schedule>
    <Entry FirstHour="22" LastHour="29" TimeLapse="5"/></Schedule></Input></Video></Device></Devices></Storage>
<Archives ID="{ArchivePI}" MaxTargets="2"><Archive ID="1" Address="//nas/video" MountPoint="/mnt/nas" Type="1"
  Enabled="1" Percent="90"><Devices ID="{CameraPI}"><Device Number="1"><Video><Input Number="0"><Schedule>
    <Entry FirstHour="0" LastHour="23" Archive="1"/></Schedule></Input></Video></Device></Devices></Archive></Archives>
<Sensors><Temperature ID="1" Label="CPU" Value="48" Max="85"/><FanSpeed ID="2" Label="Case fan" Value="2100"/>
</Sensors>
<Notify><Servers><smtp description="Office" address="mail.corp" port="587">
  <Authentication username="dvr" password="mailpass"/></smtp></Servers>
  <Profiles><smtp ID="3" attach="1" description="Alarm" ThrottleSeconds="300" from="dvr@corp" subject="Alarm">
    <to>guard@corp</to><body>See the clip.</body></smtp></Profiles></Notify>
<Export><Profile ID="2" Name="Incident" Before="30" After="60" ExportPath="/export" ExportName="incident">
  <Devices ID="{CameraPI}"><Device Number="1"><Video><Input Number="0"/></Video></Device></Devices></Profile></Export>
<Ownerships><Ownership ClientID="HQ"><Alerts ID="{GroupsPI}"><Alert ID="4"/></Alerts></Ownership></Ownerships>
<Alerts IsSupported="1"><Alert ID="4" Level="2" Enabled="1"/><Alert ID="7" Level="1" Enabled="0"/></Alerts>)";

// Names and IDs repeat those of kConfig, so the values land on entries that already exist. The
// messages, the used gigabytes, the failover status and the sensor value replace what Shown
// printed before, while the throttling flag raises its event without changing the printed 0. The
// archive carries no Percent here, so the 90 of the configuration stays.
const std::string kStatus = R"(
<Memory Throttling="1" Time="1767000100"/><Update Status="1" Time="1767000101" FailoverStatus="2"/>
<Storage Time="1767000102" AlarmTime="1767000103" ContentAge="1">
  <Drive Name="/video1" Message="nearly full" Time="1767000104" Alarm="1"/>
  <Disk Name="sda" Message="SMART warning" Time="1767000105" Alarm="2"/></Storage>
<Archives ID="{ArchivePI}" Time="1767000106" FullScanBegin="1767000000" FullScanEnd="1767000050">
  <Archive ID="1" Time="1767000107" Status="3" UsedGB="120" TotalGB="4000" FreeGB="3880"/></Archives>
<Sensors><Temperature ID="1" Label="CPU" Value="91" Alarm="1" Time="1767000108"/></Sensors>
<Analytics ID="{CameraPI}"><Device Number="1"><Input Number="1"><Rule ID="4" Time="1767000109" Alarm="1"/></Input>
</Device></Analytics>
<Servers><Timezones><Timezone Name="UTC"/></Timezones></Servers>)";

/// Joins the texts and numbers of one line, after every call that fills them has returned.
template <typename... Parts>
std::string Line(const Parts&... parts) {
  std::string line;
  // The parts arrive by reference, so a buffer or field is read in here, once the whole argument
  // list has been evaluated. A caller may therefore mix calls and the plain fields they fill,
  // whatever order the compiler evaluates them in.
  const auto add = [&](const auto& part) {
    // A blank goes before a part whenever something is already in the line, even if that part is
    // empty. An empty last part thus leaves a trailing blank, and an empty middle part leaves two
    // in a row, which the expected texts contain.
    if (!line.empty()) line += ' ';
    // A uint8_t such as week[0] counts as arithmetic and is printed as a number. Appended like a
    // text, it would become the character with that code.
    if constexpr (std::is_arithmetic_v<std::decay_t<decltype(part)>>) {
      line += std::to_string(part);
    } else {
      // A char array is appended up to its terminator, not for its full 64 bytes.
      line += part;
    }
  };
  (add(parts), ...);
  return line;
}

/// What an administration screen shows of the server, one line a family.
std::vector<std::string> Shown(HXAPI_Handle h) {
  // These three buffers serve nearly all the lines in turn. A line has to be pushed before the
  // next call refills its buffer. They start out empty, so one that no call has written to prints
  // as nothing.
  char a[64] = "";
  char b[64] = "";
  char c[64] = "";
  std::vector<std::string> lines;
  HXAPI_GetServerModel(h, a, sizeof a);
  HXAPI_GetServerDescription(h, b, sizeof b);
  HXAPI_GetServerPackageType(h, c, sizeof c);
  lines.push_back(Line(a, b, c, "utf8", HXAPI_IsServerUTF8(h), "throttle", HXAPI_GetMemoryThrottle(h), "failover",
                       HXAPI_GetFailoverState(h)));
  HXAPI_GetServerSerial(h, a, sizeof a);
  HXAPI_GetServerVersion(h, b, sizeof b);
  // The configuration's TimeZoneDelta of -60 is expected as 60, so the sign is turned round on the
  // way.
  lines.push_back(Line(a, b, "zone", HXAPI_GetServerTimezone(h), "dst", HXAPI_IsServerDST(h), "time-lapse",
                       HXAPI_GetServerInt(h, HXAPI_SERVER_INT_TIME_LAPSE)));

  // The struct does not hold the name but points to a buffer of the caller, here a, and states its
  // room. The size field has to be set before the call.
  HXAPI_TimezoneInfo zone{.size = sizeof zone, .name = a, .nameSize = sizeof a};
  HXAPI_TimeServers servers{sizeof servers, b, sizeof b, 0, c, sizeof c, 0};
  const int32_t zoneResult = HXAPI_GetServerTimezoneInfo(h, &zone);
  const int32_t serversResult = HXAPI_GetTimeServers(h, &servers);
  // The offset shows the same change of sign: the Bias of -60 for "W. Europe" prints as 60. The
  // two zeros in the expected line are the results of the two calls.
  lines.push_back(Line(zoneResult, a, zone.offset, "dst", zone.daylightSaving, serversResult, b, c));

  HXAPI_NetworkInfo network{.size = sizeof network};
  uint32_t rates = 0;
  HXAPI_NetworkAdapter adapter{.size = sizeof adapter, .ipAddress = a, .ipAddressSize = sizeof a};
  HXAPI_GetNetworkInfo(h, &network);
  // With no array and a count of 0 the call still reports how many rates there are: the two
  // Bandwidth elements give 2.
  HXAPI_GetAvailableNetworkRates(h, nullptr, &rates);
  // Index 1 is the second adapter, the PoEAdapter, so both element kinds share one numbering in
  // document order. Of the adapter's texts only the IP address has a buffer. The expected result
  // is 119 and not 0, yet the address and the DHCP flag are filled in.
  const int32_t adapterResult = HXAPI_GetNetworkAdapter(h, 1, &adapter);
  lines.push_back(Line("rate", network.rate, "of", rates, "adapters", network.adapterCount, "of", network.maxAdapters,
                       adapterResult, a, "serves DHCP", adapter.servesDhcp));

  HXAPI_GetStorageName(h, 0, a, sizeof a);
  HXAPI_GetStorageDrive(h, 0, 0, b, sizeof b);
  // kConfig gives the drive no message, so the line ends in a blank until the status brings
  // "nearly full".
  HXAPI_GetDriveMessage(h, 0, c, sizeof c);
  lines.push_back(Line("drives", HXAPI_NumDrives(h), a, "holds", b, c));
  HXAPI_GetStorageType(h, 0, a, sizeof a);
  // The message of the disk is kept apart from the message of the drive on it. After the status
  // one reads "SMART warning" and the other "nearly full".
  HXAPI_GetStorageMessage(h, 0, b, sizeof b);
  HXAPI_GetDriveName(h, 0, c, sizeof c);
  lines.push_back(Line(a, "of", HXAPI_GetStorageNumDrives(h, 0), b, c));

  HXAPI_TargetInfo target{.size = sizeof target, .address = a, .addressSize = sizeof a};
  // This array starts uninitialised, so week[0] has a meaning only after the second schedule call
  // below has filled it.
  uint8_t week[HXAPI_HOURS_PER_WEEK];
  // Targets are counted by index but described by id, so the index 0 is turned into an id first.
  HXAPI_GetTargetInfo(h, HXAPI_GetTargetId(h, 0), &target);
  // Without an array the return value alone is wanted: the number of hours with an entry, 24 for
  // the archive schedule from 0 to 23.
  const int32_t archived = HXAPI_GetRecordArchiveSchedule(h, CameraId(0), kNas, nullptr);
  // Target 0 selects the recording schedule instead of that of an archive target. The entry from 0
  // to 167 with Record 2 gives 168 hours and a week[0] of 2.
  const int32_t recorded = HXAPI_GetRecordArchiveSchedule(h, CameraId(0), 0, week);
  // The time-lapse count belongs to the second camera, input 1 of device 1, whose entry from 22 to
  // 29 makes 8 hours. The used gigabytes are 0 here because only a status carries them.
  lines.push_back(Line("targets", HXAPI_GetNumTargets(h), a, target.percent, "% used", target.usedGb, "GB, archived",
                       archived, "h, recorded", recorded, "h at", week[0], "time-lapse",
                       HXAPI_GetRecordArchiveTimeLapse(h, CameraId(1), 0, nullptr)));
  HXAPI_ArchivingInfo archiving{.size = sizeof archiving};
  HXAPI_GetArchivingInfo(h, &archiving);
  HXAPI_GetTargetAddress(h, kNas, a, sizeof a);
  HXAPI_GetTargetMountPoint(h, kNas, b, sizeof b);
  lines.push_back(Line(a, "on", b, "type", HXAPI_GetTargetType(h, kNas), "on", HXAPI_GetTargetEnabled(h, kNas), "of",
                       archiving.maxTargets, "content age", archiving.contentAge));

  int32_t min = 0;
  int32_t max = 0;
  // The temperature sensor has a Max but no Min, so just the upper bound is printed.
  HXAPI_GetSensorBounds(h, 1, &min, &max);
  // HXAPI_GetSensorId takes an index, while the value, the bounds, the label and the type are
  // asked for by sensor ID. Index 0 yields ID 1, and the value 48 is then read with that 1.
  lines.push_back(
      Line("sensors", HXAPI_GetNumSensors(h), HXAPI_GetSensorId(h, 0), "at", HXAPI_GetSensorValue(h, 1), "up to", max));
  // The size goes in by pointer here, unlike in most calls above, so it needs a variable of its
  // own that is set before the call.
  uint32_t labelSize = sizeof a;
  HXAPI_GetSensorLabel(h, 2, a, &labelSize);
  lines.push_back(Line(a, "type", HXAPI_GetSensorType(h, 2)));

  HXAPI_NotifyServerInfo mail{.size = sizeof mail};
  // The profile ids have to be in the structs before the calls, as they choose the profile. Index
  // 0 gives the notify profile with ID 3 and the export profile with ID 2.
  HXAPI_NotifyProfileInfo notify{.size = sizeof notify, .profileId = HXAPI_GetNotifyProfileId(h, 0)};
  HXAPI_ExportProfileInfo exported{.size = sizeof exported, .profileId = HXAPI_GetExportProfileId(h, 0)};
  HXAPI_GetNotifyServerInfo(h, &mail);
  HXAPI_GetNotifyProfileInfo(h, &notify);
  HXAPI_GetExportProfileInfo(h, &exported);
  // The recipient is looked up with the profile id found above, so this struct can't be built
  // before notify.
  HXAPI_NotifyRecipient recipient{.size = sizeof recipient, .profileId = notify.profileId};
  HXAPI_GetNotifyProfileRecip(h, &recipient);
  lines.push_back(Line(mail.address, mail.port, notify.subject, "to", notify.recipientCount, recipient.kind,
                       recipient.address, exported.name, "of", exported.sourceCount));

  HXAPI_PoeDeviceInfo poe{.size = sizeof poe};
  uint32_t ruleSize = sizeof a;
  HXAPI_GetPoeDeviceInfo(h, kSwitch, &poe);
  HXAPI_GetAnalyticsRuleName(h, DeviceOfInput(0), 4, a, &ruleSize);
  // The MAC address gets room for a single character although c is larger. The expected result is
  // then 2 instead of 0, while the port's number 1 and its name "Dock" are filled in all the same.
  HXAPI_PoePortInfo port{.size = sizeof port, .name = b, .nameSize = sizeof b, .macAddress = c, .macAddressSize = 1};
  const int32_t portResult = HXAPI_GetPoePortInfo(h, kSwitch, 0, &port);
  // The port count is that of the listed Port elements, 2, and not the 8 places of the 2 by 4
  // grid.
  lines.push_back(Line("PoE", HXAPI_IsPoeDevice(h, kSwitch), poe.portCount, "ports", poe.maxPower, "W", portResult,
                       port.number, b, "rules", HXAPI_NumDeviceAnalytics(h, DeviceOfInput(0)),
                       HXAPI_GetAnalyticsRuleId(h, DeviceOfInput(0), 0), a));

  HXAPI_OwnershipInfo owner{.size = sizeof owner, .owner = a, .ownerSize = sizeof a};
  HXAPI_IndicatorSetting alerts[2] = {{sizeof alerts[0]}, {sizeof alerts[0]}};
  // The count goes in as the room of the array and comes back as the number of alerts. More alerts
  // in kConfig than this would need a larger array as well.
  uint32_t alertCount = 2;
  const int32_t ownerResult = HXAPI_GetOwnershipInfo(h, 0, &owner);
  const int32_t alertResult = HXAPI_GetIndicatorSettings(h, alerts, &alertCount);
  HXAPI_OwnershipItem item{.size = sizeof item, .kind = HXAPI_OWNED_ALERT};
  // The last argument is an index among the owner's items of the given kind. The first alert of
  // owner 0 is ID 4, the one that HQ holds against the changes further down.
  const int32_t itemResult = HXAPI_GetOwnershipItem(h, 0, &item, 0);
  lines.push_back(Line("owners", HXAPI_NumOwners(h), ownerResult, a, itemResult, item.alertId, "alerts", alertResult,
                       alertCount, "first", alerts[0].id, alerts[0].level));
  return lines;
}

TEST(Administration, ARealisticServerIsShownItsStatusRaisesEventsAndChangesAreSent) {
  // Built without a role, unlike the viewer below, this session may make all the changes in the
  // list of setters.
  Session admin(kConfig);
  // The trailing blank after "/video1" and the double blank in "Disk of 1  /video1" stand for
  // messages still empty. Tidying them away would make the comparison fail.
  EXPECT_THAT(Shown(admin),
              ElementsAre("HX-4800 Warehouse deb utf8 0 throttle 0 failover 0",
                          "HX4800-00917 9.4.1.200 zone 60 dst 1 time-lapse 2",
                          "0 W. Europe 60 dst 1 0 pool.ntp.org 192.168.10.1",
                          "rate 0 of 2 adapters 2 of 2 119 10.10.0.1 serves DHCP 1", "drives 1 sda holds /video1 ",
                          "Disk of 1  /video1",
                          "targets 1 //nas/video 90 % used 0 GB, archived 24 h, recorded 168 h at 2 time-lapse 8",
                          "//nas/video on /mnt/nas type 1 on 1 of 2 content age 2592000", "sensors 2 1 at 48 up to 85",
                          "Case fan type 3", "mail.corp 587 Alarm to 1 1 guard@corp Incident of 1",
                          "PoE 1 2 ports 370 W 2 1 Dock rules 1 4 Tripwire", "owners 1 0 HQ 0 4 alerts 0 2 first 4 2"));

  admin.ApplyStatus(kStatus);
  std::vector<int32_t> codes;
  for (const Event& event : admin.TakeEvents()) codes.push_back(event.code);
  // The order is fixed and follows the sections of kStatus. One element may raise two events:
  // Update gives its own status and the failover status, and Storage gives the change and the
  // content age. The general status event closes the list.
  EXPECT_THAT(codes,
              ElementsAre(HXAPI_EVENT_MEMORY_THROTTLING, HXAPI_EVENT_UPDATE_STATUS, HXAPI_EVENT_FAILOVER_STATUS,
                          HXAPI_EVENT_STORAGE_CHANGED, HXAPI_EVENT_CONTENT_AGE, HXAPI_EVENT_DRIVE_ALARM,
                          HXAPI_EVENT_VOLUME_ALARM, HXAPI_EVENT_ARCHIVE_REPORT, HXAPI_EVENT_ARCHIVE_STATUS,
                          HXAPI_EVENT_SENSOR_ALARM, HXAPI_EVENT_ANALYTICS, HXAPI_EVENT_TIMEZONES, HXAPI_EVENT_STATUS));
  const std::vector<std::string> shown = Shown(admin);
  // The throttle still prints 0 although the status carried Throttling 1, while failover moves
  // from 0 to 2.
  EXPECT_EQ(shown.at(0), "HX-4800 Warehouse deb utf8 0 throttle 0 failover 2");
  EXPECT_EQ(shown.at(4), "drives 1 sda holds /video1 nearly full");
  EXPECT_EQ(shown.at(5), "Disk of 1 SMART warning /video1");
  // The first 40 characters end right after "GB, ", so the schedule counts, which no status
  // touches, are not compared again.
  EXPECT_EQ(shown.at(6).substr(0, 40), "targets 1 //nas/video 90 % used 120 GB, ");
  EXPECT_EQ(shown.at(8), "sensors 2 1 at 91 up to 85");

  // Every setter, as a Full Admin whom nobody else's ownership stands in the way of.
  const std::array<uint8_t, HXAPI_HOURS_PER_WEEK> week{1, 1, 3};
  // The initialiser sets hour 0 alone, and the other 167 hours are zero. In the same way the week
  // above has entries for its first three hours.
  const std::array<uint32_t, HXAPI_HOURS_PER_WEEK> lapse{4};
  // The rate is one of those the server offers, the Bandwidth of 10000 named "10 Mbit/s".
  HXAPI_NetworkInfo network{.size = sizeof network, .rate = 10000};
  // The struct takes pointers to writable characters, so these texts are arrays and not literals.
  char handle[] = "eth0";
  char empty[] = "";
  HXAPI_NetworkAdapter adapter{.size = sizeof adapter,
                               .handle = handle,
                               .displayName = empty,
                               .ipAddress = empty,
                               .netmask = empty,
                               .gateway = empty,
                               .dns = empty,
                               .usesDhcp = 1,
                               .servesDhcp = -1};
  const HXAPI_TimeServers servers{.size = sizeof servers, .serverEnabled = 0, .cameraServerEnabled = -1};
  // Alert 7 belongs to no owner in kConfig, so it can be changed and claimed here. Alert 4 belongs
  // to HQ and is kept for the refusals.
  const HXAPI_IndicatorSetting alert{sizeof alert, 7, 2, 1};
  const int32_t alertIds[] = {7};
  const HXAPI_OwnershipInfo claim{.size = sizeof claim, .alertIds = alertIds, .alertCount = 1};
  // The name has to be set first, because the requests counted below carry it as their ClientID.
  // Setting it sends no request of its own, or the total would not match the number of results.
  ASSERT_EQ(HXAPI_SetOwnershipName(admin, "Site"), 0);
  // A braced list is evaluated from left to right, so the calls run as written. Each has to return
  // 0 and send exactly one request for the sums below to work out.
  const std::vector<int32_t> results = {
      HXAPI_SetServerDescription(admin, "Warehouse 2"),
      HXAPI_SetServerTime(admin, 1767003600, nullptr),
      HXAPI_SetTimeServers(admin, &servers),
      HXAPI_EnableUTF8(admin),
      HXAPI_UpdateNetworkInfo(admin, &network),
      HXAPI_UpdateNetworkAdapter(admin, &adapter),
      HXAPI_SetServerInt(admin, HXAPI_SERVER_INT_TIME_LAPSE, 4),
      HXAPI_CreateTarget(admin, "//backup/video", "backup", "pass", 1, 80, 1),
      HXAPI_UpdateTarget(admin, kNas, "//nas/video", "nas", "pass", 1, 95, 1),
      HXAPI_DeleteTarget(admin, kNas),
      HXAPI_SetRecordArchiveSchedule(admin, CameraId(0), 0, week.data()),
      HXAPI_SetRecordArchiveSchedule(admin, CameraId(0), kNas, week.data()),
      HXAPI_SetRecordArchiveTimeLapse(admin, CameraId(1), 0, lapse.data()),
      HXAPI_SetIndicatorSettings(admin, &alert, 1),
      HXAPI_UpdateOwnership(admin, &claim, 0),
      HXAPI_PoePollRequest(admin),
      HXAPI_PowerCyclePoePort(admin, kSwitch, 2),
      HXAPI_SendSensorRequest(admin),
      HXAPI_ServerUpdateRequest(admin, "https://update.example/hx.deb", "9f86d081", "9.5"),
  };
  // Comparing with a list of zeros, instead of testing one combined flag, makes a failure show the
  // position of the refused call.
  EXPECT_EQ(results, std::vector<int32_t>(results.size(), 0));
  std::vector<std::string> sent;
  // Type, subtype and ClientID are joined into one text to be counted. A request without the
  // attribute ends in the blank, as in "3/1 ".
  for (const Packet& request : admin.TakeRequests()) {
    sent.push_back(std::to_string(request.type) + "/" + std::to_string(request.subtype) + " " +
                   AttributeAt(request.payload, "", "ClientID"));
  }
  // The three counts add up to 15 + 2 + 2 = 19, the number of calls above, so there is no room for
  // a request of another kind. A new setter changes one of these counts too.
  EXPECT_EQ(sent.size(), results.size());
  EXPECT_EQ(std::ranges::count(sent, "4/3 Site"), 15);
  EXPECT_EQ(std::ranges::count(sent, "3/1 Site"), 2);
  EXPECT_EQ(std::ranges::count(sent, "3/1 "), 2);  // The sensor refresh and the update have a root of their own.

  // What a right, a module or another client's ownership forbids sends nothing.
  Session viewer(kConfig, HXAPI_ROLE_LIVE_ONLY);
  // Its role is the same as that of admin, so the refusal of a new target comes from the modules
  // section placed before kConfig.
  Session withoutArchives(ModulesSection("ArchivePI") + kConfig);
  // HQ owns alert 4 and this client goes by "Site", so even admin can't change it.
  const HXAPI_IndicatorSetting owned{sizeof owned, 4, 1, 0};
  EXPECT_THAT(
      (std::vector{HXAPI_SetServerDescription(viewer, "x"), HXAPI_EnableUTF8(viewer),
                   HXAPI_CreateTarget(viewer, "a", "b", "c", 1, 1, 1), HXAPI_DeleteTarget(viewer, kNas),
                   HXAPI_SetIndicatorSettings(viewer, &alert, 1), HXAPI_UpdateOwnership(viewer, &claim, 0),
                   HXAPI_ServerUpdateRequest(viewer, "a", "b", "c"), HXAPI_SetIndicatorSettings(admin, &owned, 1),
                   HXAPI_CreateTarget(withoutArchives, "a", "b", "c", 1, 1, 1)}),
      ElementsAre(HXAPI_SERVER_NO_RIGHTS, HXAPI_SERVER_NO_RIGHTS, -1, -1, HXAPI_INDICATORS_NO_RIGHTS,
                  HXAPI_OWNERSHIP_NOT_FULL_ADMIN, -1, HXAPI_INDICATORS_NOT_SENT, -1));
  // The earlier requests of admin have been taken out above, so an empty queue shows that the
  // refused alert change added nothing.
  for (Session* refused : {&viewer, &withoutArchives, &admin}) EXPECT_THAT(refused->TakeRequests(), IsEmpty());
}

}  // namespace
}  // namespace hx::test
