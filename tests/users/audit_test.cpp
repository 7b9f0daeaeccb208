/*
 * Checks auditing in both directions. What a host enters between a begin and an end is gathered
 * into kAudit packets, which the tests take from the session and compare whole; what a server
 * pushes as audit entries comes back as events, which a callback turns into text. An end also
 * starts the next record, so later steps of a test build on earlier ones. Requests are taken after
 * each phase, so that the next expectation sees only its own.
 */
#include <cstdio>
#include <utility>

#include "support/live_feed.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

// Two cameras and a microphone: the sources CameraId(0), CameraId(1) and AudioId(0) that the
// entries name.
struct Audited : Session {
  Audited() : Session(DevicesSection(2, {}, {AudioSpec{}})) {}
};

TEST(AuditRecord, EachEntryReachesTheServerWhole) {
  Audited session;
  // Without a begun record an entry is refused, while an end has nothing to send and succeeds.
  EXPECT_EQ(HXAPI_Audit(session, CameraId(0), 1, 2, HXAPI_AUDIT_SAVE_IMAGE), -1);
  EXPECT_EQ(HXAPI_EndAuditRecord(session), 1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());

  // One packet holds one action, and each source once; an entry that does not fit sends those before it.
  const int64_t t = 2200000000;
  EXPECT_EQ(HXAPI_BeginAuditRecord(session), 1);
  // Cameras 0 and 1 share the first packet. The next entry repeats camera 0 and so sends it;
  // printing is another action and sends the second. The microphone joins the print, the clipboard
  // entry sends both, the first settings entry sends the clipboard's packet, and the second
  // repeats the first. With the packet that the end sends, that makes six.
  EXPECT_EQ(HXAPI_Audit(session, CameraId(0), t + 1, 5, HXAPI_AUDIT_SAVE_IMAGE), 0);
  EXPECT_EQ(HXAPI_Audit(session, CameraId(1), -1, 999, HXAPI_AUDIT_SAVE_IMAGE), 0);
  EXPECT_EQ(HXAPI_Audit(session, CameraId(0), t + 2, 0, HXAPI_AUDIT_SAVE_IMAGE), 0);
  EXPECT_EQ(HXAPI_Audit(session, CameraId(0), t + 3, 0, HXAPI_AUDIT_PRINT_IMAGE), 0);
  // UINT32_MAX and the -1 above share their low 32 bits, yet each must reach the server as the
  // number that was given.
  EXPECT_EQ(HXAPI_Audit(session, AudioId(0), UINT32_MAX, 0, HXAPI_AUDIT_PRINT_IMAGE), 0);
  EXPECT_EQ(HXAPI_Audit(session, CameraId(1), 7, 0, HXAPI_AUDIT_COPY_CLIPBOARD), 0);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(HXAPI_Audit(session, 0, 0, 0, HXAPI_AUDIT_EXPORT_SETTINGS), 0);
  for (const int32_t action : {HXAPI_AUDIT_BINARY_DATA, HXAPI_AUDIT_EXPORT, HXAPI_AUDIT_OTHER}) {
    EXPECT_EQ(HXAPI_Audit(session, CameraId(0), 1, 1, action), -1);
  }
  // What the packet's fields cannot carry is refused, not cut.
  for (const auto& [time, ms] :
       {std::pair<int64_t, uint32_t>(int64_t{1} << 32, 0), {INT32_MIN - int64_t{1}, 0}, {t, 1000}, {t, 0x10005}}) {
    // Cut to 32 bits, 2^32 would pass as 0; cut to 16 bits, 0x10005 would pass as 5. 1000 is one
    // past the last millisecond.
    EXPECT_EQ(HXAPI_Audit(session, CameraId(0), time, ms, HXAPI_AUDIT_SAVE_IMAGE), -1) << time << " " << ms;
  }
  EXPECT_EQ(HXAPI_EndAuditRecord(session), 1);
  const auto camera = [](int input, const std::string& attributes) {
    return "<Devices ID=\"{CameraPI}\"><Device Number=\"1\"><Video><Input Number=\"" + std::to_string(input) +
           "\" Name=\"Camera " + std::to_string(input + 1) + "\" " + attributes + "/></Video></Device></Devices>";
  };
  EXPECT_THAT(
      session.TakeRequests(),
      ElementsAre(
          IsRequest(kAudit, 1, R"(<hxDVR>
      <Devices ID="{CameraPI}"><Device Number="1"><Video>
          <Input Number="0" Name="Camera 1" SaveImage="1" Time="2200000001" Milliseconds="5"/>
          <Input Number="1" Name="Camera 2" SaveImage="1" Time="-1" Milliseconds="999"/>
      </Video></Device></Devices></hxDVR>)"),
          IsRequest(kAudit, 1,
                    "<hxDVR>" + camera(0, R"(SaveImage="1" Time="2200000002" Milliseconds="0")") + "</hxDVR>"),
          IsRequest(kAudit, 1, R"(<hxDVR>
      <Devices ID="{CameraPI}"><Device Number="1">
        <Video><Input Number="0" Name="Camera 1" PrintImage="1" Time="2200000003" Milliseconds="0"/></Video>
        <Audio><Input Number="0" Name="Microphone 1" PrintImage="1" Time="4294967295" Milliseconds="0"/></Audio>
      </Device></Devices></hxDVR>)"),
          IsRequest(kAudit, 1, "<hxDVR>" + camera(1, R"(CopyClipboard="1" Time="7" Milliseconds="0")") + "</hxDVR>"),
          IsRequest(kAudit, 1, R"(<hxDVR><ExportSettings Audit="1"/></hxDVR>)"),
          IsRequest(kAudit, 1, R"(<hxDVR><ExportSettings Audit="1"/></hxDVR>)")));

  // The end began an empty record, which a second end does not send.
  EXPECT_EQ(HXAPI_Audit(session, 0, 0, 0, HXAPI_AUDIT_EXPORT_SETTINGS), 0);
  // A begin starts afresh and drops the entry made just before, so nothing is left to send.
  EXPECT_EQ(HXAPI_BeginAuditRecord(session), 1);
  EXPECT_EQ(HXAPI_EndAuditRecord(session), 1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(AuditRecord, AnEndReportsEntriesThatWereNotSent) {
  Audited session;
  // The expected 0 holds even for an entry whose arrival loses the packet before it; only the end
  // reports the loss.
  const auto audit = [&](int camera, int32_t action) {
    EXPECT_EQ(HXAPI_Audit(session, CameraId(camera), 100, 0, action), 0);
  };
  // Queued whole, or lost whole: an end whose packet finds the queue full says so.
  EXPECT_EQ(HXAPI_BeginAuditRecord(session), 1);
  audit(0, HXAPI_AUDIT_SAVE_IMAGE);
  FillSendQueue(session);
  EXPECT_EQ(HXAPI_EndAuditRecord(session), 0);
  // A packet that an entry of another action sent early is lost as well, though its successor was queued.
  audit(0, HXAPI_AUDIT_SAVE_IMAGE);
  // Printing does not fit the packet with the saved image, which is therefore sent at this point,
  // while the queue is still full. Taking the requests then makes room, so that the end's own
  // packet gets through.
  audit(0, HXAPI_AUDIT_PRINT_IMAGE);
  session.TakeRequests();
  EXPECT_EQ(HXAPI_EndAuditRecord(session), 0);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(IsPacket(kAudit, 1)));
  // Nothing is kept for another try, and a record without entries loses nothing.
  EXPECT_EQ(HXAPI_EndAuditRecord(session), 1);
  audit(1, HXAPI_AUDIT_COPY_CLIPBOARD);
  EXPECT_EQ(HXAPI_EndAuditRecord(session), 1);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(IsPacket(kAudit, 1)));
}

TEST(AuditTrail, IsAskedForOverTheStreamModule) {
  Session session;
  EXPECT_EQ(HXAPI_GetAuditTrail(session, INT32_MAX, int64_t{1} << 31), 1);
  EXPECT_EQ(HXAPI_GetAuditTrail(session, -1, UINT32_MAX), 1);
  // Cut to 32 bits, this end would pass as 100.
  EXPECT_EQ(HXAPI_GetAuditTrail(session, 0, (int64_t{1} << 32) + 100), 0);
  EXPECT_EQ(HXAPI_GetAuditTrail(session, INT32_MIN - int64_t{1}, 0), 0);
  const auto asks = [](const std::string& start, const std::string& end) {
    return IsRequest(kPlayback, 1,
                     "<hxDVR Type='0' Start='" + start + "' End='" + end +
                         "' Resolution='0'><Audit ID='{StreamPI}'><Audit ID='{StreamPI}'/></Audit></hxDVR>");
  };
  EXPECT_THAT(session.TakeRequests(), ElementsAre(asks("2147483647", "2147483648"), asks("-1", "4294967295")));
  EXPECT_EQ(HXAPI_GetAuditTrail(nullptr, 0, 1), 0);
}

/// One record as text: action, source, start, end, time, milliseconds and the two texts.
std::string Describe(const HXAPI_AuditRecord& r) {
  char text[200];
  std::snprintf(text, sizeof text, "%u %x %lld-%lld @%lld.%d %s|%s", r.action, r.sourceId,
                static_cast<long long>(r.start), static_cast<long long>(r.end), static_cast<long long>(r.time),
                r.milliseconds, r.text1, r.text2);
  return text;
}

TEST(AuditTrail, EachEntryBecomesARecordForEachSourceThatItNames) {
  // Left open after its first input, so that a case can add more before it closes the elements.
  const std::string input0 = "<Devices ID='65536'><Device Number='1'><Video><Input Number='0'/>";
  // "100;2;0;5" gives time 100, action 3 and 5 milliseconds, and its last field stands in for both
  // missing texts. The second field is not cut to a byte: 260 and -252 have the low byte 4, yet
  // give action 0 and not the 12 that 4 gives. The third field 256, in contrast, acts like 0. A
  // document after the texts can change the action and name the sources, and two video inputs and
  // an audio input give three records.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"100;2;0;5", {"3 0 0-0 @100.5 5|5"}},
      {"1;2;256;0;a;b", {"3 0 0-0 @1.0 a|b"}},
      {"1;2;1;0;a;b", {"2 0 0-0 @1.0 a|b"}},
      {"1;1;0;65537;a;b;c", {"1 0 0-0 @1.0 a|b"}},  // Milliseconds past 16 bits are none.
      {"-5;4;0;-1", {"12 0 0-0 @-5.-1 -1|-1"}},
      {"1;7;0;0;a;b", {"0 0 0-0 @1.0 a|b"}},
      {"1;260;0;0;a;b", {"0 0 0-0 @1.0 a|b"}},
      {"1;-252;0;0;a;b", {"0 0 0-0 @1.0 a|b"}},
      {"1;9;0;0;a;b", {"16 0 0-0 @1.0 a|b"}},
      {"1;10;0;0;a;b", {"11 0 0-0 @1.0 a|b"}},
      {"", {"0 0 0-0 @0.0 |"}},
      {"1;3;0;0;a;b", {"13 0 0-0 @1.0 a|b"}},
      {"1;3;0;0;a;b<hxDVR><SoftTriggers><Input Number='4' Alarm='1'/></SoftTriggers><Notify/></hxDVR>",
       {"19 0 0-0 @1.0 a|b"}},
      {"1;3;0;0;a;b<hxDVR><SoftTriggers><Input Number='4' Alarm='1'/></SoftTriggers></hxDVR>", {"21 4 0-0 @1.1 a|b"}},
      {"1;3;0;7;a;b<hxDVR><SoftTriggers/></hxDVR>", {"21 0 0-0 @1.7 a|b"}},
      {"1;3;0;0;a;b<hxDVR><Other/></hxDVR>", {"0 0 0-0 @1.0 a|b"}},
      {"1;5;0;0;a;b<Add><Stream id='1000' ref='1'/></Add>", {"4 10100 0-0 @1.0 a|b"}},
      {"1;5;0;0;a;b<Drop><Stream id='9000' ref='1'/></Drop>", {"5 10180 0-0 @1.0 a|b"}},
      {"1;6;0;0;a;b<hxDVR Type='0' Start='10' End='20'/>", {"6 0 10-20 @1.0 a|b"}},
      {"1;6;0;0;a;b<hxDVR Type='1' End='20'/>", {"0 0 0-0 @1.0 a|b"}},
      {"1;6;0;0;a;b<hxDVR Type='1' Start='10' End='20'>" + input0 +
           "<Input Number='1'/></Video><Audio><Input Number='2'/></Audio></Device></Devices></hxDVR>",
       {"17 10100 10-20 @1.0 a|b", "17 10101 10-20 @1.0 a|b", "17 10182 10-20 @1.0 a|b"}},
      {"1;8;0;0;a;b", {"14 0 0-0 @1.0 a|b"}},
      {"1;8;0;0;a;b<hxDVR><PTZ>" + input0 + "</Video></Device></Devices></PTZ></hxDVR>", {"14 10100 0-0 @1.0 a|b"}},
      {"1;11;0;0;a;b", {"15 0 0-0 @1.0 a|b"}},
      {"1;11;0;0;a;b<hxDVR><ExportSettings Audit='1'/></hxDVR>", {"23 0 0-0 @1.0 a|b"}},
      {"1;11;0;0;a;b<hxDVR><Devices ID='65536'><Device Number='1'><Video><Input Number='3' Export='0' SaveImage='1'"
       " Time='30'/><Input Number='4' StartTime='31' EndTime='40'/></Video></Device></Devices></hxDVR>",
       {"8 10103 30-0 @1.0 a|b", "8 10104 31-40 @1.0 a|b"}},
  };

  Session session(DevicesSection(1, {}, {AudioSpec{}}));
  // The texts live only as long as the callback.
  std::vector<std::string> records;
  session.onEvent = [&](const Event& event) {
    if (event.code == HXAPI_EVENT_AUDIT_RECORD) records.push_back(Describe(event.As<HXAPI_AuditRecord>()));
    if (event.code != HXAPI_EVENT_LOG || event.value != HXAPI_LOG_RECORD_AUDIT) return;
    const auto copy = event.As<HXAPI_LogRecord>();
    // The log event repeats the record that the audit event before it carried, and records.back()
    // relies on that order. Putting the log's fields into an HXAPI_AuditRecord lets Describe
    // compare the two.
    const HXAPI_AuditRecord record{copy.time,  copy.action, copy.level, copy.sourceId, 0,
                                   copy.start, copy.end,    copy.name,  copy.text};
    EXPECT_EQ(Describe(record), records.back());
  };
  for (const auto& [entry, expected] : cases) {
    ASSERT_TRUE(session.Push(kPlayback, 2, "<r Type='2'><Audit><AuditEntry>" + entry + "</AuditEntry></Audit></r>"));
    const std::vector<Event> events = session.TakeEvents();
    // Two events for each record and two that close the search. This is an assertion because the
    // lines below index the events.
    ASSERT_EQ(events.size(), 2 * expected.size() + 2) << entry;
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_THAT(events[2 * i], IsEvent(HXAPI_EVENT_AUDIT_RECORD, 0));
      EXPECT_THAT(events[2 * i + 1], IsEvent(HXAPI_EVENT_LOG, HXAPI_LOG_RECORD_AUDIT));
    }
    EXPECT_THAT(std::vector(events.end() - 2, events.end()),
                ElementsAre(IsEvent(HXAPI_EVENT_SEARCH_END, 1), IsEvent(HXAPI_EVENT_LOG, HXAPI_LOG_RECORD_NONE)));
    // Takes the records out, so that the next case starts with none.
    EXPECT_EQ(std::exchange(records, {}), expected) << entry;
  }
}

}  // namespace
}  // namespace hx::test
