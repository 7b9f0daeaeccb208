/*
 * Covers what a client sees and changes of the server itself: identity, clock, time zone, failover
 * state, directory settings and time servers. Configuration and status documents are applied to a
 * Session, after which getters, events or the mirrored data are examined. Setters run the other
 * way, and their queued requests are taken out and compared with the expected XML. The last test
 * repeats some of this under a locale with a decimal comma, because number conversion must not
 * depend on the host.
 */
#include <clocale>
#include <cstdlib>
#include <ctime>

#include "display/window_connection.h"
#include "support/environment.h"
#include "support/expat_reader.h"
#include "support/matchers.h"
#include "support/mirror.h"

namespace hx::test {
namespace {

// Shared by most tests below. TimeZoneDelta has the opposite sign of the offset that the getters
// report, so 300 becomes -300, and the odd IsDST of 7 checks that nonzero flags are reported as 1.
constexpr const char* kServer = R"(
<Servers><Server Model="HX-9000" Serial="S-17" Description="Lobby" UseUTF8="0">
  <TimeServer Server="ntp.example" Enabled="1"/>
  <Time TimeZoneDelta="300" IsDST="7" TimeZoneName="Eastern" UTCTime="1700000000" Uptime="86400"/>
  <Globals IPCameraNTPAddress="10.0.0.1"/>
</Server></Servers>
<Memory Throttling="2"/>
<Update PackageType="deb" HasFailover="1" FailoverState="101"/>)";

// The server describes itself under Servers, but changes to it are sent under Systems.
auto IsSystemChange(const std::string& system) { return IsConfigChange("<Systems>" + system + "</Systems>"); }

TEST(Server, GettersFollowTheHelloAndThenTheConfiguration) {
  Session session;
  // Before a configuration arrives the model comes from the hello, and settings that are still
  // unknown give -1 or a code of their own.
  EXPECT_EQ(TextFrom(HXAPI_GetServerModel, session), "Loopback");
  EXPECT_EQ(HXAPI_IsServerUTF8(session), -1);
  EXPECT_EQ(HXAPI_GetMemoryThrottle(session), -1);
  EXPECT_EQ(HXAPI_GetFailoverState(session), 0);
  EXPECT_EQ(HXAPI_EnableUTF8(session), HXAPI_SERVER_UTF8_UNKNOWN);

  session.ApplyConfig(kServer);
  EXPECT_THAT(TakeAlarms(session), ElementsAre(Alarm{HXAPI_EVENT_SERVER_TIME, 0, 0, 1700000000},
                                               Alarm{HXAPI_EVENT_SERVER_UPTIME, 0, 0, 86400}));
  EXPECT_EQ(TextFrom(HXAPI_GetServerModel, session), "HX-9000");
  EXPECT_EQ(TextFrom(HXAPI_GetServerSerial, session), "S-17");
  EXPECT_EQ(TextFrom(HXAPI_GetServerDescription, session), "Lobby");
  // The configuration carries no version, so the value from before it must survive.
  EXPECT_EQ(TextFrom(HXAPI_GetServerVersion, session), kServerVersion);
  EXPECT_EQ(TextFrom(HXAPI_GetServerPackageType, session), "deb");
  EXPECT_EQ(HXAPI_IsServerUTF8(session), 0);
  EXPECT_EQ(HXAPI_GetMemoryThrottle(session), 2);
  EXPECT_EQ(HXAPI_GetServerTimezone(session), -300);
  EXPECT_EQ(HXAPI_IsServerDST(session), 1);
  EXPECT_EQ(HXAPI_GetFailoverState(session), 101);

  // Negating the smallest 32-bit number would overflow, so it is reported unchanged.
  session.ApplyConfig(R"(<Servers><Server><Time TimeZoneDelta="-2147483648"/></Server></Servers>)");
  EXPECT_EQ(HXAPI_GetServerTimezone(session), INT32_MIN);
  // A Server without a Time element drops the former offset; the result is -1, the same number
  // that a delta of 1 would give.
  session.ApplyConfig("<Servers><Server/></Servers>");
  EXPECT_EQ(HXAPI_GetServerTimezone(session), -1);
}

TEST(Server, TimeGettersReportTheRoomThatTheyNeed) {
  Session session(kServer);
  char name[8] = "-";
  // "Eastern" needs 8 bytes with its terminator. With 7 offered, the first call fails, leaves the
  // buffer alone and raises nameSize to 8, which is why the same call then succeeds without any
  // change by the caller.
  HXAPI_TimezoneInfo zone{.size = sizeof zone, .name = name, .nameSize = 7};
  EXPECT_EQ(HXAPI_GetServerTimezoneInfo(session, &zone), -1);
  EXPECT_STREQ(name, "-");
  EXPECT_EQ(HXAPI_GetServerTimezoneInfo(session, &zone), 0);
  EXPECT_STREQ(name, "Eastern");
  EXPECT_EQ(std::pair(zone.offset, zone.daylightSaving), std::pair(-300, 1));
  --zone.size;
  EXPECT_EQ(HXAPI_GetServerTimezoneInfo(session, &zone), HXAPI_TIMEZONE_BAD_SIZE);

  char server[12];
  char camera[9];
  HXAPI_TimeServers servers{.size = sizeof servers, .server = server, .cameraServer = camera};
  // Both sizes start at 0. The call returns the 9 bytes that the camera server's name needs, and
  // writes both needs into the struct, as the 12 read from serverSize shows. With serverSize put
  // back to 11, just that name is short, so the next call returns 12 and corrects the size for the
  // third.
  EXPECT_EQ(HXAPI_GetTimeServers(session, &servers), 9);
  EXPECT_EQ(std::exchange(servers.serverSize, 11), 12u);
  EXPECT_EQ(HXAPI_GetTimeServers(session, &servers), 12);
  EXPECT_EQ(HXAPI_GetTimeServers(session, &servers), 0);
  EXPECT_STREQ(server, "ntp.example");
  EXPECT_STREQ(camera, "10.0.0.1");
  // The camera time server has no Enabled attribute; having an address is enough for it to be
  // reported as enabled.
  EXPECT_TRUE(servers.serverEnabled && servers.cameraServerEnabled);
}

TEST(Server, HardwareAndTimeZonesArriveAsEvents) {
  Session session;
  std::vector<std::string> seen;
  // The handler copies the texts into strings while it runs, so the checks after it use no pointer
  // from the event.
  session.onEvent = [&](const Event& event) {
    if (event.code == HXAPI_EVENT_HARDWARE) {
      const auto info = event.As<HXAPI_HardwareInfo>();
      seen.insert(seen.end(), {info.motherboardVendor, info.motherboardModel, info.biosVendor, info.biosVersion,
                               info.operatingSystem, std::to_string(info.memorySize)});
      seen.insert(seen.end(), info.processors, info.processors + info.processorCount);
    } else if (event.code == HXAPI_EVENT_TIMEZONES) {
      const auto list = event.As<HXAPI_TimezoneList>();
      for (const HXAPI_TimezoneInfo& zone : std::span(list.timezones, list.count)) {
        EXPECT_EQ(zone.size, sizeof zone);
        // nameSize counts the terminator, so the text is one shorter; the nameless zone has a size
        // of 1 and gives an empty string.
        seen.push_back(std::string(zone.name, zone.nameSize - 1) + " " + std::to_string(zone.offset) + " " +
                       std::to_string(zone.daylightSaving));
      }
    }
  };
  // Neither a SystemInfo with ID 0 nor an empty list of zones raises an event.
  session.ApplyConfig(R"(<SystemInfo ID="0"><BIOS Vendor="B"/></SystemInfo><Servers><Timezones/></Servers>)");
  EXPECT_THAT(seen, IsEmpty());
  // The memory size is 2^34, more than 32 bits hold. The processor without a name is left out of
  // the list, unlike the zone without one further down, which is kept with zeros.
  session.ApplyConfig(R"(<SystemInfo ID="1"><Motherboard Vendor="V" Model="M"/><BIOS Version="1.2"/>
      <OperatingSystem Name="OS"/><Memory Size="17179869184"/>
      <Processors><Processor Name="A"/><Processor/><Processor Name="B"/></Processors></SystemInfo>)");
  session.ApplyStatus(
      R"(<Servers><Timezones><Timezone Name="Berlin" Bias="-60" UsesDST="1"/><Timezone/></Timezones></Servers>)");
  EXPECT_THAT(seen, ElementsAre("V", "M", "", "1.2", "OS", "17179869184", "A", "B", "Berlin 60 1", " 0 0"));
}

TEST(Server, FailoverStateFollowsTheStatusWithOrWithoutACallback) {
  Session session(kServer);
  // One Update element raises two events, and both carry its time.
  session.ApplyStatus(R"(<Update Status="3" Time="50" FailoverStatus="102"/>)");
  EXPECT_THAT(TakeAlarms(session),
              ElementsAre(Alarm{HXAPI_EVENT_UPDATE_STATUS, 3, 0, 50}, Alarm{HXAPI_EVENT_FAILOVER_STATUS, 102, 0, 50}));
  // Once the configuration says that there is no failover, a status that still names a failover
  // state raises no failover event, and the getter gives -1.
  session.ApplyConfig(R"(<Update HasFailover="0" FailoverState="5"/>)");
  session.ApplyStatus(R"(<Update FailoverStatus="102"/>)");
  EXPECT_THAT(TakeAlarms(session), ElementsAre(Alarm{HXAPI_EVENT_UPDATE_STATUS}));
  EXPECT_EQ(HXAPI_GetFailoverState(session), -1);

  // With the callback removed nothing is delivered, so the state has to be stored apart from the
  // delivery of events.
  HXAPI_SetCallbackEx(session, nullptr, nullptr);
  session.ApplyConfig(kServer);
  session.ApplyStatus(R"(<Update FailoverStatus="103"/>)");
  EXPECT_EQ(HXAPI_GetFailoverState(session), 103);
}

TEST(Server, DirectorySettingsFallBackToTheirDefaultsButKeepTheServersNames) {
  const auto config = [](const std::string& attributes) {
    return "<Servers><Server><DirectoryService><Directory " + attributes + "/></DirectoryService></Server></Servers>";
  };
  Session session(config(R"(ServerFQDN="a.example" DirectoryEnabled="1" LdapPort="389" UseSSL="0" SetSPN="2"
                            LdapServerPassword="secret" LdapFollowReferrals="1")"));
  // The reference is held across the second ApplyConfig, so the mirror has to update this object
  // in place; the lambda reads it afresh at each call.
  const ServerInfo& server = CWindowConnection::From(session).data().server;
  const auto state = [&] {
    const DirectoryServiceSettings& directory = server.directory();
    return std::tuple(server.identity().name, server.identity().directoryEnabled, directory.port, directory.useSsl,
                      directory.setSpn, directory.password.text(), directory.hasExtendedSettings);
  };
  EXPECT_EQ(state(), std::tuple("a.example", true, 389, false, true, "secret", true));
  // The name survives a document that omits it, but the other values return to defaults such as
  // port 636 with SSL on, and the old password is cleared. A limit that is not a number does not
  // count as an extended setting.
  session.ApplyConfig(config(R"(LdapSearchItemLimit="many")"));
  EXPECT_EQ(state(), std::tuple("a.example", false, 636, true, false, "", false));
}

TEST(Server, SettersSendTheirDocuments) {
  Session session(kServer);
  EXPECT_EQ(HXAPI_SetServerDescription(session, "A & B"), 0);
  EXPECT_EQ(HXAPI_EnableUTF8(session), 0);
  EXPECT_EQ(HXAPI_ServerUpdateRequest(session, "http://u.example/p", "ab12", "9.5"), 0);
  EXPECT_THAT(
      session.TakeRequests(),
      ElementsAre(
          IsSystemChange(R"(<System Description="A &amp; B"/>)"), IsSystemChange(R"(<System UseUTF8="1"/>)"),
          IsRequest(
              kStatus, 1,
              R"(<hxDVR><Update ID="{UpdatePI}" Location="http://u.example/p" Checksum="ab12" Version="9.5"/></hxDVR>)")));

  char name[] = "UTC";
  const HXAPI_TimezoneInfo zone{.name = name};
  // Both values need more than 32 bits. Cut down they would become 0, which asks for the current
  // time, and 7, so they must be refused and not shortened. 2^31 still fits an unsigned 32-bit
  // number and passes below.
  for (const int64_t time : {int64_t{1} << 32, (int64_t{1} << 33) + 7}) {
    EXPECT_EQ(HXAPI_SetServerTime(session, time, &zone), -1) << time;
  }
  EXPECT_EQ(HXAPI_SetServerTime(session, INT32_MAX, &zone), 0);
  EXPECT_EQ(HXAPI_SetServerTime(session, int64_t{1} << 31, &zone), 0);
  // Without a zone the setter sends the one that the server reported, Eastern with daylight
  // saving.
  EXPECT_EQ(HXAPI_SetServerTime(session, 5, nullptr), 0);
  const auto sets = [](const std::string& time, const std::string& zoneAttributes) {
    return IsSystemChange("<System><Time UTCTime='" + time + "' " + zoneAttributes + "/></System>");
  };
  EXPECT_THAT(session.TakeRequests(), ElementsAre(sets("2147483647", "TimeZoneName='UTC' IsDST='0'"),
                                                  sets("2147483648", "TimeZoneName='UTC' IsDST='0'"),
                                                  sets("5", "TimeZoneName='Eastern' IsDST='1'")));
  // Time 0 stands for now; the margin of 600 seconds allows for a slow run.
  EXPECT_EQ(HXAPI_SetServerTime(session, 0, nullptr), 0);
  EXPECT_NEAR(std::stod(AttributeAt(session.TakeRequest().payload, "Systems/System/Time", "UTCTime")),
              static_cast<double>(std::time(nullptr)), 600);

  // A flag of -1 leaves that server out of the request. A null name with a flag of 0 sends the
  // name already known, while the camera server has no flag in the XML and is turned off by an
  // empty address.
  const std::pair<HXAPI_TimeServers, std::string> kTimeServers[] = {
      {{.server = name, .serverEnabled = 1, .cameraServer = name, .cameraServerEnabled = 2},
       R"(<TimeServer Server="UTC" Enabled="1"/><Globals IPCameraNTPAddress="UTC"/>)"},
      {{.serverEnabled = 0, .cameraServerEnabled = -1}, R"(<TimeServer Server="ntp.example" Enabled="0"/>)"},
      {{.serverEnabled = -1, .cameraServer = name}, R"(<Globals IPCameraNTPAddress=""/>)"},
  };
  for (const auto& [servers, children] : kTimeServers) {
    EXPECT_EQ(HXAPI_SetTimeServers(session, &servers), 0);
    EXPECT_THAT(session.TakeRequest(), IsSystemChange("<System>" + children + "</System>"));
  }
}

TEST(Server, ADescriptionKeepsItsLinesAndTabs) {
  Session session(kServer);
  const std::string description = "first line\r\nsecond\tline\nthird";
  ASSERT_EQ(HXAPI_SetServerDescription(session, description.c_str()), 0);
  // An XML parser turns a literal tab or line break in an attribute into a space, so these must go
  // out as character references. Expat serves as an independent reader that applies this rule.
  EXPECT_EQ(ExpatAttributeAt(session.TakeRequest().payload, "Systems/System", "Description"), description);
  ASSERT_EQ(HXAPI_SetServerDescription(session, "bell\a"), 0);
  // XML 1.0 does not allow the bell character, so Expat cannot be used here and the text is read
  // with AttributeAt.
  EXPECT_EQ(AttributeAt(session.TakeRequest().payload, "Systems/System", "Description"), "bell\a");
}

TEST(Server, RefusedSettersSendNothing) {
  Session powerUser(kServer, HXAPI_ROLE_POWER_USER);
  EXPECT_EQ(HXAPI_SetServerDescription(powerUser, nullptr), HXAPI_SERVER_DESCRIPTION_NULL);
  Session admin;
  EXPECT_EQ(HXAPI_ServerUpdateRequest(admin, "a", nullptr, "c"), -1);
  // Turning the camera server on without giving an address has its own error code.
  const HXAPI_TimeServers nameless{.cameraServerEnabled = 1};
  EXPECT_EQ(HXAPI_SetTimeServers(admin, &nameless), HXAPI_TIME_SERVER_NULL);
  admin.ApplyConfig(ModulesSection("UpdatePI"));
  EXPECT_EQ(HXAPI_ServerUpdateRequest(admin, "a", "b", "c"), -1);
  // A return code alone would not show a request that was queued before the refusal, so both
  // queues are checked.
  for (Session* session : {&powerUser, &admin}) EXPECT_THAT(session->TakeRequests(), IsEmpty());
}

TEST(Server, AHostsDecimalCommaChangesNoByte) {
  // The test makes its own locale, since a machine need not have one with a comma.
  const TempFolder folder;
  WriteWholeFile(folder / "numbers",
                 "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3\nEND LC_NUMERIC\n");
  WriteWholeFile(folder / "ascii",
                 "<code_set_name> ASCII\n<escape_char> /\nCHARMAP\n<U0000>..<U007F> /x00\nEND CHARMAP\n");
  const std::string command =
      "cd '" + folder.path().string() + "' && localedef -c --quiet -i ./numbers -f ./ascii ./comma";
  // This result tells just that a shell could be started. Whether the locale was really built is
  // settled by setlocale below.
  ASSERT_NE(std::system(command.c_str()), -1);  // It warns of the categories that are left out.
  const ScopedEnv path("LOCPATH", folder.path().c_str());
  // A shared_ptr runs its deleter even for a null pointer, so this resets the locale at the end of
  // the scope, also after a failed assertion. Declared last, it runs before LOCPATH is restored
  // and the folder goes away. The locale belongs to the whole process and would otherwise leak
  // into later tests.
  const std::shared_ptr<void> restore(nullptr, [](void*) { std::setlocale(LC_NUMERIC, "C"); });
  ASSERT_TRUE(std::setlocale(LC_NUMERIC, "comma"));
  ASSERT_EQ(std::to_string(0.5), "0,500000");

  // In this locale the dot groups thousands and the comma marks decimals, so a reader that used it
  // could take 1.200 for 1200. The results must be the same as under the C locale: -1 for the
  // offset, and 1 for the schedule, where reading stops at the comma.
  Session session(
      R"(<Servers><Server><Time TimeZoneDelta="1.200"/></Server></Servers><Storage TimeLapseSchedule="1,500"/>)");
  EXPECT_EQ(HXAPI_GetServerTimezone(session), -1);
  EXPECT_EQ(HXAPI_GetServerInt(session, HXAPI_SERVER_INT_TIME_LAPSE_SCHEDULE), 1);
  // Large enough to show grouping: the locale would write it as 1.234.567.
  EXPECT_EQ(HXAPI_SetServerInt(session, HXAPI_SERVER_INT_TIME_LAPSE, 1234567), 0);
  EXPECT_THAT(session.TakeRequest(), IsConfigChange(R"(<Storage ID="1507328" TimeLapse="1234567"/>)"));

  XmlDocument document("Channel");
  EXPECT_EQ(document.root().Set("Framerate", 1234.5).Text("Framerate"), "1234.5");
  EXPECT_EQ(document.root().Real("Framerate"), 1234.5);
}

}  // namespace
}  // namespace hx::test
