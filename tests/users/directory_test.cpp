/*
 * Runs the library's directory-service calls against a scripted server and compares what the host
 * gets with what the server is sent. The helpers build a hello and a configuration, which decide
 * what the settings getter shows and to whom; the setter and the query turn host data into
 * requests that a test takes from the session. Answers and status news arrive as events, so those
 * tests record them inside `onEvent`, which has to be set before the packet that raises them.
 */
#include "support/matchers.h"

namespace hx::test {
namespace {

// The getter is expected to give the name in lower case, as nvr.example.org. No port, SSL or
// schema attribute is stated, so what the getter shows for those before a configuration is its
// defaults.
constexpr const char* kHello =
    R"(Model="Loopback" DirectorySupported="1" DirectoryEnabled="1" ServerFQDN="NVR.Example.Org" ServerSPN="HTTP/nvr")";

/// With a hardware report, so that the host hears of the configuration while it is being applied.
std::string DirectoryConfig(const std::string& extended = R"(LdapTimeoutInMilliseconds="2500")") {
  // `extended` lands inside the Directory element, ahead of its closing slash. An empty string
  // leaves out the four extended settings, which plays a server that does not have them.
  return R"(<Servers><Server><DirectoryService><Directory LdapAddress="ldap.example.org"
      LdapServerPassword="bind secret" LdapBaseDN="dc=example" LdapBindingDN="cn=nvr" LdapPort="389" UseSSL="0"
      LockoutLocalAccounts="1" LdapSchemaCount="3" LdapSchemaType="1" SetSPN="1" DirectoryEnabled="1" )" +
         extended + R"(/></DirectoryService></Server></Servers><SystemInfo ID="1"/>)";
}

ServerOptions DirectoryServer(int32_t role, const std::string& config = DirectoryConfig()) {
  return {.accounts = {{.role = role}}, .config = ConfigDocument(config), .helloAttributes = kHello};
}

/// Room for every text, and marks in the fields that the getter may leave alone.
struct DirectoryRoom {
  char texts[6][32] = {};
  // The record points into `texts` of the same object, so a copy would still write to the first
  // object's buffers. 77 differs from each value that the tests expect in these four fields.
  HXAPI_DirectoryServiceInfo info{.size = sizeof info,
                                  .ldapAddress = texts[0],
                                  .ldapAddressSize = 32,
                                  .ldapServerPassword = texts[1],
                                  .ldapServerPasswordSize = 32,
                                  .serverFqdn = texts[2],
                                  .serverFqdnSize = 32,
                                  .serverSpn = texts[3],
                                  .serverSpnSize = 32,
                                  .ldapBaseDn = texts[4],
                                  .ldapBaseDnSize = 32,
                                  .ldapBindingDn = texts[5],
                                  .ldapBindingDnSize = 32,
                                  .ldapSearchItemLimit = 77,
                                  .ldapTimeoutMs = 77,
                                  .ldapFollowReferrals = 77,
                                  .enableUserDisabling = 77};

  std::vector<std::string> Texts() const { return {std::begin(texts), std::end(texts)}; }
  std::vector<uint32_t> Extended() const {
    return {info.ldapSearchItemLimit, info.ldapTimeoutMs, info.ldapFollowReferrals, info.enableUserDisabling};
  }
};

TEST(Directory, TheHellosSettingsAreForAnyoneUntilAConfigurationBegins) {
  // The configuration brings the directory's password: from its first event on, only a full admin sees it.
  Server server(DirectoryServer(HXAPI_ROLE_POWER_USER));
  Host host;
  DirectoryRoom room;
  std::vector<int32_t> results;
  // Set before LogIn, because both events are raised while the login runs. Calling the getter from
  // inside the callback catches the rights as they stand at that moment.
  host.onEvent = [&](const Event& event) {
    if (event.code == HXAPI_EVENT_CONNECTED || event.code == HXAPI_EVENT_HARDWARE) {
      results.push_back(HXAPI_GetDirectoryServiceInfo(host, &room.info));
    }
  };
  ASSERT_EQ(host.LogIn(server), 0);
  results.push_back(HXAPI_GetDirectoryServiceInfo(host, &room.info));
  // The calls come at the connection, during the configuration and after the login. The two
  // refused ones leave the texts alone, so `room` still shows what the first one wrote.
  EXPECT_THAT(results, ElementsAre(0, HXAPI_DIRECTORY_NO_RIGHTS, HXAPI_DIRECTORY_NO_RIGHTS));

  // What the hello said.
  EXPECT_THAT(room.Texts(), ElementsAre("", "", "nvr.example.org", "HTTP/nvr", "", ""));
  // 636, 1 and 2 are defaults, as the hello states none of them. The configuration says 389, 0 and
  // 3, which would show here if it had leaked through.
  EXPECT_EQ(std::tuple(room.info.directorySupported, room.info.directoryEnabled, room.info.ldapPort, room.info.useSsl,
                       room.info.ldapSchemaCount, room.info.hasExtendedSettings),
            std::tuple(1, 1, 636, 1, 2, 0));
  EXPECT_THAT(room.Extended(), ElementsAre(77, 77, 77, 77));
}

TEST(Directory, AFullAdminReadsTheSettings) {
  Session session(DirectoryServer(HXAPI_ROLE_FULL_ADMIN));
  DirectoryRoom room;
  ASSERT_EQ(HXAPI_GetDirectoryServiceInfo(session, &room.info), 0);
  EXPECT_THAT(room.Texts(),
              ElementsAre("ldap.example.org", "bind secret", "nvr.example.org", "HTTP/nvr", "dc=example", "cn=nvr"));
  const HXAPI_DirectoryServiceInfo& info = room.info;
  EXPECT_EQ(std::tuple(info.ldapPort, info.useSsl, info.lockoutLocalAccounts, info.ldapSchemaCount, info.ldapSchemaType,
                       info.setSpn, info.hasExtendedSettings),
            std::tuple(389, 0, 1, 3, 1, 1, 1));
  // One of the four in the configuration is enough for the getter to fill the whole set: 2500 was
  // stated, while 100, 0 and 1 are defaults.
  EXPECT_THAT(room.Extended(), ElementsAre(100, 2500, 0, 1));

  // Null buffers of size zero turn the call into a measurement. The result has a bit for each text
  // that did not fit, 1 + 2 + 4 + 8 + 16 + 32 = 63, and each size becomes the length with its
  // terminator, such as 17 for the 16 characters of ldap.example.org.
  HXAPI_DirectoryServiceInfo measured{.size = sizeof measured};
  EXPECT_EQ(HXAPI_GetDirectoryServiceInfo(session, &measured), 63) << "a bit for each text";
  EXPECT_THAT((std::vector{measured.ldapAddressSize, measured.ldapServerPasswordSize, measured.serverFqdnSize,
                           measured.serverSpnSize, measured.ldapBaseDnSize, measured.ldapBindingDnSize}),
              ElementsAre(17, 12, 16, 9, 11, 7));
  // "bind secret" has 11 characters, so this room lacks just the terminator, and the text counts
  // as not fitting.
  room.info.ldapServerPasswordSize = 11;
  EXPECT_EQ(HXAPI_GetDirectoryServiceInfo(session, &room.info), HXAPI_DIRECTORY_MISSING_PASSWORD);
  room.info.size -= 1;
  EXPECT_EQ(HXAPI_GetDirectoryServiceInfo(session, &room.info), -1);
  EXPECT_EQ(HXAPI_GetDirectoryServiceInfo(session, nullptr), -1);
}

TEST(Directory, OfTwoListingsTheLastHoldsWhole) {
  const std::string config = R"(<Servers><Server><DirectoryService>
      <Directory LdapAddress="old.example" LdapPort="389" UseSSL="0" LdapTimeoutInMilliseconds="2500"/>
      <Directory LdapAddress="new.example"/></DirectoryService></Server></Servers>)";
  Session session(DirectoryServer(HXAPI_ROLE_FULL_ADMIN, config));
  DirectoryRoom room;
  ASSERT_EQ(HXAPI_GetDirectoryServiceInfo(session, &room.info), 0);
  EXPECT_STREQ(room.texts[0], "new.example");
  // Merged listings would give the first one's 389, 0 and timeout. What the last listing leaves
  // out takes its default instead.
  EXPECT_EQ(std::tuple(room.info.ldapPort, room.info.useSsl, room.info.hasExtendedSettings), std::tuple(636, 1, 0));
}

TEST(Directory, APortPast16BitsIsNoneAndGoesBackAsTheServerHasIt) {
  Session session(DirectoryServer(
      HXAPI_ROLE_FULL_ADMIN,
      R"(<Servers><Server><DirectoryService><Directory LdapAddress="a" LdapPort="65925"/></DirectoryService></Server>
         </Servers>)"));
  DirectoryRoom room;
  ASSERT_EQ(HXAPI_GetDirectoryServiceInfo(session, &room.info), 0);
  // 65925 is 65536 + 389, so cutting it to 16 bits would give a plausible but wrong port.
  EXPECT_EQ(room.info.ldapPort, 0) << "not the low bits, 389";
  ASSERT_EQ(HXAPI_SetDirectoryServiceInfo(session, &room.info), 0);
  // Port 0 is left out of the request, so the round trip does not write 0 over the number that the
  // server holds.
  EXPECT_EQ(session.TakeRequest().payload.find("LdapPort"), std::string::npos);
}

TEST(Directory, SettingsAreSentAsTheHostGivesThem) {
  Session session(DirectoryServer(HXAPI_ROLE_FULL_ADMIN));
  // The setter accepts a size of zero. `useSsl` 2 goes out as 1, the schema type -1 is left out,
  // and the search limit is written unsigned, as 4294967295. Null texts and the zero port are left
  // out too.
  HXAPI_DirectoryServiceInfo info{.size = 0,
                                  .directoryEnabled = 1,
                                  .useSsl = 2,
                                  .ldapSchemaType = -1,
                                  .ldapSearchItemLimit = 0xFFFFFFFF,
                                  .ldapTimeoutMs = 5000,
                                  .ldapFollowReferrals = 1};
  EXPECT_EQ(HXAPI_SetDirectoryServiceInfo(session, &info), 0);
  info = {.ldapAddress = const_cast<char*>("a"),
          .ldapServerPassword = const_cast<char*>("p"),
          .ldapPort = 389,
          .ldapSchemaType = 1,
          .ldapBaseDn = const_cast<char*>("dc"),
          .ldapBindingDn = const_cast<char*>("cn"),
          .lockoutLocalAccounts = 1,
          .setSpn = 1};
  // The configuration held at the time of the call decides whether the four extended attributes
  // are written, so it has to change between the two calls.
  session.ApplyConfig(DirectoryConfig(""));
  EXPECT_EQ(HXAPI_SetDirectoryServiceInfo(session, &info), 0) << "a server without the four extended settings";
  // Changes go out under Systems/System, while the same element is read from Servers/Server.
  const auto isDirectory = [](const std::string& attributes) {
    return IsConfigChange("<Systems><System><DirectoryService><Directory " + attributes +
                          "/></DirectoryService></System></Systems>");
  };
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(isDirectory("UseSSL='1' LockoutLocalAccounts='0' DirectoryEnabled='1' "
                                      "LdapSearchItemLimit='4294967295' LdapTimeoutInMilliseconds='5000' "
                                      "LdapFollowReferrals='1' EnableADUserDisabling='0' SetSPN='0'"),
                          isDirectory("LdapSchemaType='1' LdapAddress='a' LdapPort='389' UseSSL='0' "
                                      "LockoutLocalAccounts='1' LdapBindingDN='cn' LdapServerPassword='p' "
                                      "LdapBaseDN='dc' DirectoryEnabled='0' SetSPN='1'")));

  Session withoutDirectory;
  EXPECT_EQ(HXAPI_SetDirectoryServiceInfo(withoutDirectory, &info), HXAPI_DIRECTORY_UNSUPPORTED);
  EXPECT_EQ(HXAPI_SetDirectoryServiceInfo(session, nullptr), -1);
  for (Session* refused : {&session, &withoutDirectory}) EXPECT_THAT(refused->TakeRequests(), IsEmpty());
}

using Entry = std::tuple<int32_t, std::string, std::string>;

TEST(Directory, AQueryIsAnsweredThroughTheCallback) {
  Session session;
  EXPECT_EQ(HXAPI_QueryDirectoryService(session, nullptr), -1);
  EXPECT_EQ(HXAPI_QueryDirectoryService(session, "(cn=a*)"), 0);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsRequest(kPlayback, 1, "<hxDVR Delta='1' Type='0'><LDAP Filter='(cn=a*)'/></hxDVR>")));

  std::vector<std::vector<Entry>> results;
  session.onEvent = [&](const Event& event) {
    if (event.code != HXAPI_EVENT_DIRECTORY_RESULT) return;
    const auto result = event.As<HXAPI_DirectoryQueryResult>();
    std::vector<Entry>& entries = results.emplace_back();
    // A leading entry carries the flags as two bits: 2 for the time limit, 1 for the size limit.
    entries.emplace_back(result.timeLimitReached << 1 | result.sizeLimitReached, "flags", "");
    EXPECT_EQ(result.entries == nullptr, result.count == 0);
    for (uint32_t i = 0; i < result.count; ++i) {
      entries.emplace_back(result.entries[i].kind, result.entries[i].name, result.entries[i].id);
    }
  };
  // User wins over Group when a result has both, neither gives kind -1, and a result without an ID
  // is dropped, so five results make four entries.
  ASSERT_TRUE(session.Push(kPlayback, 2, R"(<hxDVR Type="4"><LDAP ReachedSizeLimit="1" ReachedTimeLimit="false">
      <Result User="" Name="Ann" ID="S-1"/><Result Group="" User="" Name="Staff" ID="S-2"/>
      <Result Group="" Name="Staff" ID="S-3"/><Result Name="Printer" ID="S-4"/><Result Name="Nameless"/>
      </LDAP></hxDVR>)"));
  ASSERT_TRUE(session.Push(kPlayback, 2, R"(<hxDVR Type="0"><LDAP ReachedTimeLimit="1"/></hxDVR>)"));
  // An answer without an LDAP element still raises the event, with no entries and both flags off.
  ASSERT_TRUE(session.Push(kPlayback, 2, R"(<hxDVR Type="4"/>)"));
  EXPECT_THAT(results, ElementsAre(ElementsAre(Entry(1, "flags", ""), Entry(0, "Ann", "S-1"), Entry(0, "Staff", "S-2"),
                                               Entry(1, "Staff", "S-3"), Entry(-1, "Printer", "S-4")),
                                   ElementsAre(Entry(2, "flags", "")), ElementsAre(Entry(0, "flags", ""))));
}

/// The lists of HXAPI_EVENT_DIRECTORY_GROUPS and HXAPI_EVENT_CONNECTED_CLIENTS, and HXAPI_EVENT_SPN_STATUS, as text.
std::string Report(const Event& event) {
  std::string text = std::to_string(event.code) + "(" + std::to_string(event.value) + ")";
  // Null is kept apart from an empty string, because the client list gives null for an attribute
  // that the server left out.
  const auto show = [](const char* maybe) { return maybe ? std::string(maybe) : "null"; };
  if (event.code == HXAPI_EVENT_DIRECTORY_GROUPS) {
    const auto list = event.As<HXAPI_DirectoryGroupList>();
    for (const HXAPI_DirectoryGroup& group : std::span(list.groups, list.count)) {
      text += " " + std::string(group.id, group.idLength) + "/" + std::string(group.name, group.nameLength) + "/" +
              std::to_string(group.orphaned);
    }
  } else if (event.code == HXAPI_EVENT_CONNECTED_CLIENTS) {
    const auto list = event.As<HXAPI_ConnectedClientList>();
    EXPECT_EQ(list.clients == nullptr, list.count == 0);
    for (const HXAPI_ConnectedClient& client : std::span(list.clients, list.count)) {
      text += " " + show(client.name) + "/" + std::to_string(client.directory) + "/" + std::to_string(client.role) +
              "/" + show(client.address) + "/" + std::to_string(client.streams) + "/" +
              std::to_string(client.clientAudit) + "/" + show(client.clientName);
    }
  }
  return text;
}

TEST(Directory, AStatusReportsItsGroupsTheClientsAndTheBinding) {
  // An LDAP element with a Name is a group, even without an ID; with just an ID it is a connected
  // client marked as from the directory. The bare one and the User without a Username are dropped.
  // The role given for ann is 4, her Level, not her Role of 0.
  const std::string users = R"(<Users LDAPBindStatus="3" SPNStatus="2">
      <LDAP ID="g1" Name="Staff" Orphaned="1"/><LDAP Name="Nameless"/><LDAP ID="S-9"/><LDAP/>
      <User Username="ann" Role="0" Level="4" Address="10.0.0.5" Streams="2" HasClientAudit="1" ClientName="desk"/>
      <User Address="10.0.0.6"/></Users>)";
  Session powerUser("", HXAPI_ROLE_POWER_USER);
  // This role hears of the same groups and statuses as the power user, but its client list is
  // empty.
  Session viewer("<Users><User Username='operator' Role='10'/></Users>", HXAPI_ROLE_LIVE_ONLY);
  std::vector<std::string> reports;
  for (Session* session : {&powerUser, &viewer}) {
    session->onEvent = [&](const Event& event) {
      if (event.code != HXAPI_EVENT_STATUS) reports.push_back(Report(event));
    };
    session->ApplyStatus(users);
  }
  EXPECT_THAT(reports,
              ElementsAre("58(0) g1/Staff/1 /Nameless/0", "60(3) S-9/1/0/null/0/0/null ann/0/4/10.0.0.5/2/1/desk",
                          "75(2)", "58(0) g1/Staff/1 /Nameless/0", "60(3)", "75(2)"));
  reports.clear();
  // An SPN status that is no number raises no event, and a missing bind status reads as 0. The
  // empty status after it adds no report.
  powerUser.ApplyStatus("<Users SPNStatus='abc'/>");
  powerUser.ApplyStatus("");
  EXPECT_THAT(reports, ElementsAre("60(0)"));
}

}  // namespace
}  // namespace hx::test
