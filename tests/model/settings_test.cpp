/*
 * Follows a settings blob through its life: exported from a session, opened with outside tools,
 * imported again and refused when it is damaged or not permitted. An export asks for the
 * configuration and delivers the blob as an event when that arrives. An import decodes the blob,
 * rewrites the document into a change that replaces the links in the mirror, and sends it. The
 * blob key comes from the environment, so the tests set or unset it with WithSettingsKey before
 * they make a Session.
 */
#include "model/settings_blobs.h"
#include "support/expat_reader.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using ::testing::Pair;

/// Links that a soft trigger fires.
const std::string kLinks = R"(<Events ID="{EventPI}">
    <Event ID="7" AssociationGUID="g-7"><SoftTriggers ID="{SoftTriggerPI}"><Input Number="1"/></SoftTriggers></Event><Event ID="3"><SoftTriggers ID="{SoftTriggerPI}"><Input Number="1"/></SoftTriggers></Event></Events>)";

// Builds a section with one link for each id, so that tests can add or remove links between two
// configurations.
std::string Links(std::initializer_list<int> ids) {
  std::string events;
  for (const int id : ids)
    events += "<Event ID='" + std::to_string(id) +
              "'><SoftTriggers ID='{SoftTriggerPI}'><Input Number='1'/></SoftTriggers></Event>";
  return R"(<Events ID="{EventPI}">)" + events + "</Events>";
}

int32_t Import(HXAPI_Handle handle, std::string_view blob) {
  return HXAPI_ImportServerSettings(handle, blob.data(), static_cast<uint32_t>(blob.size()));
}

TEST(ServerSettings, ExportedBlobOpensWithOpenSslAndImportsBack) {
  const WithSettingsKey key;
  Session session(kLinks);
  ASSERT_EQ(HXAPI_ExportServerSettings(session), 0);
  // The export sends a bare request for the configuration, and the blob is made from the answer.
  // Its event comes before the configuration event, which the import from inside the handler
  // further down relies on.
  EXPECT_THAT(session.TakeRequests(), ElementsAre(IsPacket(kConfig, 1, "")));
  const std::vector<Event> events = session.TakeEvents();
  ASSERT_THAT(events, ElementsAre(IsEvent(HXAPI_EVENT_SERVER_SETTINGS, 0), IsEvent(HXAPI_EVENT_CONFIG, 0)));
  const std::string blob = events[0].data;
  EXPECT_EQ(blob.size() % 16, 0u);
  EXPECT_EQ(OpenBlob(blob), ConfigDocument(kLinks));

  // One request, one blob.
  session.ApplyConfig(kLinks);
  EXPECT_THAT(session.TakeEvents(HXAPI_EVENT_SERVER_SETTINGS), IsEmpty());

  // The same document makes a blob of the same size that shares no block with the first.
  ASSERT_EQ(HXAPI_ExportServerSettings(session), 0);
  const std::string again = session.TakeEvent(HXAPI_EVENT_SERVER_SETTINGS).data;
  ASSERT_EQ(again.size(), blob.size());
  // CBC mixes each block with the encrypted one before it, so a leading block that differs from
  // blob to blob changes all the others too. OpenBlob drops that leading block after decryption.
  for (size_t block = 0; block < blob.size(); block += 16) EXPECT_NE(again.substr(block, 16), blob.substr(block, 16));
  EXPECT_EQ(OpenBlob(again), ConfigDocument(kLinks));
  // Clears the request of the second export, so that the next one taken is the import.
  session.TakeRequests();

  ASSERT_EQ(Import(session, blob), 0);
  // The links from the blob lose their ids, so the server makes them anew, and the ones in the
  // mirror, 3 and 7, are deleted by id. An association GUID stays with both the new link and the
  // deletion.
  EXPECT_THAT(session.TakeRequest(), IsRequest(kConfig, 3, "<hxDVR Delta='1' IsImport='1'>" + ModulesSection() + R"(
      <Events ID="{EventPI}">
        <Event AssociationGUID="g-7"><SoftTriggers ID="{SoftTriggerPI}"><Input Number="1"/></SoftTriggers></Event><Event><SoftTriggers ID="{SoftTriggerPI}"><Input Number="1"/></SoftTriggers></Event>
        <Event ID="3" Delete="1"/><Event ID="7" Delete="1" AssociationGUID="g-7"/>
      </Events>
    </hxDVR>)"));
}

TEST(ServerSettings, ImportSendsTheSettingsAsNewLinksAndNetworksOnly) {
  const WithSettingsKey key;
  Session session(Links({4}) + "<Ownerships/>");
  const std::string settings = R"(<hxDVR Delta="0" Version="2">
      <Servers><Server Name="A"><Network Rate="100"/><Description Text="hall"/><network Dns="x"/></Server><Server/>
      </Servers>
      <Events ID="5"><Event ID="1" Log="1"/></Events><Servers/><Events><Event ID="2"/></Events></hxDVR>)";
  // Servers becomes Systems, and of a server's children just its networks stay, whatever the case
  // of their name; the Description goes. The deletion of link 4 is added to the first Events
  // section and not repeated in the second.
  ASSERT_EQ(Import(session, MakeBlob(settings)), 0);
  EXPECT_THAT(session.TakeRequest(), IsRequest(kConfig, 3, R"(<hxDVR Delta="1" Version="2" IsImport="1">
      <Systems><System Name="A"><Network Rate="100"/><network Dns="x"/></System><System/></Systems>
      <Events ID="5"><Event Log="1"/><Event ID="4" Delete="1"/></Events><Systems/><Events><Event/></Events>
    </hxDVR>)"));

  // Without links of its own the document gets a section for the links of the mirror, which the client id names.
  ASSERT_EQ(HXAPI_SetOwnershipName(session, "us"), 0);
  // An import leaves the mirror as it is, so link 4 is still there to be deleted a second time.
  ASSERT_EQ(Import(session, MakeBlob("<hxDVR/>")), 0);
  EXPECT_THAT(session.TakeRequest(), IsRequest(kConfig, 3, R"(<hxDVR Delta="1" IsImport="1" ClientID="us">
                                         <Events ID="{EventPI}"><Event ID="4" Delete="1"/></Events></hxDVR>)"));
}

TEST(ServerSettings, ImportSendsTextsAsTheBlobHoldsThem) {
  const WithSettingsKey key;
  Session session;
  // A parser turns a literal CR LF in text into LF, and a line break or tab in an attribute into a
  // space. The sender must therefore write such characters as references again after decoding
  // them, or Expat would read different texts.
  ASSERT_EQ(Import(session, MakeBlob(R"(<hxDVR><Serial Name="a&#13;&#10;b&#9;c">x&#13;&#10;y&#13;z</Serial></hxDVR>)")),
            0);
  std::string error;
  const auto read = ReadWithExpat(session.TakeRequest().payload, &error);
  ASSERT_TRUE(read) << error;
  const ExpatElement* serial = read->Child("Serial");
  ASSERT_NE(serial, nullptr);
  EXPECT_EQ(*serial->Find("Name"), "a\r\nb\tc");
  EXPECT_EQ(serial->text, "x\r\ny\rz");
}

TEST(ServerSettings, ImportMakesTheNextConfigurationAFirstOneOnlyWhenItWasSent) {
  const WithSettingsKey key;
  Session session(Links({1}));
  // Applies a configuration with these links and counts the link events that it causes.
  const auto added = [&](std::initializer_list<int> ids) {
    session.ApplyConfig(Links(ids));
    return session.TakeEvents(HXAPI_EVENT_LINK_CHANGED).size();
  };
  // The noise does not decode, so nothing was sent and the next configuration is compared as
  // usual: link 2 is reported.
  ASSERT_EQ(Import(session, Noise(64)), -1);
  EXPECT_EQ(added({1, 2}), 1u);
  ASSERT_EQ(Import(session, MakeBlob("<hxDVR/>")), 0);
  // After an import that was sent, the server renumbers its links, and the next configuration is
  // taken as a new starting point: link 3 is not reported. The effect lasts for one configuration,
  // so link 4 is.
  EXPECT_EQ(added({1, 2, 3}), 0u);
  EXPECT_EQ(added({1, 2, 3, 4}), 1u);

  // The first configuration of a connection reports none either.
  ASSERT_EQ(HXAPI_Close(session), 0);
  EXPECT_EQ(Import(session, MakeBlob("<hxDVR/>")), -1);
  // The server has to hold the configuration before the login that delivers it. Link 5 is new
  // compared with the old mirror, yet it is not reported.
  session.server().SetConfig(ConfigDocument(Links({1, 2, 3, 4, 5})));
  ASSERT_EQ(session.LogIn(session.server()), 0);
  EXPECT_THAT(session.TakeEvents(HXAPI_EVENT_LINK_CHANGED), IsEmpty());
  EXPECT_EQ(added({1, 2, 3, 4, 5, 6}), 1u);
}

TEST(ServerSettings, ImportFromInsideTheSettingsEventReportsNoAdditions) {
  const WithSettingsKey key;
  Session session(Links({1, 2}));
  // Starts with a value that a working import does not return, so a handler that did not run fails
  // the check.
  int32_t imported = -7;
  session.onEvent = [&](const Event& event) {
    // This runs while the exported configuration is still being delivered. The import's effect
    // must wait for the following configuration and not be used up by the current one.
    if (event.code == HXAPI_EVENT_SERVER_SETTINGS) imported = Import(session, event.data);
  };
  ASSERT_EQ(HXAPI_ExportServerSettings(session), 0);
  ASSERT_EQ(session.TakeEvents(HXAPI_EVENT_SERVER_SETTINGS).size(), 1u);
  ASSERT_EQ(imported, 0);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(IsPacket(kConfig, 1, ""), IsPacket(kConfig, 3)));

  // The server deletes links 1 and 2 and makes them anew, as 3 and 4.
  session.ApplyConfig(Links({3, 4}));
  // Events for the removal of links 1 and 2 may still come; what must not appear is an addition.
  EXPECT_THAT(session.TakeEvents(HXAPI_EVENT_LINK_CHANGED),
              testing::Each(testing::Field(&Event::value, testing::Ne(HXAPI_CHANGE_ADDED))));
  session.ApplyConfig(Links({3, 4, 5}));
  EXPECT_THAT(session.TakeEvents(HXAPI_EVENT_LINK_CHANGED),
              ElementsAre(IsEvent(HXAPI_EVENT_LINK_CHANGED, HXAPI_CHANGE_ADDED)));
}

TEST(ServerSettings, BlobsThatDoNotDecodeFailAndSendNothing) {
  const WithSettingsKey key;
  Session session;
  const std::string blob = MakeBlob(ConfigDocument());
  SessionKey otherKey = kSettingsKey;
  // One bit of difference in the key is enough to make the blob unreadable.
  otherKey[0] ^= 1;
  // Inflated, the last one would pass the limit of 128 MiB.
  const std::string bomb = MakeBlob("<hxDVR A='" + std::string((size_t{128} << 20) + 1, 'a') + "'/>");
  // The cases fail at different stages: wrong key, last block cut off, random bytes, a length that
  // is no multiple of 16, no bytes, an empty document, a document without a root, and one that
  // inflates too far. Each is also given to the failover check beside a good blob, which must not
  // hide the bad one.
  for (const std::string& bad : {MakeBlob(ConfigDocument(), otherKey), blob.substr(0, blob.size() - 16), Noise(64),
                                 blob.substr(0, 31), std::string(), MakeBlob(""), MakeBlob("<!-- no root -->"), bomb}) {
    EXPECT_EQ(Import(session, bad), -1) << bad.size();
    EXPECT_EQ(HXAPI_CheckFailoverCompatibility(bad.data(), static_cast<uint32_t>(bad.size()), blob.data(),
                                               static_cast<uint32_t>(blob.size())),
              -1);
  }
  EXPECT_EQ(HXAPI_ImportServerSettings(session, nullptr, 64), -1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
  // A document that is just within the limit decodes.
  const std::string large = MakeBlob("<hxDVR A='" + std::string(size_t{1} << 20, 'a') + "'/>");
  EXPECT_EQ(HXAPI_CheckFailoverCompatibility(large.data(), static_cast<uint32_t>(large.size()), blob.data(),
                                             static_cast<uint32_t>(blob.size())),
            HXAPI_FAILOVER_UNSUPPORTED);
}

TEST(ServerSettings, BlobOfTheConfigurationIsAtHandWhileItIsApplied) {
  const WithSettingsKey key;
  Session session;
  const void* blob = nullptr;
  uint32_t size = 0;
  std::vector<std::pair<int32_t, int32_t>> results;
  std::string copied;
  session.onEvent = [&](const Event& event) {
    // Asked in every event, so the results show when a blob can be had: while a configuration
    // document is being applied, but not for a status or for the configuration packets pushed
    // without a document.
    const int32_t result = HXAPI_GetServerSettings(session, &blob, &size);
    results.emplace_back(event.code, result);
    if (result != 0) return;
    const void* again = nullptr;
    uint32_t againSize = 0;
    EXPECT_EQ(HXAPI_GetServerSettings(session, &again, &againSize), 0);
    // A second call in the same event returns the same pointer and size, so the document is not
    // encoded again.
    EXPECT_EQ(std::pair(again, againSize), std::pair(blob, size));
    // The refused call must leave size alone, since the next line still copies that many bytes.
    EXPECT_EQ(HXAPI_GetServerSettings(session, nullptr, &size), -1);
    copied.assign(static_cast<const char*>(blob), size);
  };
  session.ApplyConfig("<Memory Throttling='1'/>");
  session.ApplyStatus("");
  ASSERT_TRUE(session.Push(kConfig, 4));
  ASSERT_TRUE(session.Push(kConfig, 2));
  EXPECT_THAT(results, ElementsAre(Pair(HXAPI_EVENT_CONFIG, 0), Pair(HXAPI_EVENT_STATUS, -2),
                                   Pair(HXAPI_EVENT_CONFIG, -2), Pair(HXAPI_EVENT_CONFIG, -2)));
  EXPECT_EQ(OpenBlob(copied), ConfigDocument("<Memory Throttling='1'/>"));
  // After the event the blob is gone, and the call says so with its own code.
  EXPECT_EQ(HXAPI_GetServerSettings(session, &blob, &size), HXAPI_SETTINGS_NO_DOCUMENT);
}

TEST(ServerSettings, NeitherAViewerNorAHandleWithoutTheKeyGetsOrSendsABlob) {
  // MakeBlob takes its key as an argument, so it works here before the environment variable is
  // set.
  const std::string blob = MakeBlob("<hxDVR/>");
  const void* copy = nullptr;
  uint32_t size = 0;
  {
    // The key is present in this block, so what refuses the viewer is its role. The block also
    // ends the setting before the next part unsets the variable.
    const WithSettingsKey key;
    Session viewer("", HXAPI_ROLE_LIVE_ONLY);
    EXPECT_EQ(HXAPI_ExportServerSettings(viewer), -1);
    EXPECT_EQ(Import(viewer, blob), -1);
    viewer.onEvent = [&](const Event&) { EXPECT_EQ(HXAPI_GetServerSettings(viewer, &copy, &size), -1); };
    viewer.ApplyConfig("");
    EXPECT_THAT(viewer.TakeRequests(), IsEmpty());
  }
  const WithSettingsKey unset(nullptr);
  Session admin;
  EXPECT_EQ(HXAPI_ExportServerSettings(admin), -1);
  EXPECT_EQ(Import(admin, blob), -1);
  std::vector<int32_t> results;
  admin.onEvent = [&](const Event&) { results.push_back(HXAPI_GetServerSettings(admin, &copy, &size)); };
  admin.ApplyConfig("");
  // An administrator without a key gets a code of its own, which tells a missing encoding apart
  // from a missing right.
  EXPECT_THAT(results, ElementsAre(HXAPI_SETTINGS_NOT_ENCODED));
  EXPECT_THAT(admin.TakeRequests(), IsEmpty());
}

}  // namespace
}  // namespace hx::test
