/*
 * Exercises video push from both ends: a client announces its identities, reads its possible
 * targets from the server's status, pushes views, tours and display settings to them, and answers
 * what it receives. Most tests open a session on a composed configuration, call the API and
 * compare the requests it queued with expected XML. Requests stay queued until taken, so a test
 * that calls NewIdentity drains them first; otherwise the setup request would be matched in place
 * of the push. Incoming messages are injected into the session and observed in its event callback.
 * The final test joins two sessions through a relaying server, so that a push, its answer and a
 * push back travel the whole way.
 */
#include <array>
#include <cstring>

#include "support/devices.h"
#include "support/exact_buffer.h"
#include "support/matchers.h"
#include "support/video_push_relay.h"

namespace hx::test {
namespace {

using ::testing::FieldsAre;

// The shift binds tighter than the bitwise or, so the port number 4 lands in the bits above the
// low byte. Expected XML shows this id as Device ID 4 under Serial.
constexpr uint32_t kPort = kSerialModule | 4 << 8;
// Sessions opened without this section refuse identities and pushes, which the tests use as their
// unsupported case.
constexpr const char* kRemote = "<Servers><Server SupportsRemoteClient='1'/></Servers>";

/// Cameras, a microphone, groups of which two are maps, a custom layout and a tour.
std::string Sources() {
  // Each group gets one camera input. Site has no Map attribute, which makes it the plain group
  // that a pushed view leaves out.
  const auto camera = [](int input) {
    return "<Devices ID='{CameraPI}'><Device Number='1'><Video><Input Number='" + std::to_string(input) +
           "'><MapItem/></Input></Video></Device></Devices>";
  };
  // The order matters to the tests: cameras 0 to 3 and audio input 0 come first, Pair is the one
  // custom layout and has two panes, and Hall is the one view of the server, so a count of 1 means
  // that no pushed view was left behind.
  return DevicesSection(4, {.children = "<DigPTZ/>"}, {AudioSpec{}}) + "<Groups ID='{GroupsPI}'><Group Name='Site'>" +
         camera(0) + "</Group><Group Name='Plan' Map='0000000a-0000-0000-0000-000000000001'>" + camera(1) +
         "</Group><Group Name='Yard' Map='0000000b-0000-0000-0000-000000000002'>" + camera(2) + "</Group></Groups>" +
         "<Layouts><Layout Name='Pair' Rows='2' Cols='1' PanelSize='3'><Item X='0' Y='0' Width='1' Height='1'/>"
         "<Item X='1' Y='0' Width='1' Height='1'/></Layout></Layouts>"
         "<Views><View Name='Hall' Desc='Real' Layout='1'><Devices ID='{CameraPI}'><Device Number='1'><Video>"
         "<Input Number='3'/></Video></Device></Devices><Tour Name='Round' Index='1'/></View></Views>";
}

/// A user who may not push, though the server supports it.
std::string WithoutRemoteRight() {
  // Role 3 takes its rights from group g, which grants live video and nothing else. Sessions on
  // this configuration are opened with HXAPI_ROLE_CUSTOM.
  return std::string("<Users><User Username='") + kUser +
         "' Role='3'><UserGroup ID='g'/></User><UserGroup ID='g'><Privileges AllowLive='1'/></UserGroup></Users>";
}

/// A host's identity or target record with room for its texts.
struct Client {
  // The record points into this object's own buffers, and its sizes state the room in them, not
  // the length of the texts. The GUID buffer starts as zeros, which asks
  // HXAPI_UpdateVideoPushClient for a new GUID. A guidRoom of 0 passes a null pointer.
  explicit Client(const char* clientName = "", size_t guidRoom = 64, int32_t clientType = 2) {
    // At most 15 characters are copied into the zeroed array of 16, so a terminating zero remains
    // even after a longer name.
    std::strncpy(name.data(), clientName, name.size() - 1);
    guid.resize(guidRoom);
    info = {.size = sizeof info,
            .name = name.data(),
            .nameSize = static_cast<uint32_t>(name.size()),
            .guid = guid.empty() ? nullptr : guid.data(),
            .guidSize = static_cast<uint32_t>(guid.size()),
            .type = clientType};
  }
  // A copy would carry pointers into the buffers of the object it was copied from.
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Reads up to the first zero, so it must not be called on a GUID that fills its room, such as
  // "abcdefgh" in 8 bytes.
  std::string text() const { return guid.data(); }

  std::array<char, 16> name{};
  std::vector<char> guid;
  HXAPI_VideoPushClientInfo info;
};

/// Sets up an identity of this client with a new GUID, and returns the GUID.
std::string NewIdentity(Session& session, const char* name = "Desk") {
  // The default room of 64 zeros is enough for a new GUID, which needs 37 bytes with its zero. The
  // function returns a value, so a fatal assertion cannot be used here; the exception ends the
  // test instead. The setup request stays in the session's queue for the caller to take.
  Client client(name);
  if (HXAPI_UpdateVideoPushClient(session, &client.info) != 0) throw std::runtime_error("no identity");
  return client.text();
}

// The default attributes are those of a Client built with its default type and with flags and
// panels left at zero. A setup request holds one such element for each identity, in the order in
// which they were added.
std::string SetupOf(const std::string& guid, const std::string& name,
                    const std::string& rest =
                        "Type='2' "
                        "MaxPanels='0' "
                        "Flags='0'") {
  return "<Setup GUID='" + guid + "' Name='" + name + "' " + rest + "/>";
}

/// A push's header, with room for its session GUID.
struct Header {
  // An empty session text leaves the buffer all zeros, which asks a push to make the session GUID.
  // A room of 0 gives a null pointer and a size of 0.
  explicit Header(std::string from, std::string sessionText = "session 1", size_t room = 64)
      : fromGuid(std::move(from)), session(room, '\0') {
    // Copies no more than the room holds and adds no zero when the text fills it: "0123456789" in
    // a room of 4 leaves "0123" without an end, so its size has to bound the read.
    std::copy_n(sessionText.begin(), std::min(room, sessionText.size()), session.begin());
    // The pointers are taken once, here. A test that assigns another value to the recipients must
    // set toGuids again, because the string may have moved its characters.
    message = {session.empty() ? nullptr : session.data(), static_cast<uint32_t>(session.size()), to.c_str(),
               fromGuid.c_str(), 7};
  }
  // Copying is barred because the message would keep pointing at the strings and buffer of the
  // source object.
  Header(const Header&) = delete;
  Header& operator=(const Header&) = delete;

  std::string to = "wall-1 wall-2";
  std::string fromGuid;
  std::vector<char> session;
  HXAPI_VideoPushMessage message;
};

// Builds the element that a Header with default recipients and count 7 should produce. Content
// that begins with "<" becomes child elements, other content becomes further attributes, and empty
// content closes the element at once: "ViewResult='ok'" ends up inside the tag, while a View is
// wrapped by it.
std::string Message(const std::string& from, const std::string& content, const std::string& session = "session 1") {
  return "<Message ToGUIDs='wall-1 wall-2' FromGUID='" + from + "' SessionGUID='" + session + "' MessageCount='7'" +
         (content.empty()            ? "/>"
          : content.starts_with("<") ? ">" + content + "</Message>"
                                     : " " + content + "/>");
}

// Four users are listed but two count: one with an empty ClientGUID and one without the attribute
// are no targets. The fields of a target come from its attributes, and an unreadable type falls
// back to the default type.
TEST(VideoPushTargets, AreTheClientsThatEachStatusLists) {
  Session session(kRemote);
  session.ApplyStatus(R"(<Users><User ClientGUID="wall-1" ClientName="Wall" ClientType="5" ClientFlags="4294967295"
                           ClientMaxPanels="16"/><User ClientGUID=""/><User Username="x"/>
                           <User ClientGUID="wall-2" ClientType="x"/></Users>)");
  ASSERT_EQ(HXAPI_GetNumVideoPushTargets(session), 2);
  Client target;
  EXPECT_EQ(HXAPI_GetVideoPushTarget(session, 0, &target.info), 0);
  // The sizes come back as what the texts need with their zero: 5 for "Wall" and 7 for "wall-1".
  // The flags must keep all 32 bits, so 4294967295 may not be clamped to a signed value.
  EXPECT_THAT(std::tuple(std::string(target.name.data()), target.info.nameSize, target.text(), target.info.guidSize,
                         target.info.type, target.info.flags, target.info.maxPanels),
              FieldsAre("Wall", 5, "wall-1", 7, 5, 0xFFFFFFFF, 16));
  // The same record is reused, so its rooms are now the 5 and 7 bytes written by the call before.
  // That suffices here, as the empty name needs 1 byte and "wall-2" needs 7.
  EXPECT_EQ(HXAPI_GetVideoPushTarget(session, 1, &target.info), 0);
  EXPECT_THAT(std::tuple(std::string(target.name.data()), target.text(), target.info.type, target.info.flags,
                         target.info.maxPanels),
              FieldsAre("", "wall-2", HXAPI_VIDEO_PUSH_DEFAULT_TYPE, 0, 0));

  // A text is copied whole or not at all, and the result is the larger room that one needs.
  Client small;
  // One byte cannot hold "Wall", so the name stays as it was and the call returns 5, yet the GUID,
  // which has room, is still copied.
  small.info.nameSize = 1;
  EXPECT_EQ(HXAPI_GetVideoPushTarget(session, 0, &small.info), 5);
  EXPECT_THAT(std::tuple(small.name[0], small.info.nameSize, small.text()), FieldsAre('\0', 5, "wall-1"));
  // A null buffer counts as having no room. Both texts now fail, and the result is the larger
  // need, 7 rather than 5.
  small.info.guid = nullptr;
  // The failed call wrote the needed 5 here, so the small room has to be set again.
  small.info.nameSize = 1;
  EXPECT_EQ(HXAPI_GetVideoPushTarget(session, 0, &small.info), 7);
  EXPECT_EQ(HXAPI_GetVideoPushTarget(session, 2, &small.info), -1);
  EXPECT_EQ(HXAPI_GetVideoPushTarget(session, 0, nullptr), HXAPI_VIDEO_PUSH_BAD_INFO);
  // A record that states fewer bytes than the structure has is refused before anything is looked
  // up, with the same code as a null record.
  small.info.size = sizeof small.info - 1;
  EXPECT_EQ(HXAPI_GetVideoPushTarget(session, 0, &small.info), HXAPI_VIDEO_PUSH_BAD_INFO);

  // A status without a Users section says nothing about clients and keeps the list, while an empty
  // section replaces it with none.
  session.ApplyStatus("");
  EXPECT_EQ(HXAPI_GetNumVideoPushTargets(session), 2);
  session.ApplyStatus("<Users/>");
  EXPECT_EQ(HXAPI_GetNumVideoPushTargets(session), 0);

  // They belong to the connection: a close forgets them at once.
  session.ApplyStatus("<Users><User ClientGUID='wall-1'/></Users>");
  // Asserts that a target is present, or the zero after the close would prove nothing.
  ASSERT_EQ(HXAPI_GetNumVideoPushTargets(session), 1);
  ASSERT_EQ(HXAPI_Close(session), 0);
  EXPECT_EQ(HXAPI_GetNumVideoPushTargets(session), 0);
}

// A host may read the targets from inside any of these callbacks, so the new list has to be in
// place before the first event goes out. The test records the count that each event's handler
// sees.
TEST(VideoPushTargets, AreReadBeforeTheDirectoryEventsOfTheirStatus) {
  Session session(kRemote);
  std::vector<std::pair<int32_t, int32_t>> seen;
  session.onEvent = [&](const Event& event) {
    // The status event itself is skipped, since the test is about the events derived from the
    // Users section.
    if (event.code != HXAPI_EVENT_STATUS) seen.emplace_back(event.code, HXAPI_GetNumVideoPushTargets(session));
  };
  session.ApplyStatus(
      "<Users SPNStatus='1'><LDAP ID='g1' Name='Staff'/><User ClientGUID='wall-1'/>"
      "<User ClientGUID='wall-2'/></Users>");
  session.ApplyStatus("<Users SPNStatus='1'/>");
  using Seen = std::pair<int32_t, int32_t>;
  // The first status raises three events that all see two targets. The second lists no directory
  // group, so it raises two, and both already see the emptied list.
  EXPECT_THAT(seen, ElementsAre(Seen(HXAPI_EVENT_DIRECTORY_GROUPS, 2), Seen(HXAPI_EVENT_CONNECTED_CLIENTS, 2),
                                Seen(HXAPI_EVENT_SPN_STATUS, 2), Seen(HXAPI_EVENT_CONNECTED_CLIENTS, 0),
                                Seen(HXAPI_EVENT_SPN_STATUS, 0)));
}

// The same status gives a target in the first case alone. The second configuration lacks the
// server's support and the third the user's right, and both hide the listed client instead of
// failing.
TEST(VideoPushTargets, NeedTheServersSupportAndTheUsersRight) {
  const std::string users = "<Users><User ClientGUID='wall-1'/></Users>";
  for (const auto& [config, targets] : {std::pair(std::string(kRemote), 1), std::pair(std::string(), 0),
                                        std::pair(kRemote + WithoutRemoteRight(), 0)}) {
    // Only the third configuration contains a Users section, and with it the session has the
    // custom role; the others are opened as full administrator.
    Session session(config, config.find("Users") != std::string::npos ? HXAPI_ROLE_CUSTOM : HXAPI_ROLE_FULL_ADMIN);
    session.ApplyStatus(users);
    EXPECT_EQ(HXAPI_GetNumVideoPushTargets(session), targets) << config;
  }
}

// The server gets the complete set of identities each time, not a difference, so a removal shows
// as an element that is absent. Refused calls must leave the queue empty. The steps build on each
// other: the identities added early are changed and removed further down.
TEST(VideoPushClients, EachChangeSendsAllIdentities) {
  Session unsupported;
  Client refused("Desk");
  EXPECT_EQ(HXAPI_UpdateVideoPushClient(unsupported, &refused.info), HXAPI_VIDEO_PUSH_UNSUPPORTED);
  EXPECT_THAT(unsupported.TakeRequests(), IsEmpty());

  Session session(kRemote);
  // Flags need a name to belong to, so a null name with any flag set is refused.
  Client nameless("", 64);
  nameless.info.name = nullptr;
  nameless.info.flags = 1;
  EXPECT_EQ(HXAPI_UpdateVideoPushClient(session, &nameless.info), HXAPI_VIDEO_PUSH_FLAGS_WITHOUT_NAME);
  // A GUID takes 36 characters and a zero. With 16 bytes the call reports the 37 it needs and
  // leaves the buffer as zeros, so no half-written GUID can be mistaken for one of the host's.
  Client cramped("Desk", 16);
  EXPECT_EQ(HXAPI_UpdateVideoPushClient(session, &cramped.info), HXAPI_VIDEO_PUSH_GUID_NO_ROOM);
  EXPECT_EQ(cramped.info.guidSize, 37u);
  EXPECT_THAT(cramped.guid, ::testing::Each('\0'));
  EXPECT_EQ(HXAPI_UpdateVideoPushClient(session, nullptr), -1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());

  // A buffer of zeros gets a new GUID.
  Client desk("Desk", 40, 2);
  desk.info.flags = 0xFFFFFFFF;
  desk.info.maxPanels = 9;
  EXPECT_EQ(HXAPI_UpdateVideoPushClient(session, &desk.info), 0);
  // The size went in as the room of 40 and comes back as the length used, 37.
  EXPECT_EQ(desk.info.guidSize, 37u);
  const std::string guid = desk.text();
  EXPECT_EQ(guid.size(), 36u);
  EXPECT_THAT(session.TakeRequest(),
              IsRequest(kVideoPush, 1, Envelope(SetupOf(guid, "Desk", "Type='2' MaxPanels='9' Flags='4294967295'"))));

  // A GUID of the host's fills its room, with no terminating zero: only the room is read.
  Client wall("Wall", 8, 4);
  // These 8 bytes have no zero behind them, so the expected XML spells the GUID out instead of
  // calling text().
  std::memcpy(wall.guid.data(), "abcdefgh", 8);
  EXPECT_EQ(HXAPI_UpdateVideoPushClient(session, &wall.info), 0);
  EXPECT_THAT(session.TakeRequest(),
              IsRequest(kVideoPush, 1,
                        Envelope(SetupOf(guid, "Desk", "Type='2' MaxPanels='9' Flags='4294967295'") +
                                 SetupOf("abcdefgh", "Wall", "Type='4' MaxPanels='0' Flags='0'"))));

  // The same GUID changes the identity; a NULL name clears its name.
  desk.info.name = nullptr;
  // The flags are cleared along with the name, because flags without a name are refused. The
  // panels and type still stand in the record and are therefore sent again as 9 and 2.
  desk.info.flags = 0;
  EXPECT_EQ(HXAPI_UpdateVideoPushClient(session, &desk.info), 0);
  EXPECT_THAT(session.TakeRequest(),
              IsRequest(kVideoPush, 1,
                        Envelope(SetupOf(guid, "", "Type='2' MaxPanels='9' Flags='0'") +
                                 SetupOf("abcdefgh", "Wall", "Type='4' MaxPanels='0' Flags='0'"))));

  // Another client's GUID is refused; this client's own, listed as a target, is not.
  session.ApplyStatus("<Users><User ClientGUID='taken'/><User ClientGUID='abcdefgh'/></Users>");
  // A GUID counts as taken when the status lists it and this session has not registered it.
  // "abcdefgh" is listed too but belongs to this session, so updating it goes through.
  Client taken("Thief");
  std::strcpy(taken.guid.data(), "taken");
  EXPECT_EQ(HXAPI_UpdateVideoPushClient(session, &taken.info), HXAPI_VIDEO_PUSH_GUID_TAKEN);
  EXPECT_EQ(HXAPI_UpdateVideoPushClient(session, &wall.info), 0);
  // The accepted update of Wall queued another setup request, which would spoil the check for
  // refused removals below.
  session.TakeRequests();

  Client removal;
  // A removal is told apart by its type and finds the identity by GUID. It tests for a missing
  // GUID first and for ownership next, and neither refusal sends anything.
  removal.info.type = HXAPI_VIDEO_PUSH_REMOVE;
  removal.info.guid = nullptr;
  EXPECT_EQ(HXAPI_UpdateVideoPushClient(session, &removal.info), HXAPI_VIDEO_PUSH_REMOVE_WITHOUT_GUID);
  removal.info.guid = taken.guid.data();
  EXPECT_EQ(HXAPI_UpdateVideoPushClient(session, &removal.info), HXAPI_VIDEO_PUSH_NOT_OWN);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
  removal.info.guid = desk.guid.data();
  EXPECT_EQ(HXAPI_UpdateVideoPushClient(session, &removal.info), 0);
  removal.info.guid = wall.guid.data();
  // The GUID of Wall has no terminating zero, so the size must be its exact length for the removal
  // to find it.
  removal.info.guidSize = 8;
  EXPECT_EQ(HXAPI_UpdateVideoPushClient(session, &removal.info), 0);
  // After the first removal the request still lists Wall; after the last it carries an empty
  // Setup, which tells the server that no identity is left.
  EXPECT_THAT(session.TakeRequests(), ElementsAre(IsRequest(kVideoPush, 1,
                                                            Envelope(SetupOf("abcdefgh", "Wall",
                                                                             "Type='4' MaxPanels='0' "
                                                                             "Flags='0'"))),
                                                  IsRequest(kVideoPush, 1, Envelope("<Setup/>"))));

  // A buffer that holds the empty text asks for a new GUID, whatever follows its zero, and nothing past it is read
  // even when the size claims more room.
  for (const char rest : {'\0', '?'}) {
    // The buffer is smaller than the 64 bytes that the record claims below.
    ExactBuffer room(HXAPI_GUID_TEXT_SIZE);
    // With '?' behind the first zero the buffer is not all zeros, yet its text is still empty, and
    // that is what decides that a new GUID is made.
    std::memset(room + 1, rest, HXAPI_GUID_TEXT_SIZE - 1);
    room[0] = '\0';
    HXAPI_VideoPushClientInfo fresh{.size = sizeof fresh, .guid = room, .guidSize = 64, .type = 2};
    EXPECT_EQ(HXAPI_UpdateVideoPushClient(session, &fresh), 0) << rest;
    EXPECT_EQ(room.text().size(), 36u) << rest;
    // Removes the identity again, so that the second round starts without any.
    fresh.type = HXAPI_VIDEO_PUSH_REMOVE;
    EXPECT_EQ(HXAPI_UpdateVideoPushClient(session, &fresh), 0) << rest;
  }
}

// Goes through the refusals of the push calls and checks at the end that no request was queued by
// any of them. The results also fix the order of the checks, for instance that the right to push
// is tested before the sender's identity.
TEST(VideoPush, ARefusedPushSendsNothing) {
  Session session(kRemote + Sources());
  const std::string own = NewIdentity(session);
  session.TakeRequests();
  const uint32_t camera = CameraId(0);

  // Each push, with the header's room as it was given.
  const auto pushes = [&](Header* header) {
    HXAPI_VideoPushMessage* message = header ? &header->message : nullptr;
    const auto room = [&] {
      // A refusal for lack of room writes the needed 37 into the size. Without this reset the next
      // call would believe that a buffer of 20 bytes holds 37.
      if (header) header->message.sessionGuidSize = static_cast<uint32_t>(header->session.size());
      return message;
    };
    // The elements of a braced list are evaluated from left to right, so room() restores the size
    // before each call and not just before the first.
    return std::array{HXAPI_VideoPushLiveView(session, room(), &camera, 1, 0),
                      HXAPI_VideoPushLiveTour(session, room(), "Round"),
                      HXAPI_VideoPushDisplaySettings(session, room(), HXAPI_PUSH_FULL_SCREEN)};
  };
  using Results = std::array<int32_t, 3>;
  constexpr int32_t kMissing = HXAPI_PUSH_MISSING_ARGUMENT;
  EXPECT_EQ(pushes(nullptr), (Results{kMissing, kMissing, kMissing}));
  Header noTo(own);
  noTo.message.toGuids = nullptr;
  EXPECT_EQ(pushes(&noTo), (Results{kMissing, kMissing, kMissing}));
  // The sender must be an identity registered through this session; any other GUID is refused by
  // all three pushes.
  Header notOwn("someone");
  EXPECT_EQ(pushes(&notOwn), (Results{HXAPI_PUSH_NOT_OWN, HXAPI_PUSH_NOT_OWN, HXAPI_PUSH_NOT_OWN}));
  Header header(own);
  // A null list is missing when the count says 1. With a count of 0 it is accepted, as a later
  // test shows.
  EXPECT_EQ(HXAPI_VideoPushLiveView(session, &header.message, nullptr, 1, 0), kMissing);
  EXPECT_EQ(HXAPI_VideoPushLiveTour(session, &header.message, nullptr), kMissing);
  // Tour names are compared with their case, so "round" does not find Round.
  EXPECT_EQ(HXAPI_VideoPushLiveTour(session, &header.message, "round"), HXAPI_PUSH_NO_TOUR);

  // A session GUID that must be made needs its room; a NULL buffer has none.
  constexpr int32_t kNoRoom = HXAPI_PUSH_SESSION_NO_ROOM;
  // The empty text asks for a new session GUID, and 20 bytes are too few for it. The buffer must
  // stay as zeros and the size must tell the 37 bytes needed.
  Header cramped(own, "", 20);
  EXPECT_EQ(pushes(&cramped), (Results{kNoRoom, kNoRoom, kNoRoom}));
  EXPECT_EQ(cramped.message.sessionGuidSize, 37u);
  EXPECT_THAT(cramped.session, ::testing::Each('\0'));
  Header none(own, "", 0);
  EXPECT_EQ(pushes(&none), (Results{kNoRoom, kNoRoom, kNoRoom}));
  EXPECT_EQ(none.message.sessionGuidSize, 37u);
  // The buffer has room, but the tour is unknown. It stays empty, so a session GUID is written
  // only once the push is known to be valid.
  Header unknownTour(own, "", 64);
  EXPECT_EQ(HXAPI_VideoPushLiveTour(session, &unknownTour.message, "Other"), HXAPI_PUSH_NO_TOUR);
  EXPECT_THAT(unknownTour.session, ::testing::Each('\0'));

  Header reply(own);
  EXPECT_EQ(HXAPI_VideoPushAcknowledgement(session, nullptr, "ok"), kMissing);
  // An acknowledgement answers a session that exists and therefore never makes a GUID: a null
  // session is a missing argument here, where a push reports too little room.
  reply.message.sessionGuid = nullptr;
  EXPECT_EQ(HXAPI_VideoPushAcknowledgement(session, &reply.message, "ok"), kMissing);
  EXPECT_EQ(HXAPI_VideoPushAcknowledgement(session, &notOwn.message, "ok"), HXAPI_PUSH_NOT_OWN);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());

  // Without the server's support, or the user's right, no push goes; an acknowledgement does.
  Session unsupported(Sources());
  // This sender is no identity of the session, yet the result is that pushing is not allowed, so
  // the permission is checked first.
  Header anyone("someone");
  constexpr int32_t kNotAllowed = HXAPI_PUSH_NOT_ALLOWED;
  EXPECT_EQ(HXAPI_VideoPushLiveView(unsupported, &anyone.message, &camera, 1, 0), kNotAllowed);
  EXPECT_EQ(HXAPI_VideoPushLiveTour(unsupported, &anyone.message, "Round"), kNotAllowed);
  EXPECT_EQ(HXAPI_VideoPushDisplaySettings(unsupported, &anyone.message, 0), kNotAllowed);
  Session withoutRight(kRemote + WithoutRemoteRight() + Sources(), HXAPI_ROLE_CUSTOM);
  // Registering an identity works without the right to push; otherwise this helper would throw.
  const std::string theirs = NewIdentity(withoutRight);
  withoutRight.TakeRequests();
  Header answer(theirs);
  EXPECT_EQ(HXAPI_VideoPushLiveView(withoutRight, &answer.message, &camera, 1, 0), kNotAllowed);
  // An acknowledgement reports success as 1, where the pushes return 0, and goes out with subtype
  // 3 instead of their 2.
  EXPECT_EQ(HXAPI_VideoPushAcknowledgement(withoutRight, &answer.message, "ok"), 1);
  EXPECT_THAT(withoutRight.TakeRequest(), IsRequest(kVideoPush, 3, Envelope(Message(theirs, "ViewResult='ok'"))));
}

// Checks how a list of source ids becomes a View element: which sources use up a pane number,
// which are written, and how the layout is chosen. The last argument decides the layout: with 0
// the custom layout Pair is sent, with 1 the number of panes follows the sources.
TEST(VideoPush, AViewCarriesEachSourceInItsOwnPane) {
  Session session(kRemote + Sources());
  const std::string own = NewIdentity(session);
  session.TakeRequests();
  // A digital PTZ camera is sent as its real camera, input 1, with the crop rectangle added as a
  // DigPTZ child.
  const uint32_t digital = HXAPI_CreateDigitalPTZCamera(session, CameraId(1), HXAPI_DIGITAL_PTZ_CROP);
  ASSERT_NE(digital, 0u);
  const uint32_t plan = HXAPI_FindGroup(session, "Plan");
  const uint32_t yard = HXAPI_FindGroup(session, "Yard");
  const uint32_t site = HXAPI_FindGroup(session, "Site");
  ASSERT_NE(plan * yard * site, 0u);

  // An id of 0, a plain group and an unknown camera take a pane each, and the audio input none.
  const std::vector<uint32_t> sources{CameraId(0), 0,    AudioId(0),  digital, plan,
                                      yard,        site, CameraId(9), kPort,   CameraId(1)};
  Header header(own);
  EXPECT_EQ(HXAPI_VideoPushLiveView(session, &header.message, sources.data(), static_cast<uint32_t>(sources.size()), 1),
            0);
  // Ten sources without the audio input make nine panes, so Layout is 9. Camera 0 has position 0,
  // the zero id leaves 1 empty, the digital camera has 2, the maps Plan and Yard 3 and 4, Site 5,
  // the unknown camera 6, the port 7 and camera 1 has 8. Of the two maps the later one, Yard, is
  // written, but Plan still keeps its number.
  const std::string view =
      R"(<View Name="Remote View" Index="0" Description="" Layout="9"><Layout/><Devices ID="{CameraPI}">
           <Device Number="1"><Video><Input Number="0" AutoContext="0" Position="0"/></Video></Device>
           <Device Number="1"><Audio><Input Number="0"/></Audio></Device>
           <Device Number="1"><Video><Input Number="1" AutoContext="0" Position="2">
             <DigPTZ SubMode="0" Left="0" Top="0" Width="352" Height="288"/></Input></Video></Device>
           <Device Number="1"><Video><Input Number="1" AutoContext="0" Position="8"/></Video></Device></Devices>
         <Groups ID="{GroupsPI}"><Group Name="Yard" Position="4"/></Groups>
         <Serial ID="{SerialPI}"><Input><Device ID="4" Position="7"/></Input></Serial>
         </View>)";
  EXPECT_THAT(session.TakeRequest(), IsRequest(kVideoPush, 2, Envelope(Message(own, view))));

  // A custom layout is sent with the view, and an audio input leaves its pane count alone.
  const std::array<uint32_t, 2> pair{CameraId(0), AudioId(0)};
  // Pair has two panes and one camera fills the first. Layout is 2 because of the custom layout,
  // not because two sources were given.
  EXPECT_EQ(HXAPI_VideoPushLiveView(session, &header.message, pair.data(), 2, 0), 0);
  EXPECT_THAT(
      session.TakeRequest(),
      IsRequest(kVideoPush, 2, Envelope(Message(own, R"(<View Name="Remote View" Index="0" Description="" Layout="2">
                            <Layout Name="Pair" Rows="2" Cols="1" PanelSize="3"><Item X="0" Y="0" Width="1" Height="1"/>
                              <Item X="1" Y="0" Width="1" Height="1"/></Layout>
                            <Devices ID="{CameraPI}"><Device Number="1"><Video>
                              <Input Number="0" AutoContext="0" Position="0"/></Video></Device>
                            <Device Number="1"><Audio><Input Number="0"/></Audio></Device></Devices></View>)"))));

  // Each audio input leaves one pane fewer: four cameras and two audio inputs fill four panes, not six.
  const std::array<uint32_t, 6> mixed{CameraId(0), AudioId(0), CameraId(1), AudioId(0), CameraId(2), CameraId(3)};
  EXPECT_EQ(HXAPI_VideoPushLiveView(session, &header.message, mixed.data(), 6, 1), 0);
  EXPECT_EQ(AttributeAt(session.TakeRequest().payload, "Message/View", "Layout"), "4");

  // A push without sources is valid and shows an empty view. The custom layout still gives two
  // panes, and without it the count does not fall below one.
  EXPECT_EQ(HXAPI_VideoPushLiveView(session, &header.message, nullptr, 0, 0), 0);
  EXPECT_EQ(AttributeAt(session.TakeRequest().payload, "Message/View", "Layout"), "2");
  EXPECT_EQ(HXAPI_VideoPushLiveView(session, &header.message, nullptr, 0, 1), 0);
  EXPECT_EQ(AttributeAt(session.TakeRequest().payload, "Message/View", "Layout"), "1");
}

// Tours and display settings share subtype 2 with views and differ in the attributes of the
// message. An acknowledgement uses subtype 3.
TEST(VideoPush, ToursSettingsAndAcknowledgementsCarryTheHeader) {
  Session session(kRemote + Sources());
  const std::string own = NewIdentity(session);
  session.TakeRequests();

  // A session GUID buffer that holds only zeros gets a new GUID; one that holds a text is read within its room.
  Header fresh(own, "", 64);
  EXPECT_EQ(HXAPI_VideoPushLiveTour(session, &fresh.message, "Round"), 0);
  EXPECT_EQ(fresh.message.sessionGuidSize, 37u);
  // Keeps the GUID that the push wrote into the caller's buffer. It must be the one sent, and the
  // acknowledgement below reuses it to name the same session.
  const std::string made(fresh.session.data());
  EXPECT_EQ(made.size(), 36u);
  EXPECT_THAT(session.TakeRequest(), IsRequest(kVideoPush, 2, Envelope(Message(own, "ViewTour='Round'", made))));

  // The room is full after "0123" and holds no zero, so the message must carry exactly these four
  // characters.
  Header full(own, "0123456789", 4);
  EXPECT_EQ(HXAPI_VideoPushDisplaySettings(session, &full.message, HXAPI_PUSH_FULL_SCREEN | HXAPI_PUSH_HIDE_NAV_PANEL),
            0);
  EXPECT_THAT(
      session.TakeRequest(),
      IsRequest(kVideoPush, 2, Envelope(Message(own, "FullScreen='1' HideToolbar='0' HideNavPanel='1'", "0123"))));

  Header reply(own, made);
  // A null result text is sent as an empty ViewResult, not left out.
  EXPECT_EQ(HXAPI_VideoPushAcknowledgement(session, &reply.message, nullptr), 1);
  EXPECT_THAT(session.TakeRequest(), IsRequest(kVideoPush, 3, Envelope(Message(own, "ViewResult=''", made))));
}

/// What a host saw of HXAPI_EVENT_VIDEO_PUSH inside its callback.
struct Seen {
  // Stays -1 until an event is stored, which lets a test poll for the arrival. The texts are
  // copies, so they remain readable after the callback has returned.
  intptr_t value = -1;
  std::optional<std::string> text;
  uint32_t flags = 0;
  std::string session, to, from;
  uint32_t sessionSize = 0, count = 0;
};

// Injects one message and returns what the handler saw. A value still at -1 means that no push
// event was raised during the call.
Seen Receive(Session& session, uint32_t subtype, const std::string& payload) {
  Seen seen;
  session.onEvent = [&](const Event& event) {
    if (event.code != HXAPI_EVENT_VIDEO_PUSH) return;
    const auto pushed = event.As<HXAPI_VideoPushEvent>();
    // The session, recipient and sender texts go straight into strings and so must not be null,
    // while the event's own text may be null and is kept apart from an empty one.
    seen = {event.value,
            pushed.text ? std::optional<std::string>(pushed.text) : std::nullopt,
            pushed.displayFlags,
            pushed.message->sessionGuid,
            pushed.message->toGuids,
            pushed.message->fromGuid,
            pushed.message->sessionGuidSize,
            pushed.message->messageCount};
  };
  EXPECT_TRUE(session.Push(kVideoPush, subtype, Document(payload)));
  // The handler refers to a local variable of this function, so it has to be removed before
  // returning.
  session.onEvent = nullptr;
  return seen;
}

// Checks how subtype and attributes decide the kind of event. With subtype 2 a tour wins over
// display settings, and a message with neither is still reported, as another kind.
TEST(VideoPush, EveryIncomingMessageIsReported) {
  Session session(kRemote + Sources());
  // In the second case FullScreen and HideNavPanel are on, giving flags of 5; any number but zero,
  // such as 7, switches a setting on. In the third nothing is on, so it does not count as display
  // settings. The text is null for an acknowledgement without ViewResult and for the unknown
  // subtype 9, but empty where subtype 2 names no tour.
  const struct {
    uint32_t subtype;
    std::string content;
    intptr_t value;
    std::optional<std::string> text;
    uint32_t flags;
  } cases[] = {
      {2, "ViewTour='Round' FullScreen='1'", HXAPI_PUSHED_TOUR, "Round", 0},
      {2, "FullScreen='1' HideToolbar='0' HideNavPanel='7'", HXAPI_PUSHED_DISPLAY_SETTINGS, "", 5},
      {2, "FullScreen='0' HideToolbar='x'", HXAPI_PUSHED_OTHER, "", 0},
      {3, "ViewResult='shown'", HXAPI_PUSHED_ACKNOWLEDGEMENT, "shown", 0},
      {3, "", HXAPI_PUSHED_ACKNOWLEDGEMENT, std::nullopt, 0},
      {9, "ViewTour='Round'", HXAPI_PUSHED_OTHER, std::nullopt, 0},
  };
  for (const auto& [subtype, content, value, text, flags] : cases) {
    const Seen seen = Receive(session, subtype, Message("desk", content));
    EXPECT_THAT(std::tuple(seen.value, seen.text, seen.flags), FieldsAre(value, text, flags)) << content;
    // The header reaches the host whatever the kind. The session size counts the terminating zero,
    // so "session 1" gives 10.
    EXPECT_THAT(std::tuple(seen.session, seen.sessionSize, seen.to, seen.from, seen.count),
                FieldsAre("session 1", 10, "wall-1 wall-2", "desk", 7));
  }
  // Missing attributes arrive as empty texts with a size of 1, not as null pointers, and an
  // unreadable count becomes 0.
  const Seen bare = Receive(session, 3, "<Message MessageCount='x'/>");
  EXPECT_THAT(std::tuple(bare.session, bare.sessionSize, bare.to, bare.from, bare.count), FieldsAre("", 1, "", "", 0));

  // What is no document with a message ends the connection.
  EXPECT_FALSE(session.Push(kVideoPush, 2, "<hxDVR><View/></hxDVR>"));
  // The refused document ended the first session's connection, so the next one needs a session of
  // its own.
  Session other(kRemote);
  EXPECT_FALSE(other.Push(kVideoPush, 3, "not a document"));
}

// While its event runs, a pushed view answers the ordinary view getters under its session GUID.
// Afterwards the server's own views must be exactly as before.
TEST(VideoPush, APushedViewIsReadableOnlyDuringItsEventAndHidesNoView) {
  Session session(kRemote + Sources());
  const std::string view =
      "<View Name='Remote View' Layout='4'><Devices ID='{CameraPI}'><Device Number='1'><Video>"
      "<Input Number='2' Position='1'/></Video></Device></Devices></View>";
  // One entry for each push, taken inside the callback: the number of views, the camera in pane 1,
  // the layout and the description.
  std::vector<std::tuple<int32_t, uint32_t, int32_t, std::string>> during;
  session.onEvent = [&](const Event& event) {
    if (event.code != HXAPI_EVENT_VIDEO_PUSH) return;
    const char* name = event.As<HXAPI_VideoPushEvent>().text;
    char description[8] = "";
    HXAPI_GetViewDescription(session, name, description, sizeof description);
    during.emplace_back(HXAPI_GetNumViews(session), HXAPI_GetCameraInView(session, name, 1),
                        HXAPI_GetViewLayout(session, name), description);
  };
  // Its session GUID names it, even when a view of the server has that name.
  ASSERT_TRUE(session.Push(kVideoPush, 2, Document(Message("desk", view, "Hall"))));
  ASSERT_TRUE(session.Push(kVideoPush, 2, Document(Message("desk", view, "s-2"))));
  // The session "Hall" covers the server's view of that name, so the count stays 1 and the
  // description is the pushed, empty one. The session "s-2" is a new name and raises the count to
  // 2.
  EXPECT_THAT(during, ElementsAre(FieldsAre(1, CameraId(2), 4, ""), FieldsAre(2, CameraId(2), 4, "")));
  EXPECT_EQ(session.TakeEvents(HXAPI_EVENT_VIDEO_PUSH).size(), 2u);

  EXPECT_EQ(HXAPI_GetNumViews(session), 1);
  char description[8] = "";
  // Hall shows its own description and layout again, and "s-2" is no longer found.
  EXPECT_EQ(HXAPI_GetViewDescription(session, "Hall", description, sizeof description), 0);
  EXPECT_STREQ(description, "Real");
  EXPECT_EQ(HXAPI_GetViewLayout(session, "Hall"), 1);
  EXPECT_EQ(HXAPI_GetViewLayout(session, "s-2"), -1);
}

// Follows one push from the desk to the wall, the answer back under the same session GUID, and
// then a tour in the other direction.
TEST(VideoPush, TwoHandlesPushViewsToEachOtherThroughTheServer) {
  Server server({.config = ConfigDocument(kRemote + Sources())});
  RelayVideoPush(server);
  Session desk(server);
  Session wall(server);
  const std::string deskGuid = NewIdentity(desk, "Desk");
  desk.Sync();
  const std::string wallGuid = NewIdentity(wall, "Wall");
  wall.Sync();
  // The desk synchronises again after the wall has registered, since its list has to include the
  // wall before the count is asserted.
  desk.Sync();

  // Each sees both, and knows which is itself.
  ASSERT_EQ(HXAPI_GetNumVideoPushTargets(desk), 2);
  std::map<std::string, std::string> targets;
  for (uint32_t i = 0; i < 2; ++i) {
    // A new record for each target, because the sizes in it are overwritten with the lengths of
    // the texts read.
    Client target;
    ASSERT_EQ(HXAPI_GetVideoPushTarget(desk, i, &target.info), 0);
    // Keyed by GUID, so the comparison does not depend on the order in which the server lists the
    // clients.
    targets[target.text()] = target.name.data();
  }
  EXPECT_EQ(targets, (std::map<std::string, std::string>{{deskGuid, "Desk"}, {wallGuid, "Wall"}}));

  // The wall shows what the desk pushes, the port's text in a pane of its own, and says so.
  std::vector<std::pair<uint32_t, uint32_t>> shown;
  wall.onEvent = [&](const Event& event) {
    if (event.code != HXAPI_EVENT_VIDEO_PUSH || event.value != HXAPI_PUSHED_VIEW) return;
    const auto pushed = event.As<HXAPI_VideoPushEvent>();
    for (uint32_t pane = 0; pane < 4; ++pane) {
      // The call may replace the kind with that of the pane's real content, so it is set anew for
      // each pane.
      int32_t serial = HXAPI_VIEW_ITEM_SERIAL_PORT;
      shown.emplace_back(HXAPI_GetCameraInView(wall, pushed.text, pane),
                         HXAPI_GetViewItem(wall, pushed.text, pane, &serial));
    }
    // The answer borrows the session text from the event and must therefore be sent inside the
    // callback, while the message is still valid. Its count is one more than the 7 received.
    HXAPI_VideoPushMessage reply{pushed.message->sessionGuid, pushed.message->sessionGuidSize, deskGuid.c_str(),
                                 wallGuid.c_str(), pushed.message->messageCount + 1};
    EXPECT_EQ(HXAPI_VideoPushAcknowledgement(wall, &reply, "shown"), 1);
  };
  Header header(deskGuid, "", 64);
  header.to = wallGuid;
  // The recipients were replaced after construction, so the message has to point at the new text.
  header.message.toGuids = header.to.c_str();
  const std::array<uint32_t, 3> sources{CameraId(3), kPort, CameraId(1)};
  ASSERT_EQ(HXAPI_VideoPushLiveView(desk, &header.message, sources.data(), 3, 1), 0);
  desk.Sync();
  ASSERT_TRUE(wall.PollUntil([&] { return !shown.empty(); }));
  using Pane = std::pair<uint32_t, uint32_t>;
  // Each pair is the camera and the port of one pane. Three sources fill panes 0 to 2, with the
  // port standing alone in pane 1, and pane 3 stays empty.
  EXPECT_THAT(shown, ElementsAre(Pane(CameraId(3), 0), Pane(0, kPort), Pane(CameraId(1), 0), Pane(0, 0)));
  EXPECT_EQ(HXAPI_GetNumViews(wall), 1);

  Seen answer;
  // This handler also serves the tour below: each push event overwrites the whole record, so the
  // polls wait for a particular value.
  desk.onEvent = [&](const Event& event) {
    if (event.code != HXAPI_EVENT_VIDEO_PUSH) return;
    const auto pushed = event.As<HXAPI_VideoPushEvent>();
    answer = {event.value, pushed.text ? std::optional<std::string>(pushed.text) : std::nullopt,
              0,           pushed.message->sessionGuid,
              "",          pushed.message->fromGuid,
              0,           pushed.message->messageCount};
  };
  // The wall queued its answer from within its callback; synchronising it comes before the desk
  // waits for the arrival.
  wall.Sync();
  ASSERT_TRUE(desk.PollUntil([&] { return answer.value != -1; }));
  EXPECT_EQ(answer.value, HXAPI_PUSHED_ACKNOWLEDGEMENT);
  EXPECT_EQ(answer.text, "shown");
  // The GUID that the push wrote into the desk's buffer comes back with the answer, which is how a
  // sender matches the two.
  EXPECT_EQ(answer.session, std::string(header.session.data()));
  EXPECT_EQ(answer.from, wallGuid);
  EXPECT_EQ(answer.count, 8u);

  // And the wall steers the desk to a tour.
  Header back(wallGuid, "tour 1");
  back.to = deskGuid;
  back.message.toGuids = back.to.c_str();
  ASSERT_EQ(HXAPI_VideoPushLiveTour(wall, &back.message, "Round"), 0);
  wall.Sync();
  // The record still holds the acknowledgement, so the wait is for the tour's value and not merely
  // for something other than -1.
  ASSERT_TRUE(desk.PollUntil([&] { return answer.value == HXAPI_PUSHED_TOUR; }));
  EXPECT_THAT(std::tuple(answer.value, answer.text, answer.session), FieldsAre(HXAPI_PUSHED_TOUR, "Round", "tour 1"));
}

}  // namespace
}  // namespace hx::test
