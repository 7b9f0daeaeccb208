/*
 * Stores, fetches and deletes data under a key, and checks both the packets a host sends and the
 * events it gets back. Requests have odd subtypes, 1 to store, 3 to fetch and 5 to delete, and a
 * fetch is answered with subtype 4. The data arrives in one or more pieces followed by an empty
 * one, so an empty piece alone means that nothing is stored.
 */
#include "support/matchers.h"

namespace hx::test {
namespace {

// Zero bytes at the start and in the middle catch code that treats the key as a string, which
// would end at once.
constexpr uint8_t kKey[HXAPI_BINARY_KEY_SIZE] = {0, 1, 2, 3, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 255};
constexpr size_t kMiB = 1 << 20;

int32_t Put(HXAPI_Handle handle, const std::string& data) {
  return HXAPI_PutBinaryData(handle, kKey, data.data(), static_cast<uint32_t>(data.size()));
}

/// The data of each HXAPI_EVENT_BINARY_DATA so far.
std::vector<std::string> TakePieces(Host& host) {
  std::vector<std::string> pieces;
  for (const Event& event : host.TakeEvents(HXAPI_EVENT_BINARY_DATA)) {
    EXPECT_EQ(event.key, ToPayload(kKey));
    pieces.push_back(event.data);
  }
  return pieces;
}

TEST(BinaryData, OneHostStoresWhatAnotherFetchesAndDeletes) {
  Session writer;
  // Shares the first session's server, so what one host stores the other can fetch.
  Session reader(writer.server());
  const std::string data = Noise(1000);
  ASSERT_EQ(Put(writer, data), 0);
  EXPECT_EQ(writer.TakeEvent(HXAPI_EVENT_BINARY_DATA_STORED).key, ToPayload(kKey));

  ASSERT_EQ(HXAPI_GetBinaryData(reader, kKey), 0);
  EXPECT_THAT(TakePieces(reader), ElementsAre(data, ""));
  ASSERT_EQ(HXAPI_DeleteBinaryData(reader, kKey), 0);
  EXPECT_EQ(reader.TakeEvent(HXAPI_EVENT_BINARY_DATA_DELETED).key, ToPayload(kKey));
  EXPECT_THAT(reader.TakeRequests(),
              ElementsAre(IsPacket(kBinaryData, 3, ToPayload(kKey)), IsPacket(kBinaryData, 5, ToPayload(kKey))));

  ASSERT_EQ(HXAPI_GetBinaryData(writer, kKey), 0);
  // The other host has deleted the data, so just the closing empty piece comes.
  EXPECT_THAT(TakePieces(writer), ElementsAre(""));
}

TEST(BinaryData, PutWithoutDataFetches) {
  Session session;
  // Without a pointer the size 9 is ignored; a put of nothing becomes a fetch, subtype 3.
  EXPECT_EQ(HXAPI_PutBinaryData(session, kKey, nullptr, 9), 0);
  EXPECT_THAT(session.TakeRequest(), IsPacket(kBinaryData, 3, ToPayload(kKey)));
  EXPECT_EQ(Put(session, ""), 0);
  EXPECT_THAT(session.TakeRequest(), IsPacket(kBinaryData, 3, ToPayload(kKey)));
}

TEST(BinaryData, RefusedRequestsSendNothingAndLeaveNoTrace) {
  Session session;
  EXPECT_EQ(HXAPI_GetBinaryData(session, nullptr), -1);
  EXPECT_EQ(HXAPI_PutBinaryData(session, nullptr, "x", 1), -1);
  EXPECT_EQ(HXAPI_DeleteBinaryData(session, nullptr), -1);
  EXPECT_EQ(Put(session, std::string(HXAPI_BINARY_DATA_MAX_SIZE + 1, 'x')), -1);
  // Noise doesn't compress, so data of the permitted size still grows past the limit once packed.
  EXPECT_EQ(Put(session, Noise(HXAPI_BINARY_DATA_MAX_SIZE)), -1) << "its compressed form is too long";
  EXPECT_EQ(Put(session, "next"), 0);
  // The first request to arrive is this one, which proves that none of the refused calls had
  // queued anything.
  EXPECT_THAT(session.TakeRequest(), IsPacket(kBinaryData, 1, ToPayload(kKey) + "next"));
}

TEST(BinaryData, LargestDataRoundTrips) {
  Session session;
  std::string data = Noise(HXAPI_BINARY_DATA_MAX_SIZE - 100'000);
  // resize appends 100,000 zero bytes. They compress to almost nothing, which makes room for the
  // noise and lets the full size pass.
  data.resize(HXAPI_BINARY_DATA_MAX_SIZE);
  ASSERT_EQ(Put(session, data), 0);
  ASSERT_EQ(HXAPI_GetBinaryData(session, kKey), 0);
  // Compares inside EXPECT_TRUE so that a failure doesn't print megabytes of data.
  EXPECT_TRUE(TakePieces(session) == std::vector<std::string>({data, ""}));
}

TEST(BinaryData, ReplyAbove2MiBComesInTwoPieces) {
  Session session;
  // 131,071 copies of 16 bytes are 16 short of 2 MiB, and the 16-byte key fills the gap. The
  // payload is then exactly 2 MiB and comes in one piece; the four bytes of "rest" push it over
  // and come separately.
  const std::string first = Repeated(Noise(16), 2 * kMiB / 16 - 1);
  ASSERT_TRUE(session.Push(kBinaryData, 4, ToPayload(kKey) + first));
  EXPECT_TRUE(TakePieces(session) == std::vector<std::string>({first, ""}));
  ASSERT_TRUE(session.Push(kBinaryData, 4, ToPayload(kKey) + first + "rest"));
  EXPECT_TRUE(TakePieces(session) == std::vector<std::string>({first, "rest", ""}));
}

TEST(BinaryData, RepliesWithoutAKeyOrMeaningAreIgnored) {
  Session session;
  for (const uint32_t subtype : {2u, 4u, 6u}) {
    EXPECT_TRUE(session.Push(kBinaryData, subtype));
    // 15 bytes are one too few for a key. Push still succeeds, so the connection survives such a
    // reply.
    EXPECT_TRUE(session.Push(kBinaryData, subtype, Noise(15)));
  }
  // Long enough for a key, but the subtype has no meaning.
  EXPECT_TRUE(session.Push(kBinaryData, 8, Noise(20)));
  EXPECT_THAT(session.events, IsEmpty());
}

}  // namespace
}  // namespace hx::test
