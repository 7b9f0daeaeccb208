/*
 * Feeds packets and documents to a client session and checks which events come out, what is sent
 * back and whether the connection survives. The tests begin with bare packets, go on to documents
 * that are malformed, too large or just within the limits, and end with the module list read from
 * a configuration. Taking events or requests also removes them, so one session can serve several
 * cases in a row; a case that closes the connection needs a session of its own.
 */
#include "support/matchers.h"

namespace hx::test {
namespace {

constexpr const char* kThrottling = R"(<Memory Time="1700000000" Throttling="2"/>)";

// Gives the attributes distinct names, a0, a1 and so on. XML forbids repeating a name within an
// element, so duplicates could get a document refused for a reason other than their number.
std::string Attributes(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=''";
  return text;
}

/// Applies a configuration and returns its module list, one "name|file|version|opened|code" an entry.
std::vector<std::string> ModulesOf(std::string_view config) {
  Session session;
  std::vector<std::string> lines;
  // Turns the entries into strings inside the callback, so that nothing here depends on the
  // event's pointers after it returns.
  session.onEvent = [&](const Event& event) {
    if (event.code != HXAPI_EVENT_MODULES) return;
    const auto list = event.As<HXAPI_ModuleList>();
    // A configuration without entries must raise no event at all, so an event with an empty list
    // is a failure.
    EXPECT_GT(list.count, 0u);
    for (const HXAPI_Module& module : std::span(list.modules, list.count)) {
      // Building a string from a null pointer is undefined, so this relies on missing texts
      // arriving as empty ones. A library without attributes comes out as "|||1|0".
      lines.push_back(std::string(module.name) + "|" + module.fileName + "|" + module.version + "|" +
                      std::to_string(module.opened) + "|" + std::to_string(module.openCode));
    }
  };
  session.ApplyConfig(config);
  return lines;
}

TEST(Dispatch, ProbeIsAnsweredEvenBeforeTheKeyExchange) {
  Server server({.offerKey = false});
  Host host;
  // There is no login here, just an open connection without a key. The probe is command 1, its
  // answer command 2 with an empty payload.
  host.Open(server).Push({kHello, 1});
  EXPECT_THAT(host.TakeRequest(), IsPacket(kHello, 2, ""));
}

TEST(Dispatch, PacketsRaiseTheirEvents) {
  // The event's value is the packet's fourth member cut to 16 bits: -1 arrives as 0xFFFF and -2 as
  // 0xFFFE. Configuration command 4 is not parsed, so its broken text does no harm and
  // HXAPI_CONFIG_NO_DOCUMENT is added to the value.
  const struct {
    Packet packet;
    int32_t code;
    intptr_t value;
  } kCases[] = {
      {{kConfig, 2, ConfigDocument(), 5}, HXAPI_EVENT_CONFIG, 5},
      {{kConfig, 2}, HXAPI_EVENT_CONFIG, 0},
      {{kConfig, 4, "<not parsed", -2}, HXAPI_EVENT_CONFIG, HXAPI_CONFIG_NO_DOCUMENT + 0xFFFE},
      {{kStatus, 2, Document(), -1}, HXAPI_EVENT_STATUS, 0xFFFF},
      {{kStatus, 4}, HXAPI_EVENT_STATUS, 0},
      {{kStatus, 2, "<Any><Unknown/></Any>"}, HXAPI_EVENT_STATUS, 0},
      {{kLive, 2, "", 2}, HXAPI_EVENT_DIRECTORY_RESULT, 2},
      {{kPlayback, 2, "", 2}, HXAPI_EVENT_DIRECTORY_RESULT, 2},
      {{kLogin, 7}, HXAPI_EVENT_SECOND_REVIEWER, 0},
      {{kLogin, 7, "", 3}, HXAPI_EVENT_SECOND_REVIEWER, 3},
  };
  Session session;
  for (const auto& test : kCases) {
    session.peer().Push(test.packet);
    EXPECT_THAT(session.TakeEvents(), ElementsAre(IsEvent(test.code, test.value))) << test.packet;
  }
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(Dispatch, MeaninglessPacketsAreIgnored) {
  // An empty playback reply with 1 as its fourth member raises nothing, while the same packet with
  // 2 there is a directory result in the test above.
  const Packet kPackets[] = {{0, 0},
                             {kPtz, 1, "x"},
                             {9, 1, "x"},
                             {kAudit, 1, "x"},
                             {kLive, 9, "x"},
                             {kPlayback, 2, "", 1},
                             {0xFFFFFFFF, 0xFFFFFFFF, "x", -1}};
  Session session;
  for (const Packet& packet : kPackets) session.peer().Push(packet);
  // Has to succeed before the empty event list means anything: it shows that the connection still
  // works after the odd packets.
  EXPECT_TRUE(session.Sync());
  EXPECT_THAT(session.events, IsEmpty());
}

TEST(Documents, MalformedOneClosesTheConnectionWithoutItsEvent) {
  // The limit on attributes is 256, as the test of large documents shows, so 257 is the first
  // number refused. In the case with a bracket in a value, a scan that stopped at the first '>'
  // would count a single attribute. The last case has fewer elements than the one before, but
  // 500,000 elements with three attributes each again make 2,000,000 items.
  const std::pair<const char*, std::string> kCases[] = {
      {"not XML", Noise(200)},
      {"cut short", "<hxDVR><Memory Throttling='1'/>"},
      {"no root", R"(<?xml version="1.0"?><!-- nothing -->)"},
      {"blank", " "},
      {"zero byte", std::string(1, '\0')},
      {"too deep", Repeated("<a>", 100'000) + Repeated("</a>", 100'000)},
      {"257 attributes", Document("<a" + Attributes(257) + "/>")},
      {"50,000 attributes behind a bracket in a value", Document("<a x='>'" + Attributes(50'000) + "/>")},
      {"50,000 attributes on an end tag", Document("<a></a" + Attributes(50'000) + ">")},
      {"too many elements", "<hxDVR>" + Repeated("<a/>", 2'000'000) + "</hxDVR>"},
      {"too many elements and attributes", Document(Repeated("<a b='' c='' d=''/>", 500'000))},
  };
  Server server;
  for (const auto& [name, text] : kCases) {
    for (const uint32_t type : {kStatus, kConfig}) {
      // A new session for each document, because a refused one closes the connection; the server
      // is shared.
      Session session(server);
      EXPECT_FALSE(session.Push(type, 2, text)) << name;
      EXPECT_THAT(session.events, IsEmpty()) << name;
    }
  }
}

TEST(Documents, MalformedOneFailsTheLogin) {
  // The root element is never closed, so the login fails on a document that the server did
  // deliver.
  Server badStatus({.status = "<hxDVR>"});
  Server badConfig({.config = "<hxDVR>"});
  EXPECT_EQ(Host().LogIn(badStatus), -1);
  EXPECT_EQ(Host().LogIn(badConfig), -1);
}

TEST(Documents, LargeOnesWithinTheLimitsArriveWhole) {
  // The last filler is 3,200 elements of 1,017 bytes, 3,254,400 bytes in total and so a little
  // over 3 MiB.
  const std::pair<const char*, std::string> kCases[] = {
      {"256 attributes", "<a" + Attributes(256) + "/>"},
      {"signs in a value", "<a b='" + Repeated("=\">", 1000) + "'/>"},
      {"3 MiB", Repeated("<Filler Text='" + std::string(1000, 'x') + "'/>", 3200)},
  };
  Session session;
  for (const auto& [name, filler] : kCases) {
    // The throttling element comes after the filler, so its event proves that the document was
    // read to its end.
    session.ApplyStatus(filler + kThrottling);
    EXPECT_THAT(session.TakeEvents(), ElementsAre(IsEvent(HXAPI_EVENT_MEMORY_THROTTLING), IsEvent(HXAPI_EVENT_STATUS)))
        << name;
  }
}

TEST(Documents, StatusReportsMemoryThrottling) {
  Session session;
  session.ApplyStatus(kThrottling);
  const Event event = session.TakeEvent(HXAPI_EVENT_MEMORY_THROTTLING);
  EXPECT_EQ(event.value, 2);
  // Compares the raw bytes of the record: four zero bytes, the time in little-endian order, then
  // 48 zeros. Fields that this event does not use must therefore be zero and not left unset.
  EXPECT_EQ(event.data, Le32(0) + Le32(1'700'000'000) + std::string(48, '\0'));

  session.ApplyStatus(R"(<Memory Throttling="-1"/>)");
  // A negative level is still reported, and a missing Time reads as 0.
  EXPECT_EQ(session.TakeEvent(HXAPI_EVENT_MEMORY_THROTTLING).As<HXAPI_EventRecord>().time, 0u);

  session.ApplyStatus(R"(<Memory Time="5"/>)");
  // A level that is missing or not a number raises no event, and neither does a valid one that
  // arrives in a configuration.
  session.ApplyStatus(R"(<Memory Time="5" Throttling="high"/>)");
  session.ApplyConfig(kThrottling);
  EXPECT_THAT(session.TakeEvents(HXAPI_EVENT_MEMORY_THROTTLING), IsEmpty());
}

TEST(Modules, ListHoldsLibrariesAndThePluginsOfKnownModules) {
  // Within a module the libraries come before the plugins, so zip precedes core. A plugin takes
  // name and version from the module with its own ID, which must already have been read: ID 2
  // inside the first module is dropped, while ID 1 inside the second gives "core" and 9.1.
  // Libraries count as opened. OpenCode='5' overrides Opened='1', hence "0|5" for event.so.
  EXPECT_THAT(
      ModulesOf(R"(
    <Modules>
      <Module ID="1" Name="core" Version="9.1">
        <Plugin ID="1" Filename="core.so" Opened="1"/>
        <Plugin ID="2" Filename="not-known-yet.so" Opened="1"/>
        <Library Name="zip" Filename="zip.so" Version="1.2"/>
      </Module>
      <Module ID="abc" Name="Nameless"><Library/></Module>
      <Module ID="2" Name="EventPI" Version="3">
        <Plugin ID="2" Filename="event.so" Opened="1" OpenCode="5"/>
        <Plugin ID="1"/>
        <Plugin ID="x" Filename="bad-id.so"/>
        <Plugin Filename="no-id.so"/>
      </Module>
    </Modules>)"),
      ElementsAre("zip|zip.so|1.2|1|0", "core|core.so|9.1|1|0", "|||1|0", "EventPI|event.so|3|0|5", "core||9.1|0|0"));
}

TEST(Modules, EntriesKeepTheirTextsWhenAnIdRepeats) {
  // The second module replaces the name and version known for ID 7 after the first entry was made.
  // Both names are too long for the usual inline storage of std::string, so an entry that pointed
  // into the replaced text would show it.
  const std::string first(100, 'a');
  const std::string second(300, 'b');
  EXPECT_THAT(ModulesOf("<Modules><Module ID='7' Name='" + first + "' Version='1'><Plugin ID='7'/></Module>" +
                        "<Module ID='7' Name='" + second + "' Version='2'><Plugin ID='7'/></Module></Modules>"),
              ElementsAre(first + "||1|0|0", second + "||2|0|0"));
}

TEST(Modules, NoListComesWithoutEntriesOrFromAStatus) {
  Session session;
  session.ApplyConfig("<hxDVR/>");
  session.ApplyConfig("<Modules/>");
  // A module alone is no entry, and this plugin's ID is not that of a module in the list, so
  // nothing remains to report.
  session.ApplyConfig(R"(<Modules><Module ID="1"><Plugin ID="{EventPI}"/></Module></Modules>)");
  session.ApplyStatus(R"(<Modules><Module ID="1"><Library Name="zip"/></Module></Modules>)");
  EXPECT_THAT(session.TakeEvents(HXAPI_EVENT_MODULES), IsEmpty());
}

}  // namespace
}  // namespace hx::test
