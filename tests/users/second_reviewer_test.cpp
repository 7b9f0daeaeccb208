/*
 * Checks how the library handles a second reviewer whom the server can demand before live video,
 * search or export. Each test logs a session in to a scripted server, feeds it settings, and
 * compares results, events and sent requests. Authentication takes two steps: the call returns 0
 * once the request is sent, and the verdict follows in an event, after which the info structure
 * and the gated calls must agree with it. That state belongs to one connection, so the order of
 * authenticating, applying settings and closing matters.
 */
#include "support/devices.h"
#include "support/environment.h"
#include "support/matchers.h"
#include "support/recordings.h"

namespace hx::test {
namespace {

// Live and export need the reviewer here, while search does not, so a mix-up of the flags shows.
constexpr const char* kReviewed = "<Users><SecondReviewer Enabled='1' Live='1' Search='0' Export='1'/></Users>";

// The order matters to the caller: supported, enabled, live, search, export, authenticated.
std::vector<int> Flags(const HXAPI_SecondReviewerInfo& info) {
  return {info.supported, info.enabled, info.live, info.search, info.exportVideo, info.authenticated};
}

TEST(SecondReviewer, SettingsAreReadAndSent) {
  Session session(kReviewed, HXAPI_ROLE_POWER_USER);
  // The passwords are filled in beforehand to show that reading the settings leaves them as they
  // are.
  HXAPI_SecondReviewerInfo info{.size = sizeof info, .password1 = "kept", .password2 = "kept"};
  ASSERT_EQ(HXAPI_GetSecondReviewerInfo(session, &info), 0);
  EXPECT_THAT(Flags(info), ElementsAre(1, 1, 1, 0, 1, 0));
  EXPECT_EQ(std::string(info.password1) + info.password2, "keptkept");
  // A size that is 4 too large makes the read fail. The same structure, still with that size, is
  // then accepted for sending.
  info.size += 4;
  EXPECT_EQ(HXAPI_GetSecondReviewerInfo(session, &info), -1);
  EXPECT_EQ(HXAPI_GetSecondReviewerInfo(session, nullptr), -1);

  EXPECT_EQ(HXAPI_SetSecondReviewerInfo(session, &info), 0);
  // A live value of 2 goes out as '1'. With the second password missing, neither password is
  // written.
  info = {.size = sizeof info, .enabled = 0, .live = 2, .search = 1, .password1 = "one"};
  EXPECT_EQ(HXAPI_SetSecondReviewerInfo(session, &info), 0) << "one password is none";
  EXPECT_EQ(HXAPI_SetSecondReviewerInfo(session, nullptr), -1);
  // Three calls leave two requests, as the null structure sends nothing.
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsConfigChange("<Users><SecondReviewer Enabled='1' Password1='kept' Password2='kept' "
                                         "Live='1' Search='0' Export='1'/></Users>"),
                          IsConfigChange("<Users><SecondReviewer Enabled='0' Live='1' Search='1' Export='0'/>"
                                         "</Users>")));

  session.ApplyConfig("<Users/>");
  ASSERT_EQ(HXAPI_GetSecondReviewerInfo(session, &info), 0);
  EXPECT_EQ(std::tuple(info.supported, info.enabled, info.authenticated), std::tuple(0, 0, 0))
      << "what the server no longer has is off";
}

TEST(SecondReviewer, ThePasswordsAreJudgedByTheServer) {
  Session session(kReviewed);
  // The scripted server looks at the second password alone and answers with status 0 for "two" and
  // 5 for anything else, a missing attribute included.
  session.server().On(kLogin, 6, [](Peer& peer, const Packet& request) {
    const bool right = AttributeAt(request.payload, "Users/SecondReviewer", "Password2") == "two";
    peer.Push({kLogin, 7, "", static_cast<int16_t>(right ? 0 : 5)});
  });
  HXAPI_SecondReviewerInfo info{.size = sizeof info};
  // The order matters: the refusal of "three" comes after an acceptance, so it also shows that a
  // failed attempt takes the earlier acceptance back.
  for (const auto& [second, verdict] : {std::pair("two", 0), {"three", 5}, {nullptr, 5}}) {
    ASSERT_EQ(HXAPI_SecondReviewerAuthenticate(session, "one", second), 0);
    EXPECT_EQ(session.TakeEvent(HXAPI_EVENT_SECOND_REVIEWER).value, verdict);
    ASSERT_EQ(HXAPI_GetSecondReviewerInfo(session, &info), 0);
    EXPECT_EQ(info.authenticated, verdict == 0);
  }
  // The null second password drops the first one as well, leaving an element without attributes.
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsRequest(kLogin, 6,
                                    Envelope("<Users><SecondReviewer Password1='one' Password2='two'/>"
                                             "</Users>")),
                          IsRequest(kLogin, 6,
                                    Envelope("<Users><SecondReviewer Password1='one' Password2='three'/>"
                                             "</Users>")),
                          IsRequest(kLogin, 6, Envelope("<Users><SecondReviewer/></Users>"))));

  // The loop ended with a refusal, so a reviewer has to be accepted again before there is one to
  // forget.
  ASSERT_EQ(HXAPI_SecondReviewerAuthenticate(session, "one", "two"), 0);
  EXPECT_EQ(session.TakeEvent(HXAPI_EVENT_SECOND_REVIEWER).value, 0);
  session.ApplyConfig("<Users/>");
  ASSERT_EQ(HXAPI_GetSecondReviewerInfo(session, &info), 0);
  EXPECT_EQ(info.authenticated, 0) << "a server without second reviewers forgets the last";
}

TEST(SecondReviewer, OneThatIsAcceptedOpensWhatTheServerGatedForTheConnection) {
  const std::string config =
      "<Users><SecondReviewer Enabled='1' Live='1' Search='1' Export='1'/></Users>" + DevicesSection(1);
  Session session(config);
  Server other({.config = ConfigDocument(config)});
  // Both servers accept whatever passwords they get and hold the same recording, so a difference
  // after the change of server comes from the connection alone.
  for (Server* server : {&session.server(), &other}) {
    server->On(kLogin, 6, [](Peer& peer, const Packet&) { peer.Push({kLogin, 7}); });
    ServeRecordings(*server, {{.source = CameraId(0), .streamId = 7, .frames = {{.seconds = kClipStart}}}});
  }
  const TempFolder folder;
  // True means that live or search was refused, so closed gates give (true, true,
  // HXAPI_EXPORT_NEEDS_REVIEWER) and open ones (false, false, 0). Each export is ended at once so
  // that the next call can start its own.
  const auto gates = [&] {
    const bool live = HXAPI_StreamCamera(session, CameraId(0)) != 0;
    const bool search = FetchRecordings(session, {CameraId(0)}) < 0;
    const int32_t exported = HXAPI_Export(session, (folder / "clip.mov").c_str(), HXAPI_EXPORT_MOVIE);
    HXAPI_EndExport(session);
    return std::tuple(live, search, exported);
  };
  HXAPI_SecondReviewerInfo info{.size = sizeof info};
  const auto authenticated = [&] {
    EXPECT_EQ(HXAPI_GetSecondReviewerInfo(session, &info), 0);
    return info.authenticated;
  };

  EXPECT_EQ(gates(), std::tuple(true, true, HXAPI_EXPORT_NEEDS_REVIEWER));
  ASSERT_EQ(HXAPI_SecondReviewerAuthenticate(session, "one", "two"), 0);
  EXPECT_EQ(session.TakeEvent(HXAPI_EVENT_SECOND_REVIEWER).value, 0);
  EXPECT_EQ(authenticated(), 1);
  EXPECT_EQ(gates(), std::tuple(false, false, 0));
  session.ApplyConfig(config);
  EXPECT_EQ(gates(), std::tuple(false, false, 0)) << "the same settings again keep the reviewer";

  // The reviewer was accepted by one server for one connection.
  HXAPI_Close(session);
  EXPECT_EQ(authenticated(), 0);
  // The same session goes to a server with equal settings, which still has to accept the reviewer
  // itself.
  ASSERT_EQ(session.LogIn(other), 0);
  EXPECT_EQ(authenticated(), 0);
  EXPECT_EQ(gates(), std::tuple(true, true, HXAPI_EXPORT_NEEDS_REVIEWER));
  ASSERT_EQ(HXAPI_SecondReviewerAuthenticate(session, "one", "two"), 0);
  EXPECT_EQ(session.TakeEvent(HXAPI_EVENT_SECOND_REVIEWER).value, 0);
  EXPECT_EQ(gates(), std::tuple(false, false, 0));
}

TEST(SecondReviewer, TheAcceptanceOpensLiveFromItsOwnEventAndADroppedReviewerGoes) {
  const std::string reviewed = std::string(kReviewed) + DevicesSection(1);
  Session session(reviewed);
  session.server().On(kLogin, 6, [](Peer& peer, const Packet&) { peer.Push({kLogin, 7}); });
  // Starts empty, and an empty optional is unequal to 0, so the check below fails if the event
  // never reached the handler.
  std::optional<int32_t> streamed;
  // Streaming from inside the handler requires the gate to be open before the event is delivered.
  session.onEvent = [&](const Event& event) {
    if (event.code == HXAPI_EVENT_SECOND_REVIEWER) streamed = HXAPI_StreamCamera(session, CameraId(0));
  };
  ASSERT_EQ(HXAPI_StreamCamera(session, CameraId(0)), -1);
  ASSERT_EQ(HXAPI_SecondReviewerAuthenticate(session, "one", "two"), 0);
  session.TakeEvent(HXAPI_EVENT_SECOND_REVIEWER);
  EXPECT_EQ(streamed, 0);
  // The handler refers to a local that is destroyed before the session, so it must not stay
  // installed.
  session.onEvent = nullptr;

  // Settings without a reviewer forget it, so settings that want one again close the gate.
  session.ApplyConfig("<Users/>" + DevicesSection(1));
  EXPECT_EQ(HXAPI_StreamCamera(session, CameraId(0)), 0);
  session.ApplyConfig(reviewed);
  EXPECT_EQ(HXAPI_StreamCamera(session, CameraId(0)), -1);
}

}  // namespace
}  // namespace hx::test
