// Every export, called with nothing in it on every kind of handle, returns and leaves the handle as it was.
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "export_rows.h"
#include "support/devices.h"
#include "support/matchers.h"
#include "support/session.h"

namespace hx::test {
namespace {

using testing::IsEmpty;

/// Something in every table, so that the getters with index 0 find a record.
const std::string kEverything = DevicesSection({{.ptz = true, .children = "<DigPTZ/>"}, {}}, {AudioSpec{}}) + R"(
<Servers><Server ID="1" Model="HX-4800" Serial="HX4800-1" Description="Depot"><TimeServer Server="ntp" Enabled="1"/>
  <Network Rate="0" MaxAdapters="2"><Bandwidth Rate="0" Name="Unlimited"/>
    <Adapter Handle="eth0" DisplayName="Onboard" Connected="1" IPAddress="10.0.0.2" Netmask="255.0.0.0"/>
  </Network></Server><Timezones><Timezone Name="UTC"/></Timezones></Servers>
<Devices ID="{EncoderPI}"><Device Number="1" Name="Switch" ipAddress="10.0.0.3" Port="80">
  <PoE MaxPower="370" Rows="1" Cols="2"><Port Number="1" Name="Dock"/></PoE>
  <Trigger Inputs="1"><Input Name="Door"/><Output Number="1" Name="Siren" Relay="1"/></Trigger>
  <DeviceSpecificTemplate><Template ID="1"><Property ID="1" Name="Site" Value="A"/></Template></DeviceSpecificTemplate>
</Device><DeviceSpecificTemplate><Template ID="1" Name="Login"><Property Name="Port" Type="0" Default="80"/>
  <Property Name="Mode" Type="4"><Option Value="1"/></Property></Template></DeviceSpecificTemplate></Devices>
<SoftTriggers ID="{SoftTriggerPI}"><Input Number="1" Name="Panic"/></SoftTriggers>
<Analytics ID="{CameraPI}"><Device Number="1"><Input Number="1"><Rule ID="4" Name="Tripwire"/></Input></Device>
</Analytics>
<Storage ContentAge="60"><Drive Name="/video1"/><Disk Name="sda"><Drives><Drive Name="/video1"/></Drives></Disk>
</Storage>
<Archives ID="{ArchivePI}" MaxTargets="2"><Archive ID="1" Address="//nas/video" MountPoint="/mnt/nas" Type="1"
  Enabled="1" Percent="90"/></Archives>
<Sensors><Temperature ID="1" Label="CPU" Value="48" Max="85"/></Sensors>
<Notify><Servers><smtp description="Office" address="mail" port="587"/></Servers>
  <Profiles><smtp ID="3" description="Alarm" from="dvr"><to>guard</to></smtp></Profiles></Notify>
<Export><Profile ID="2" Name="Incident" Before="30" After="60"/></Export>
<Ownerships><Ownership ClientID="HQ"><Alerts ID="{GroupsPI}"><Alert ID="4"/></Alerts></Ownership></Ownerships>
<Alerts IsSupported="1"><Alert ID="4" Level="2"/></Alerts>
<POSATM ID="{POSPI}" HasRules="1"><Profile ID="3" Name="Till"><Keyword ID="4" Value="VOID"/><Mask Value="CARD"/>
  <CharMask Value="#" Replace="*"/><Rule ID="6" Name="Large"><Pattern ID="8" Operator="3" Value="100"/></Rule></Profile>
</POSATM>
<PTZ ID="3145728"><Protocol Name="One"/></PTZ>
<Serial ID="{SerialPI}"><Input><Device ID="5" Name="Lane" Address="10.0.0.5" IpPort="4001" Use="1" Profile="3"/>
  <Device ID="1" Name="Counter" Port="ttyS0" Use="1" Profile="3"/></Input></Serial>
<AccessDevices ID="{VardexPI}"><Device Number="1" Name="Lobby"><Input ID="2" Name="Reader"/></Device></AccessDevices>
<Events ID="{EventPI}"><Event ID="6" Name="Link"><SoftTriggers ID="{SoftTriggerPI}"><Input Number="1"/>
  </SoftTriggers></Event></Events>
<Groups ID="{GroupsPI}"><Group Name="Site"><Devices ID="{CameraPI}"><Device Number="1"><Video><Input Number="0"/>
  </Video></Device></Devices><Group Name="Floor"/></Group></Groups>
<AutoConnections ID="{StreamPI}"><AutoConnection Number="3" Address="10.0.0.8" Port="22609" Enabled="1"/>
</AutoConnections>
<Cases ID="{StreamPI}"><Case ID="4b2e6d0a-1c3f-4a5b-8d7e-9f0a1b2c3d4e" Name="Theft"/></Cases>)";

/// The C functions that the built library exports.
std::set<std::string> ExportedFunctions() {
  const std::string command = "nm -D --defined-only --format=posix '" HXAPI_LIBRARY_FILE "'";
  const std::unique_ptr<FILE, int (*)(FILE*)> output(popen(command.c_str(), "r"), pclose);
  if (!output) throw std::runtime_error("cannot run nm");
  std::set<std::string> names;
  char name[512];
  char type = 0;
  while (std::fscanf(output.get(), "%511s %c%*[^\n]", name, &type) == 2) {
    const std::string_view text(name);
    if ((type == 'T' || type == 'W') && (text.starts_with("HXAPI_") || text.starts_with("HXPLAT_"))) {
      names.emplace(text);
    }
  }
  return names;
}

TEST(ExportTable, HasOneRowForEveryExportedFunction) {
  std::set<std::string> rows;
  for (const ExportRow& row : ExportRows()) EXPECT_TRUE(rows.emplace(row.name).second) << "twice: " << row.name;
  std::set<std::string> unlisted = ExportedFunctions();
  ASSERT_GT(unlisted.size(), 300u) << "nm did not list the library";
  for (const std::string& name : rows) EXPECT_EQ(unlisted.erase(name), 1u) << "not exported: " << name;
  EXPECT_THAT(unlisted, IsEmpty()) << "exports without a row in export_rows.cpp";
}

enum class State { kNull, kFresh, kLoggedIn, kClosed };

class EveryExport : public testing::TestWithParam<std::tuple<State, Fill>> {
 protected:
  State state() const { return std::get<0>(GetParam()); }
  Fill fill() const { return std::get<1>(GetParam()); }

  /// Calls the row on a handle of the test's state, then checks that the handle still takes calls and, where the row
  /// keeps it, still has its connection.
  void CallOnOwnHandle(const ExportRow& row) {
    if (state() == State::kNull) return row.call(nullptr, fill());
    if (state() == State::kFresh) {
      Host host;
      row.call(host, fill());
      if (row.leaves == Leaves::kNoHandle) return (void)host.Release();
      EXPECT_EQ(HXAPI_SetNonBlocking(host, 0), HXAPI_OK);
      return;
    }
    Session session(server_);
    // A login that nothing starts waits this long in vain.
    HXAPI_SetTimeout(session, 1);
    if (state() == State::kClosed) {
      ASSERT_EQ(HXAPI_Close(session), HXAPI_OK);
    }
    row.call(session, fill());
    if (row.leaves == Leaves::kNoHandle) return (void)session.Release();
    EXPECT_EQ(HXAPI_SetNonBlocking(session, 0), HXAPI_OK);
    if (state() == State::kLoggedIn && row.leaves == Leaves::kConnection) {
      EXPECT_TRUE(session.Sync()) << "the connection ended";
    }
  }

  Server server_{
      {.config = ConfigDocument(kEverything), .status = Document(DevicesStatus(2)), .recordRequests = false}};
};

std::string NameOf(const testing::TestParamInfo<std::tuple<State, Fill>>& info) {
  constexpr const char* kStates[] = {"NullHandle", "Fresh", "LoggedIn", "Closed"};
  return kStates[static_cast<int>(std::get<0>(info.param))] +
         std::string(std::get<1>(info.param) == Fill::kNulls ? "Nulls" : "Zeros");
}

INSTANTIATE_TEST_SUITE_P(, EveryExport,
                         testing::Combine(testing::Values(State::kNull, State::kFresh, State::kLoggedIn,
                                                          State::kClosed),
                                          testing::Values(Fill::kNulls, Fill::kZeros)),
                         NameOf);

TEST_P(EveryExport, ReturnsAndLeavesTheHandleUsable) {
  if (state() == State::kLoggedIn) {
    const Session session(server_);
    const std::pair<const char*, int32_t> counts[] = {
        {"cameras", HXAPI_NumCameras(session)},
        {"devices", HXAPI_NumDevices(session)},
        {"serial ports", HXAPI_NumSerials(session)},
        {"soft triggers", HXAPI_NumSoftTriggers(session)},
        {"event links", HXAPI_NumEventLinks(session)},
        {"groups", HXAPI_NumGroups(session)},
        {"serial profiles", HXAPI_NumSerialProfiles(session)},
        {"targets", HXAPI_GetNumTargets(session)},
        {"access devices", HXAPI_NumAccessControlDevices(session)},
        {"connections", HXAPI_NumAutoConnections(session)},
        {"sensors", HXAPI_GetNumSensors(session)},
        {"owners", HXAPI_NumOwners(session)},
    };
    for (const auto& [table, count] : counts) EXPECT_GT(count, 0) << "no " << table;
  }
  for (const ExportRow& row : ExportRows()) {
    SCOPED_TRACE(row.name);
    EXPECT_NO_THROW(CallOnOwnHandle(row));
  }
}

}  // namespace
}  // namespace hx::test
