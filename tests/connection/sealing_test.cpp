#include <poll.h>
#include <sys/socket.h>

#include "support/devices.h"
#include "support/environment.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

constexpr uint8_t kKey[HXAPI_BINARY_KEY_SIZE] = {1, 2, 3};
constexpr size_t kMiB = 1 << 20;
constexpr uint32_t kIgnoredType = 99;

std::string AsSealed(uint32_t type, uint32_t subtype, std::string_view body) {
  return RawHeader{.type = type, .subtype = subtype, .compressed = true, .encrypted = true}.With(body);
}

std::string AsCompressed(uint32_t type, uint32_t subtype, std::string_view body) {
  return RawHeader{.type = type, .subtype = subtype, .compressed = true}.With(body);
}

/// A frame header that claims an extension.
std::string FrameHeader(uint32_t extensionLength) { return Noise(12) + Le32(extensionLength) + std::string(16, '\0'); }

std::string Offer(uint64_t generator, uint64_t modulus, uint64_t value) {
  return Le64(generator) + Le64(modulus) + Le64(value);
}

/// A login by the plain document, after which the keys come from the first key exchange alone.
ServerOptions WithoutPasswordExchange() { return {.passwordExchange = false}; }

struct BadPacket {
  const char* name;
  std::string (*make)(const SessionKey& key);
};

void PrintTo(const BadPacket& packet, std::ostream* out) { *out << packet.name; }

// clang-format off
const BadPacket kBadPackets[] = {
    {"LengthZero", [](auto&) { return RawHeader{.length = 0}.Encode(); }},
    {"LengthBelowHeader", [](auto&) { return RawHeader{.length = 31}.Encode(); }},
    {"LengthAboveMaximum", [](auto&) { return RawHeader{.length = kMaxPacketSize + 1}.Encode(); }},
    {"LengthNegative", [](auto&) { return RawHeader{.length = 0x80000000}.Encode(); }},
    {"LengthThatWraps", [](auto&) { return RawHeader{.length = 0xFFFFFFFD}.Encode(); }},
    {"SealedButEmpty", [](auto&) { return AsSealed(kIgnoredType, 1, ""); }},
    {"SealedBelowOneBlock", [](auto&) { return AsSealed(kIgnoredType, 1, Noise(15)); }},
    {"SealedRandomBlockOnly", [](auto& key) { return AsSealed(kIgnoredType, 1, Encrypt("", key)); }},
    {"SealedPartialBlock", [](auto& key) { return AsSealed(kIgnoredType, 1, Encrypt(Compress("a"), key) + "x"); }},
    {"SealedAbove2MiB", [](auto& key) { return EncodeSealed({kIgnoredType, 1, Noise(2 * kMiB)}, key); }},
    {"SealedWithOldKey", [](auto&) { return EncodeSealed({kIgnoredType, 1, Noise(100)}, {}); }},
    {"EncryptedNotCompressed", [](auto& key) {
       return RawHeader{.type = kIgnoredType, .encrypted = true}.With(Encrypt(Compress("a"), key)); }},
    {"CompressedWithoutLeadingBlock", [](auto&) { return AsCompressed(kIgnoredType, 1, Compress("a")); }},
    {"NotZlib", [](auto& key) { return AsSealed(kIgnoredType, 1, Encrypt("plain text", key)); }},
    {"ZlibCutShort", [](auto& key) {
       return AsSealed(kIgnoredType, 1, Encrypt(Compress(Noise(500)).substr(0, 320), key)); }},
    {"ZlibWrongChecksum", [](auto& key) {
       std::string stream = Compress("some text");
       stream.back() ^= 1;
       return AsSealed(kIgnoredType, 1, Encrypt(stream, key)); }},
    {"InflatesToNothing", [](auto& key) { return AsSealed(kIgnoredType, 1, Encrypt(Compress(""), key)); }},
    {"InflatesAbove128MiB", [](auto& key) {
       return EncodeSealed({kIgnoredType, 1, std::string(128 * kMiB + 1, '\0')}, key); }},
    {"FrameEmpty", [](auto&) { return EncodePlain({kLive, 3}); }},
    {"FrameBelowHeader", [](auto&) { return EncodePlain({kPlayback, 3, std::string(31, '\0')}); }},
    {"FrameExtensionTooLong", [](auto&) { return EncodePlain({kLive, 3, FrameHeader(5) + "four"}); }},
    {"FrameExtensionWraps", [](auto& key) {
       return AsSealed(kLive, 3, FrameHeader(0xFFFFFFE0) + Encrypt(Compress("a"), key)); }},
    {"FrameCompressedWithoutLeadingBlock", [](auto&) { return AsCompressed(kLive, 3, FrameHeader(0) + "short"); }},
    {"KeyOfferTooShort", [](auto&) { return EncodePlain({kKeyExchange, 1, Offer(5, 23, 8).substr(0, 23)}); }},
    {"KeyOfferModulusZero", [](auto&) { return EncodePlain({kKeyExchange, 1, Offer(2, 0, 1)}); }},
    {"KeyOfferModulusFour", [](auto&) { return EncodePlain({kKeyExchange, 1, Offer(2, 4, 1)}); }},
    {"KeyOfferWithStatus", [](auto&) { return EncodePlain({kKeyExchange, 1, Offer(5, 23, 8), -1}); }},
    {"UnknownKeyPacketWithStatus", [](auto&) { return EncodePlain({kKeyExchange, 9, "", 1}); }},
};
// clang-format on

class HostilePacket : public testing::TestWithParam<BadPacket> {};

TEST_P(HostilePacket, ClosesThatConnectionAndNothingElse) {
  // Without the password exchange, so that each packet is refused for the fault that it shows.
  Session session(WithoutPasswordExchange());
  Session bystander(session.server());
  EXPECT_FALSE(session.PushRaw(GetParam().make(session.peer().key()) + EncodePlain({kStatus, 2})));
  EXPECT_THAT(session.events, IsEmpty());
  EXPECT_TRUE(bystander.Sync());
  EXPECT_EQ(session.LogIn(session.server()), 0);
}

INSTANTIATE_TEST_SUITE_P(, HostilePacket, testing::ValuesIn(kBadPackets), [](auto& test) { return test.param.name; });

TEST(Sealing, RandomPacketsNeverHarmTheHandle) {
  Session session;
  for (uint32_t seed = 0; seed < 600; ++seed) {
    if (!session.isOpen()) {
      ASSERT_EQ(session.LogIn(session.server()), 0) << seed;
    }
    // Type 7 is left out: a client that takes a random key offer no longer shares a key with this server.
    const uint32_t type = seed % 13 == kKeyExchange ? kIgnoredType : seed % 13;
    session.Push(type, seed / 13 % 8, Noise(seed * 7 % 90, seed), static_cast<int16_t>(seed % 5 == 0 ? -3 : 0));
  }
  EXPECT_EQ(session.LogIn(session.server()), 0);
}

TEST(Sealing, OddButValidPacketsKeepTheConnection) {
  Session session(WithoutPasswordExchange());
  const MediaFrame frame{.streamId = 77, .extension = "odd length", .data = Noise(5000)};
  EXPECT_TRUE(session.Push(kLive, 3, frame.Encode()));
  EXPECT_TRUE(session.Push(kPlayback, 3, MediaFrame{.streamId = 77, .data = std::string(3 * kMiB, 'f')}.Encode()));
  EXPECT_TRUE(session.Push(kLive, 3, MediaFrame{.streamId = 77}.Encode()));
  EXPECT_TRUE(session.PushRaw(EncodePlain({kLive, 3, frame.Encode()})));
  EXPECT_TRUE(session.Push(kKeyExchange, 9, "unknown"));
  EXPECT_TRUE(session.Push(kIgnoredType, 1, Noise(2 * kMiB - 1000)));
  EXPECT_TRUE(session.Push(kIgnoredType, 1, std::string(128 * kMiB, '\0')));
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(Sealing, PayloadsBeyondTwoMebibytesArriveWhole) {
  Session session;
  const std::string data = Repeated(Noise(1000), 3 * kMiB / 1000);
  for (const uint32_t type : {kLive, kPlayback}) {
    const MediaFrame frame{.frameType = MediaFrame::kNoPicture, .extension = "x", .data = data};
    ASSERT_TRUE(session.Push(type, 3, frame.Encode()));
    ASSERT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_DATA_FRAME)));
    EXPECT_TRUE(session.TakeEvents()[0].data == data) << type;
  }
}

TEST(Sealing, CompressedPacketNeedNotBeEncryptedWithoutAPasswordExchange) {
  Session session(WithoutPasswordExchange());
  ASSERT_TRUE(session.PushRaw(AsCompressed(kBinaryData, 4, Noise(16) + Compress(ToPayload(kKey) + "open text"))));
  EXPECT_EQ(session.events.at(0).data, "open text");
}

TEST(Sealing, RequestsOfEveryPaddingLengthReachTheServer) {
  Session session;
  for (uint32_t size = 1; size <= 33; ++size) {
    const std::string data = Noise(size);
    ASSERT_EQ(HXAPI_PutBinaryData(session, kKey, data.data(), size), 0);
    EXPECT_THAT(session.TakeRequest(), IsPacket(kBinaryData, 1, ToPayload(kKey) + data));
  }
}

TEST(Sealing, EqualRequestsShareNoCipherBlock) {
  const OwnedFd listener = ListenOn(0);
  Host host;
  ASSERT_EQ(HXAPI_SetSocket(host, ConnectTo(LocalPort(listener.get())).Release()), 0);
  pollfd waiting{listener.get(), POLLIN, 0};
  ASSERT_EQ(poll(&waiting, 1, 30'000), 1);
  const OwnedFd wire(accept(listener.get(), nullptr, nullptr));
  const KeyOffer offer;
  const std::string offerBytes = EncodePlain({kKeyExchange, 1, offer.payload()});
  ASSERT_EQ(send(wire.get(), offerBytes.data(), offerBytes.size(), 0), offerBytes.size());
  ASSERT_EQ(HXAPI_Select(host, 30'000), 1);

  ASSERT_EQ(HXAPI_GetBinaryData(host, kKey), 0);
  ASSERT_EQ(HXAPI_GetBinaryData(host, kKey), 0);
  std::string bytes(static_cast<size_t>(HXAPI_IsWriting(host)), '\0');
  ASSERT_EQ(HXAPI_Send(host), 0);
  ASSERT_EQ(recv(wire.get(), bytes.data(), bytes.size(), MSG_WAITALL), bytes.size());

  const size_t answerSize = Le32At(bytes, 0);
  const SessionKey key = offer.Agree(DecodeRequest(bytes.substr(0, answerSize), {}).payload);
  bytes.erase(0, answerSize);
  const size_t length = bytes.size() / 2;
  for (size_t at = kHeaderSize; at < length; at += 16) EXPECT_NE(bytes.substr(at, 16), bytes.substr(length + at, 16));
  EXPECT_THAT(DecodeRequest(bytes.substr(length), key), IsPacket(kBinaryData, 3, ToPayload(kKey)));
}

TEST(Sealing, RequestBeforeTheFirstKeyIsRefusedAndNothingLeaves) {
  const ScopedEnv settingsKey("HXAPI_SETTINGS_KEY", "00112233445566778899aabbccddeeff");
  const HXAPI_ServerLogRequest log{.size = sizeof log, .kind = HXAPI_LOG_MESSAGES};
  const struct {
    const char* name;
    int32_t (*call)(HXAPI_Handle host, const HXAPI_ServerLogRequest& log);
    int32_t success;
  } kRequests[] = {
      {"fetch", [](HXAPI_Handle host, auto&) { return HXAPI_GetBinaryData(host, kKey); }, 0},
      {"store", [](HXAPI_Handle host, auto&) { return HXAPI_PutBinaryData(host, kKey, "x", 1); }, 0},
      {"change", [](HXAPI_Handle host, auto&) { return HXAPI_SetServerDescription(host, "x"); }, 0},
      {"stream", [](HXAPI_Handle host, auto&) { return HXAPI_StreamCamera(host, CameraId(0)); }, 0},
      {"steer", [](HXAPI_Handle host, auto&) { return HXAPI_PTZPan(host, CameraId(0), HXAPI_PTZ_LEFT); }, 1},
      {"query", [](HXAPI_Handle host, auto& request) { return HXAPI_GetServerLog(host, &request); }, 0},
      {"bare fetch", [](HXAPI_Handle host, auto&) { return HXAPI_ExportServerSettings(host); }, 0},
  };
  Server admins({.config = ConfigDocument(DevicesSection(1, {.ptz = true}))});
  Server server({.offerKey = false});
  // Once on a fresh handle, and once where an admin's closed session has left the rights and the cameras.
  for (const bool loggedInBefore : {false, true}) {
    SCOPED_TRACE(loggedInBefore ? "after a session" : "fresh");
    Host host;
    if (loggedInBefore) {
      ASSERT_EQ(host.LogIn(admins), 0);
      HXAPI_Close(host);
    }
    Peer& peer = host.Open(server);
    for (const auto& request : kRequests) EXPECT_NE(request.call(host, log), request.success) << request.name;
    EXPECT_EQ(HXAPI_IsWriting(host), 0);
    EXPECT_THAT(host.TakeRequests(), IsEmpty());

    peer.OfferKey();
    EXPECT_THAT(host.TakeRequests(), ElementsAre(IsPacket(kKeyExchange, 2), IsPacket(kHello, 1)));
    EXPECT_EQ(HXAPI_GetBinaryData(host, kKey), 0);
    EXPECT_THAT(host.TakeRequests(), ElementsAre(IsPacket(kBinaryData, 3)));
  }
}

TEST(Sealing, SecondKeyExchangeSwitchesKeysWithoutAnotherHelloWhenNoPasswordWasExchanged) {
  Session session(WithoutPasswordExchange());
  const SessionKey before = session.peer().key();
  session.peer().OfferKey();
  EXPECT_THAT(session.TakeRequest(), IsPacket(kKeyExchange, 2));
  EXPECT_NE(session.peer().key(), before);
  ASSERT_EQ(HXAPI_DeleteBinaryData(session, kKey), 0);
  EXPECT_THAT(session.TakeEvents(), ElementsAre(IsEvent(HXAPI_EVENT_BINARY_DATA_DELETED)));
}

TEST(Sealing, AfterAPasswordExchangeWhatIsNotSealedEndsTheConnection) {
  const std::string frame = MediaFrame{.streamId = 77, .data = "open"}.Encode();
  const std::string document = Document(R"(<Memory Time="1" Throttling="1"/>)");
  const std::pair<const char*, std::string> kInjected[] = {
      {"key offer", EncodePlain({kKeyExchange, 1, Offer(5, 23, 8)})},
      {"key in force", EncodePlain({kKeyExchange, 3})},
      {"plain document", EncodePlain({kStatus, 2, document})},
      {"compressed document", AsCompressed(kStatus, 2, Noise(16) + Compress(document))},
      {"plain frame", EncodePlain({kLive, 3, frame})},
  };
  for (const auto& [name, bytes] : kInjected) {
    SCOPED_TRACE(name);
    Session session;
    EXPECT_FALSE(session.PushRaw(bytes));
    EXPECT_THAT(session.events, IsEmpty());
    EXPECT_THAT(session.peer().TakeRequests(), IsEmpty()) << "nothing answers it";
  }

  // Empty payloads are never sealed, and a frame's header never is.
  Session session;
  EXPECT_TRUE(session.PushRaw(EncodePlain({kHello, 1}) + EncodePlain({kLive, 3, MediaFrame{.streamId = 77}.Encode()})));
  EXPECT_TRUE(session.Push(kStatus, 2, document));
  EXPECT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_MEMORY_THROTTLING, 1), IsEvent(HXAPI_EVENT_STATUS)));
}

}  // namespace
}  // namespace hx::test
