/*
 * Checks the replies that carry a result document and the log queries that ask for them. Replies
 * are pushed into a session as live or playback packets and observed as events; queries go through
 * HXAPI_GetServerLog and are read back from what the session sent. The tests cover how a
 * document's kind is found, which of its entries count, and which queries are refused before a
 * packet leaves. Texts of directory entries and log messages are copied inside the event callback,
 * while the event is being delivered.
 */
#include "core/copy_out.h"
#include "model/server/server_log.h"
#include "support/exact_buffer.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

TEST(ResultDocuments, EachGoesWhereItsTypeOrItsElementSays) {
  using Events = std::vector<std::pair<int32_t, intptr_t>>;
  const Events emptyLog{{HXAPI_EVENT_LOG, 0}};
  // An audit trail without entries raises two events, the end of the search and then an empty log,
  // in this order.
  const Events emptyTrail{{HXAPI_EVENT_SEARCH_END, 1}, {HXAPI_EVENT_LOG, 0}};
  const Events directory{{HXAPI_EVENT_DIRECTORY_RESULT, HXAPI_DIRECTORY_ANSWERED}};
  // Types 2, 3 and 4 decide by themselves: Type='2' makes a trail even of a document that holds
  // Logs. With another type, or none, the child elements decide, and not by their position, since
  // Audit wins over a Logs element that precedes it. The last reply is accepted without raising an
  // event.
  const std::pair<const char*, Events> cases[] = {
      {"<r Type='3'/>", emptyLog},
      {"<r Type='2'/>", emptyTrail},
      {"<r Type='4'/>", directory},
      {"<r Type='1'><LDAP/><Logs/></r>", directory},
      {"<r><Logs>text</Logs></r>", emptyLog},
      {"<r Type='2'><Logs><M/></Logs></r>", emptyTrail},
      {"<r Type='x'><Logs><M/></Logs><Audit/></r>", emptyTrail},
      {"<r Type='1'><POSATM><Port ID='1'><Result Start='1' StartMilliseconds='1' End='1' EndMilliseconds='1'/>"
       "</Port></POSATM></r>",
       {}},
  };
  Session session;
  for (const auto& [reply, expected] : cases) {
    // The push has to succeed for the reply without events too, which tells a silent result from a
    // closed connection.
    ASSERT_TRUE(session.Push(kLive, 2, reply));
    Events events;
    for (const Event& event : session.TakeEvents()) events.emplace_back(event.code, event.value);
    EXPECT_EQ(events, expected) << reply;
  }
}

TEST(ResultDocuments, ADirectoryAnswerListsItsNamedEntries) {
  Session session;
  std::vector<std::string> entries;
  HXAPI_DirectoryQueryResult result{};
  session.onEvent = [&](const Event& event) {
    result = event.As<HXAPI_DirectoryQueryResult>();
    for (const HXAPI_DirectoryEntry& entry : std::span(result.entries, result.count)) {
      entries.push_back(std::to_string(entry.kind) + ' ' + entry.name + ' ' + entry.id);
    }
  };
  session.Push(kPlayback, 2,
               "<r Type='4'><LDAP ReachedTimeLimit='1' ReachedSizeLimit='no'><Result User='' Name='ann' ID='u1'/>"
               "<Result Name='x'/><Result Group='1' Name='staff' ID='g1'/><Result ID='n'/><Result Name='' ID=''/>"
               "</LDAP></r>");
  // The kind depends on which attribute is present, not on its value: User='' gives 0, Group gives
  // 1, neither gives -1. The entries "x" and "n" are left out because one has no ID and the other
  // no Name; the last one has both, though empty, and stays.
  EXPECT_THAT(entries, ElementsAre("0 ann u1", "1 staff g1", "-1  "));
  EXPECT_THAT((std::array{result.timeLimitReached, result.sizeLimitReached}), ElementsAre(1, 0));

  // An answer without results still raises the event, with a null list and a count of 0. The limit
  // flags accept "true" as well as "1", while "no" above counted as not set.
  session.Push(kPlayback, 2, "<r Type='4'><LDAP ReachedSizeLimit='true'/></r>");
  EXPECT_EQ(result.sizeLimitReached, 1);
  EXPECT_EQ(result.entries, nullptr);
  EXPECT_EQ(result.count, 0u);
}

TEST(ResultDocuments, OneOfNoKindEndsTheConnection) {
  // Each reply gets a session of its own because it ends the connection. The first is no XML; the
  // second is well formed but has neither a type nor an element that tells its kind.
  for (const char* reply : {"<r", "<r><Devices ID='1'/></r>"}) EXPECT_FALSE(Session().Push(kPlayback, 2, reply));
}

TEST(ServerLog, QueriesByKind) {
  Session session;
  const std::pair<int32_t, std::string> cases[] = {{HXAPI_LOG_MESSAGES, "<Logs ID='{LogPI}' Level='3'/>"},
                                                   {HXAPI_LOG_AUDIT_LOGINS, "<Audit ID='{StreamPI}' PacketType='2'/>"},
                                                   {HXAPI_LOG_AUDIT_TRAIL, "<Audit ID='{StreamPI}'/>"}};
  for (const auto& [kind, section] : cases) {
    // The fields are size, kind, start, end and level. The level 3 is set for each kind but goes
    // out in the message query alone.
    const HXAPI_ServerLogRequest request{sizeof request, kind, 5, 9, 3};
    EXPECT_EQ(HXAPI_GetServerLog(session, &request), 0);
    EXPECT_THAT(session.TakeRequest(),
                IsRequest(6, 1, "<hxDVR Type='0' Start='5' End='9' Resolution='0'>" + section + "</hxDVR>"));
  }

  // In order: a size too small to hold even the size field, a kind below the range, a kind above
  // it, and a start later than the end.
  const HXAPI_ServerLogRequest refused[] = {{3, 1, 1, 1, 0}, {32, 0, 1, 1, 0}, {32, 4, 1, 1, 0}, {32, 1, 2, 1, 0}};
  for (const auto& request : refused) EXPECT_EQ(HXAPI_GetServerLog(session, &request), -1);
  EXPECT_EQ(HXAPI_GetServerLog(session, nullptr), -1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(ServerLog, ReadsNoFieldBeyondTheSizeGiven) {
  // Each constant is the smallest size that still covers the field it names, so one byte less cuts
  // that field off.
  constexpr uint32_t kThroughEnd = HX_END_OF(HXAPI_ServerLogRequest, end);
  constexpr uint32_t kThroughLevel = HX_END_OF(HXAPI_ServerLogRequest, level);
  // What a query needs depends on its kind. Messages need the structure up to and including the
  // level, so ending after the end time is too short; the audit trail uses no level and is
  // accepted at that same size.
  const struct {
    int32_t kind;
    uint32_t size;
    bool queued;
  } kCases[] = {
      {HXAPI_LOG_MESSAGES, 4, false},
      {HXAPI_LOG_MESSAGES, kThroughEnd, false},
      {HXAPI_LOG_MESSAGES, kThroughLevel - 1, false},
      {HXAPI_LOG_MESSAGES, kThroughLevel, true},
      {HXAPI_LOG_MESSAGES, sizeof(HXAPI_ServerLogRequest), true},
      {HXAPI_LOG_AUDIT_TRAIL, 8, false},
      {HXAPI_LOG_AUDIT_TRAIL, kThroughEnd - 1, false},
      {HXAPI_LOG_AUDIT_TRAIL, kThroughEnd, true},
      {HXAPI_LOG_AUDIT_LOGINS, kThroughLevel, true},
  };
  Session session;
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::Message() << "kind " << test.kind << ", size " << test.size);
    // The host's structure ends where its size says, so that the address sanitizer sees a read past it.
    const HXAPI_ServerLogRequest whole{test.size, test.kind, 10, 20, 3};
    ExactBuffer bytes(test.size);
    // Copies no more than the size given, and no more than the structure has.
    std::memcpy(bytes, &whole, std::min<size_t>(test.size, sizeof whole));
    const auto* request = reinterpret_cast<const HXAPI_ServerLogRequest*>(static_cast<char*>(bytes));
    EXPECT_EQ(HXAPI_GetServerLog(session, request), test.queued ? 0 : -1);
    const std::vector<Packet> sent = session.TakeRequests();
    ASSERT_EQ(sent.size(), test.queued ? 1u : 0u);
    if (test.kind == HXAPI_LOG_MESSAGES && test.queued) {
      // Also covers the smallest accepted size, where the level is the last field inside the
      // buffer.
      EXPECT_EQ(AttributeAt(sent[0].payload, "Logs", "Level"), "3");
    }
  }
}

TEST(ServerLog, AnAuditEntryTakesTheOrderOfAMessage) {
  // The two records differ in layout, so the values are picked to be distinct and a swapped pair
  // would show. The milliseconds, 250, end up in the level, and the reserved 1 is not carried over
  // but becomes 0.
  const HXAPI_AuditRecord entry{.time = -2,
                                .action = 9,
                                .milliseconds = 250,
                                .sourceId = 7,
                                .reserved = 1,
                                .start = 1LL << 40,
                                .end = -1,
                                .text1 = "a",
                                .text2 = "b"};
  const HXAPI_LogRecord record = CopyLogRecord(entry);
  EXPECT_EQ(record.time, -2);
  EXPECT_EQ(record.level, 250);
  EXPECT_THAT((std::array{record.action, record.sourceId, record.reserved}), ElementsAre(9, 7, 0));
  EXPECT_THAT((std::array{record.start, record.end}), ElementsAre(1LL << 40, -1));
  // Compares the pointers, not the characters: the record shares the entry's texts and is valid no
  // longer than they are.
  EXPECT_THAT((std::array{record.name, record.text}), ElementsAre(entry.text1, entry.text2));
}

TEST(ServerLog, TimesTravelWholeOrNotAtAll) {
  // Times that 32 bits hold, signed or not, go out as given; a wider one would stand for another and is refused.
  Session session;
  const int64_t kWide = int64_t{1} << 32;
  // The pairs sit on the edges: across the signed maximum, at the signed minimum, and at the
  // unsigned maximum.
  const std::pair<int64_t, int64_t> sent[] = {
      {INT32_MAX, INT32_MAX + int64_t{1}}, {INT32_MIN, -1}, {UINT32_MAX - 1, UINT32_MAX}};
  for (const auto& [start, end] : sent) {
    const HXAPI_ServerLogRequest request{sizeof request, HXAPI_LOG_AUDIT_TRAIL, start, end, 0};
    EXPECT_EQ(HXAPI_GetServerLog(session, &request), 0);
    EXPECT_THAT(session.TakeRequest(),
                IsRequest(6, 1,
                          "<hxDVR Type='0' Start='" + std::to_string(start) + "' End='" + std::to_string(end) +
                              "' Resolution='0'><Audit ID='{StreamPI}'/></hxDVR>"));
  }
  // Cut to 32 bits, the first pair would turn into 5 and 9, a plausible range but the wrong one.
  // The other two have a single time out of range, the end at 2^32 and the start one below the
  // signed minimum.
  for (const auto& [start, end] : {std::pair(kWide + 5, kWide + 9), {1, kWide}, {int64_t{INT32_MIN} - 1, 1}}) {
    const HXAPI_ServerLogRequest request{sizeof request, HXAPI_LOG_MESSAGES, start, end, 0};
    EXPECT_EQ(HXAPI_GetServerLog(session, &request), -1) << start << " " << end;
  }
  EXPECT_THAT(session.TakeRequests(), IsEmpty());

  // A message's time is read as the server wrote it; a wider one is none.
  std::vector<int64_t> times;
  session.onEvent = [&](const Event& event) { times.push_back(event.As<HXAPI_LogRecord>().time); };
  session.Push(kPlayback, 2,
               "<r Type='3'><Logs><A Time='2147483647'/><A Time='2147483648'/><A Time='4294967295'/>"
               "<A Time='4294967296'/><A Time='-2147483648'/></Logs></r>");
  // The accepted range runs from -2^31 to 2^32 - 1. So 2147483648 stays positive and does not wrap
  // to a negative number, while 4294967296 is one too many and reads as 0.
  EXPECT_THAT(times, ElementsAre(INT32_MAX, int64_t{1} << 31, UINT32_MAX, 0, INT32_MIN));
}

TEST(ServerLog, EachMessageIsAnEvent) {
  Session session;
  std::vector<std::string> messages;
  session.onEvent = [&](const Event& event) {
    EXPECT_THAT(event, IsEvent(HXAPI_EVENT_LOG, HXAPI_LOG_RECORD_MESSAGE));
    const auto record = event.As<HXAPI_LogRecord>();
    // The text is null for an element without content, and adding a null pointer to a string is
    // undefined, so it is replaced before use.
    messages.push_back(std::to_string(record.time) + ' ' + std::to_string(record.level) + ' ' + record.name + ' ' +
                       (record.text ? record.text : "(null)"));
  };
  session.Push(kPlayback, 2, "<r Type='3'><Logs><Disk Time='-1' Level='2'>is &lt; full</Disk><Bare/></Logs></r>");
  // The name is the element's own tag, and the entity in the text arrives decoded. An element
  // without attributes still counts as a message, with time and level 0.
  EXPECT_THAT(messages, ElementsAre("-1 2 Disk is < full", "0 0 Bare (null)"));
}

}  // namespace
}  // namespace hx::test
