/*
 * Drives the list of automatic connections through the exports, from the server's documents to the
 * change requests sent back. A configuration fills the list, a status raises alarms about entries
 * in it, and an update is turned into a request without touching the list. The list therefore has
 * to be reported before an update can refer to an entry.
 */
#include "support/matchers.h"
#include "support/mirror.h"

namespace hx::test {
namespace {

constexpr uint32_t kThird = kStreamModule | 3;

// Number 9 stands before 3 on purpose: the tests expect the list sorted by number, not in document
// order.
const std::string kList = R"(<AutoConnections ID="{StreamPI}">
    <AutoConnection Number="9" Address="viewer.example" Port="4000" Enabled="0"/>
    <AutoConnection Number="3" Address="10.0.0.8" Port="22609" Enabled="1"/>
  </AutoConnections>)";

// Wraps the entry in the section that a change has to carry, so a test spells out just the
// AutoConnection element.
auto IsChange(const std::string& entry) {
  return IsConfigChange(R"(<AutoConnections ID="{StreamPI}">)" + entry + "</AutoConnections>");
}

TEST(AutoConnections, ListFollowsTheConfigurations) {
  Session session;
  // Before a configuration has brought the section the count is -1, which sets an unknown list
  // apart from an empty one.
  EXPECT_EQ(HXAPI_NumAutoConnections(session), -1);
  session.ApplyConfig(kList);
  EXPECT_EQ(HXAPI_NumAutoConnections(session), 2);
  EXPECT_EQ(HXAPI_GetAutoConnectionId(session, 0), kThird);
  EXPECT_EQ(HXAPI_GetAutoConnectionId(session, 1), kStreamModule | 9);
  // An index past the end gives id 0, which names no connection.
  EXPECT_EQ(HXAPI_GetAutoConnectionId(session, 2), 0u);

  char address[9] = "-";
  HXAPI_AutoConnectionInfo info{.size = sizeof info, .id = kThird, .address = address, .addressSize = 5};
  // With room for 5 the call returns the 9 it needs, stores that in addressSize and leaves the
  // buffer alone, though port and enabled are filled. The same struct then works for the second
  // call.
  EXPECT_EQ(HXAPI_GetAutoConnectionInfo(session, &info), 9);
  EXPECT_STREQ(address, "-");
  EXPECT_EQ(std::tuple(info.addressSize, info.port, info.enabled), std::tuple(9u, 22609u, 1));
  EXPECT_EQ(HXAPI_GetAutoConnectionInfo(session, &info), 0);
  EXPECT_STREQ(address, "10.0.0.8");
  info.id = kStreamModule | 4;
  EXPECT_EQ(HXAPI_GetAutoConnectionInfo(session, &info), HXAPI_AUTO_CONNECTION_UNKNOWN);
  info = {.size = sizeof info - 1, .id = kThird};
  EXPECT_EQ(HXAPI_GetAutoConnectionInfo(session, &info), -1);
  EXPECT_EQ(HXAPI_GetAutoConnectionInfo(session, nullptr), -1);

  session.ApplyConfig(R"(<AutoConnections ID="{StreamPI}"/>)");
  EXPECT_EQ(HXAPI_NumAutoConnections(session), 0);
  // A configuration without the section does not turn the count back into -1.
  session.ApplyConfig("");
  EXPECT_EQ(HXAPI_NumAutoConnections(session), 0);
}

TEST(AutoConnections, StatusReportsOnKnownEntriesAndChangesNothing) {
  Session session(kList);
  session.ApplyStatus(R"(<AutoConnections ID="{StreamPI}">
      <AutoConnection Number="3" Status="2" Pending="1" Time="1700000000" Milliseconds="250"/>
      <AutoConnection Number="4" Status="1"/><AutoConnection Number="9"/></AutoConnections>)");
  // Entry 4 is not in the list and raises nothing. Entry 9 has no attributes beyond its number and
  // still raises an alarm, with status 0 and the other fields at their defaults.
  EXPECT_THAT(TakeAlarms(session), ElementsAre(Alarm{HXAPI_EVENT_AUTO_CONNECTION, 2, kThird, 1700000000, 250, 1},
                                               Alarm{HXAPI_EVENT_AUTO_CONNECTION, 0, kStreamModule | 9}));
  EXPECT_EQ(HXAPI_NumAutoConnections(session), 2);
}

TEST(AutoConnections, UpdatesAddChangeAndDelete) {
  Session session;
  HXAPI_AutoConnectionInfo info{.size = sizeof info, .id = kThird, .enabled = 1};
  // The struct is valid, so the refusal is due to the missing list alone.
  EXPECT_EQ(HXAPI_UpdateAutoConnection(session, &info), HXAPI_AUTO_CONNECTIONS_UNREPORTED);
  session.ApplyConfig(kList);

  char address[] = "client.example";
  // The first update has no address and keeps the known one. Its port 0x10050 goes out as 65616,
  // not cut to 16 bits, and its enabled value 2 goes out as 1. Id 0 adds an entry, so that request
  // has no Number.
  const HXAPI_AutoConnectionInfo updates[] = {
      {.size = sizeof info, .id = kThird, .port = 0x10050, .enabled = 2},
      {.size = sizeof info, .id = kThird, .address = address, .port = 81, .enabled = 0},
      {.size = sizeof info, .id = kThird, .enabled = HXAPI_AUTO_CONNECTION_DELETE},
      {.size = sizeof info, .id = 0, .address = address, .port = 4000, .enabled = 1},
  };
  for (const HXAPI_AutoConnectionInfo& update : updates) EXPECT_EQ(HXAPI_UpdateAutoConnection(session, &update), 0);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsChange(R"(<AutoConnection Number="3" Address="10.0.0.8" Port="65616" Enabled="1"/>)"),
                          IsChange(R"(<AutoConnection Number="3" Address="client.example" Port="81" Enabled="0"/>)"),
                          IsChange(R"(<AutoConnection Number="3" Delete="1"/>)"),
                          IsChange(R"(<AutoConnection Address="client.example" Port="4000" Enabled="1"/>)")));

  const HXAPI_AutoConnectionInfo refused[] = {
      {.size = sizeof info, .id = kStreamModule | 4, .enabled = 1},
      {.size = sizeof info, .id = 0, .enabled = HXAPI_AUTO_CONNECTION_DELETE},
      {.size = sizeof info - 1, .id = kThird},
  };
  // An id has to be in the list, and id 0, which means a new entry, can't be deleted.
  EXPECT_EQ(HXAPI_UpdateAutoConnection(session, &refused[0]), HXAPI_AUTO_CONNECTION_NO_SUCH_ID);
  EXPECT_EQ(HXAPI_UpdateAutoConnection(session, &refused[1]), HXAPI_AUTO_CONNECTION_NO_SUCH_ID);
  EXPECT_EQ(HXAPI_UpdateAutoConnection(session, &refused[2]), HXAPI_AUTO_CONNECTION_BAD_SIZE);
  EXPECT_EQ(HXAPI_UpdateAutoConnection(session, nullptr), HXAPI_AUTO_CONNECTION_BAD_SIZE);
  // A handle that dialled the server has no automatic connection to clone.
  EXPECT_EQ(HXAPI_CloneAutoConnection(session), HXAPI_AUTO_CONNECTION_NOT_INCOMING);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

}  // namespace
}  // namespace hx::test
