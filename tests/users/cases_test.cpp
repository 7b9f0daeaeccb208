/*
 * Drives cases and bookmarks through the API against a test server. Small builders make the XML,
 * which serves both as the documents that the server sends and as the requests expected from the
 * library. One group of tests reads the lists back or follows the change events that ChangeLog
 * collects; another sends updates, for bookmarks through the Bookmarks fixture, and takes the
 * resulting requests. A test's steps share one session, so each document applied replaces or
 * extends what the steps after it see.
 */
#include "support/devices.h"
#include "support/exact_buffer.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

constexpr const char* kTheft = "aaaaaaaa-0000-0000-0000-000000000001";
constexpr const char* kEntry = "bbbbbbbb-0000-0000-0000-000000000002";
// The shift binds before the |. This is device 4 of the serial module, the one that kSources
// declares.
constexpr uint32_t kPort = kSerialModule | 4 << 8;

// Declares what kReferences names: two cameras, an audio input, serial device 4 and event 6. A new
// bookmark that names anything undeclared is refused with -6.
const std::string kSources = DevicesSection(2, {}, {AudioSpec{}}) + R"(
    <Serial ID="{SerialPI}"><Input><Device ID="4"/></Input></Serial>
    <Events ID="{EventPI}" SoftTrigger="1" RecordVideo="1"><Event ID="6" Name="Link">
      <SoftTriggers ID="{SoftTriggerPI}"><Input Number="1"/></SoftTriggers>
      <Action><Devices ID="{CameraPI}"><Device Number="1"><Video><Input Number="0"/></Video></Device></Devices></Action>
    </Event></Events>)";

// Camera 1 stands before camera 0, and both the ids read back and the requests sent keep that
// order.
const std::string kReferences = R"(
    <Devices ID="{CameraPI}"><Device Number="1">
      <Audio><Input Number="0"/></Audio><Video><Input Number="1"/><Input Number="0"/></Video></Device></Devices>
    <Events ID="{EventPI}"><Event ID="6"/></Events><POSATM ID="{POSPI}"><Port ID="4"/></POSATM>)";

std::string Element(const std::string& name, const std::string& id, const std::string& attributes,
                    const std::string& children) {
  return "<" + name + " ID='" + id + "' " + attributes + ">" + children + "</" + name + ">";
}
// Takes the children before the attributes, while Bookmark takes them after.
std::string Case(const std::string& id, const std::string& bookmarks = "", const std::string& attributes = "") {
  return Element("Case", id, attributes, bookmarks);
}
std::string Bookmark(const std::string& id, const std::string& attributes = "", const std::string& references = "") {
  return Element("Bookmark", id, attributes, references);
}
// The presence of SupportsCases counts, not its value: with '0' a case can be changed, and without
// the attribute a change is refused. Requests from the library are expected without it.
std::string Cases(const std::string& cases, const std::string& attributes = "SupportsCases='0'") {
  return Element("Cases", "{StreamPI}", attributes, cases);
}

// Of these five cases three are listed: the one without an id is dropped, and the later Theft
// replaces the earlier. Of Theft's three bookmarks, the one without an id is dropped too. The ids
// of 37 and 40 characters do not fit 37 bytes together with their zero.
const std::string kConfig =
    kSources + Cases(Case(kTheft, "", "Name='Replaced'") + Case("") + Case("0", "", "Name='(No Case)'") +
                     Case(kTheft,
                          Bookmark(kEntry, "Name='Entry' Description='Seen' Start='-10' End='20'", kReferences) +
                              Bookmark("") + Bookmark(std::string(37, 'c')),
                          "Name='Theft'") +
                     Case(std::string(40, 'z')));

// Sizes and counts start at 0 and the buffers are null, so a getter called with the result only
// measures. The id must fit the guid field, because strcpy does not check.
template <typename Info>
Info Named(const char* guid, const char* name = nullptr) {
  Info info{.size = sizeof info, .name = const_cast<char*>(name)};
  std::strcpy(info.guid, guid);
  return info;
}

/// Event 80 as text: "+" new, "-" removed, "~" changed; then the case, the bookmark, and how many cases are listed.
class ChangeLog {
 public:
  // Attach it before the documents whose changes it is to collect. The callback holds `this` and a
  // reference to the host, so the log must stay where it was made.
  explicit ChangeLog(Host& host) {
    host.onEvent = [this, &host](const Event& event) {
      if (event.code != 80) return;
      const auto notice = event.As<HXAPI_CaseNotice>();
      EXPECT_EQ(notice.kind, notice.bookmarkGuid ? 1u : 0u);
      // The value 1 is new, 2 removed and 3 changed; a 0 would show as "?". The count is read
      // inside the callback, so it tells which list is in force at that moment.
      text_ += std::string(1, "?+-~"[event.value]) + notice.caseGuid;
      if (notice.bookmarkGuid) text_ += std::string("/") + notice.bookmarkGuid;
      text_ += "(" + std::to_string(HXAPI_GetNumCases(host)) + ") ";
    };
  }
  std::string Take() { return std::exchange(text_, ""); }

 private:
  std::string text_;
};

TEST(Cases, GuidsAreListedInOrder) {
  Session session(kConfig);
  EXPECT_EQ(HXAPI_GetNumCases(session), 3);
  ExactBuffer guid(37);
  const auto caseAt = [&](int32_t index, int32_t size) {
    const int32_t result = HXAPI_GetCaseGuid(session, index, guid, &size);
    return std::pair(result, size);
  };
  EXPECT_EQ(caseAt(0, 37), std::pair(0, 37));
  EXPECT_EQ(guid.text(), HXAPI_NO_CASE_GUID);
  // For a case the size must be exactly 37: 40 is refused and corrected to 37. The bookmark getter
  // below accepts 40.
  EXPECT_EQ(caseAt(1, 40), std::pair(-2, 37));
  EXPECT_EQ(caseAt(-1, 37), std::pair(-3, 37));
  EXPECT_EQ(caseAt(2, 37), std::pair(-4, 41));

  const auto bookmarkAt = [&](int32_t index, int32_t size, const char* of = kTheft, int32_t ofSize = 37) {
    const int32_t result = HXAPI_GetBookMarkGuid(session, index, of, ofSize, guid, &size);
    return std::pair(result, size);
  };
  EXPECT_EQ(bookmarkAt(0, 40), std::pair(0, 37));
  EXPECT_EQ(guid.text(), kEntry);
  EXPECT_EQ(bookmarkAt(0, 40, kTheft, 36), std::pair(-2, 40));
  EXPECT_EQ(bookmarkAt(0, 36), std::pair(-3, 37));
  EXPECT_EQ(bookmarkAt(0, 37, ExactBuffer(37)), std::pair(-4, 37)) << "no terminating zero";
  EXPECT_EQ(bookmarkAt(2, 37), std::pair(-5, 37));
  // 37 characters and their zero need 38 bytes. The call fails although 40 were claimed, since the
  // id is longer than a GUID.
  EXPECT_EQ(bookmarkAt(1, 40), std::pair(-6, 38));
}

TEST(Cases, ContentsAreCopiedWholeOrMeasured) {
  Session session(kConfig);
  ExactBuffer name(6), description(5);
  auto info = Named<HXAPI_CaseInfo>(kTheft, name);
  // Five bytes hold Theft but not its zero. The failing call puts 6 into nameSize, so the next one
  // succeeds with the same buffer.
  info.nameSize = 5;
  info.descriptionSize = 99;
  EXPECT_EQ(HXAPI_GetCaseInfo(session, &info), 1);
  // The getter accepts a structure larger than its own, while the updates want the exact size.
  info.size += 8;
  ASSERT_EQ(HXAPI_GetCaseInfo(session, &info), 0);
  EXPECT_EQ(name.text(), "Theft");
  // The server wrote no description, so descriptionSize keeps its 99.
  EXPECT_EQ(std::tuple(info.nameSize, info.descriptionSize, info.bookmarkCount), std::tuple(6u, 99u, 2u));
  // Ids are compared by their exact letters, so a capital A makes the case unknown.
  info.guid[0] = 'A';
  EXPECT_EQ(HXAPI_GetCaseInfo(session, &info), -3);
  info.size = sizeof info - 1;
  EXPECT_EQ(HXAPI_GetCaseInfo(session, &info), -2);

  auto b = Named<HXAPI_BookmarkInfo>(kEntry);
  // Without buffers the result has one bit for each of the six things left out, 1 + 2 + 4 + 8 + 16
  // + 32, and the sizes and counts are filled in. The calls after this rely on them for their
  // room.
  EXPECT_EQ(HXAPI_GetBookmarkInfo(session, kTheft, 37, &b), 63);
  EXPECT_EQ(std::tuple(b.videoCount, b.audioCount, b.posPortCount, b.eventCount), std::tuple(2u, 1u, 1u, 1u));
  uint32_t ids[5] = {};
  b.description = description, b.video = ids, b.posPorts = ids + 3;
  EXPECT_EQ(HXAPI_GetBookmarkInfo(session, kTheft, 37, &b), 1 | 4 | 16);
  b.name = name, b.audio = ids + 2, b.events = ids + 4;
  ASSERT_EQ(HXAPI_GetBookmarkInfo(session, kTheft, 37, &b), 0);
  EXPECT_EQ(std::tuple(name.text(), description.text(), b.start, b.end), std::tuple("Entry", "Seen", -10, 20));
  EXPECT_THAT(ids, ElementsAre(CameraId(1), CameraId(0), AudioId(0), kPort, 6));
  EXPECT_EQ(HXAPI_GetBookmarkInfo(session, kTheft, 0, &b), -3);
  // -3 says that the case is unknown, -4 that the case is there but not the bookmark in it.
  EXPECT_EQ(HXAPI_GetBookmarkInfo(session, HXAPI_NO_CASE_GUID, 37, &b), -4);

  // The case's GUID is read no further than its size: without a terminating zero, or cut short by it.
  ExactBuffer unterminated(36);
  std::memcpy(unterminated, kTheft, 36);
  EXPECT_EQ(HXAPI_GetBookmarkInfo(session, unterminated, 36, &b), 0);
  EXPECT_EQ(HXAPI_GetBookmarkInfo(session, kTheft, 35, &b), -3);
  EXPECT_EQ(HXAPI_GetBookmarkInfo(session, kTheft, -1, &b), -3);
}

TEST(Cases, EachDocumentReportsWhatItChanged) {
  const std::string first =
      Cases(Case("c1", Bookmark("b1") + Bookmark("b2") + Bookmark("b3")) + Case("c2", Bookmark("b4")) +
            Case("c3", Bookmark("b5")) + Case("c4", Bookmark("b6")) + Case("c5"));
  Server server({.config = ConfigDocument(first)});
  Host host;
  ChangeLog log(host);
  ASSERT_EQ(host.LogIn(server), 0);
  const auto apply = [&](uint32_t type, const std::string& sections) {
    EXPECT_TRUE(host.Push(type, 2, type == 4 ? ConfigDocument(sections) : Document(sections)));
    return log.Take();
  };
  // Covers the login as well, since the log was attached before it: a first configuration reports
  // nothing.
  EXPECT_EQ(apply(4, first), "");
  EXPECT_EQ(apply(4, ""), "");

  const std::string sizes = Cases(Case("c3", Bookmark("b5", "SizeKB='2147483647'") + Bookmark("b5", "SizeKB='3'")) +
                                  Case("c9", Bookmark("b5", "SizeKB='1'")) + Case("c1", Bookmark("b1", "SizeKB='0'")));
  // Both sizes of b5 are added up and reported as one change. The unlisted c9 is ignored, and 0 is
  // the size that b1 already had.
  EXPECT_EQ(apply(3, sizes), "~c3/b5(5) ");
  EXPECT_EQ(apply(3, sizes), "");
  EXPECT_EQ(apply(3, "<Cases ID='7'>" + Case("c3", Bookmark("b5", "SizeKB='10'")) + "</Cases>"), "~c3/b5(5) ");

  const std::string port = "<POSATM><Port ID='4'/></POSATM>";
  // Cases that are gone are reported first, while the old five are still listed; after that the
  // new six count. Bookmarks come before their case. c1 is changed because bookmarks came and
  // went, whereas c4 is not reported when only b6 changed. The port that b5 gained is no reported
  // change, but the references of b6 are.
  EXPECT_EQ(apply(4, Cases(Case("c0", Bookmark("b7")) +
                           Case("c1", Bookmark("b0") + Bookmark("b2", "End='1'") + Bookmark("b3")) +
                           Case("c3", Bookmark("b5", "", port)) + Case("c4", Bookmark("b6", "", kReferences)) +
                           Case("c5", "", "Description='d'") + Case("c6"))),
            "-c2/b4(5) -c2(5) +c0/b7(6) +c0(6) -c1/b1(6) +c1/b0(6) ~c1/b2(6) ~c1(6) ~c4/b6(6) ~c5(6) +c6(6) ");

  auto bookmark = Named<HXAPI_BookmarkInfo>("b5");
  // A marker that must survive: b5 names no camera, so the count is not written. The 32 below is
  // the port, for which no buffer is given.
  bookmark.videoCount = 9;
  EXPECT_EQ(HXAPI_GetBookmarkInfo(host, "c3", 3, &bookmark), 32);
  EXPECT_EQ(bookmark.sizeKB, 2147483660u) << "the sum over both modules, kept by the configuration";
  EXPECT_EQ(bookmark.videoCount, 9u);
}

TEST(Cases, TheyAreHiddenFromAUserWithoutTheRight) {
  const auto users = [](const std::string& allowed) {
    return "<Users><User Username='" + std::string(kUser) + "' Role='" + std::to_string(HXAPI_ROLE_CUSTOM) +
           "'><UserGroup ID='g'/></User><UserGroup ID='g'><Privileges AllowCaseAdmin='" + allowed +
           "'/></UserGroup></Users>";
  };
  Session session(users("0") + kConfig, HXAPI_ROLE_CUSTOM);
  ChangeLog log(session);
  // These documents arrive while the cases are hidden. No event tells of them, yet their contents
  // are kept: once the right is granted, only c2 is new, and b1 has its size of 5.
  session.ApplyConfig(users("0") + Cases(Case("c1", Bookmark("b1")), ""));
  session.ApplyStatus(Cases(Case("c1", Bookmark("b1", "SizeKB='5'"))));
  auto info = Named<HXAPI_CaseInfo>("c1", "Name");
  auto bookmark = Named<HXAPI_BookmarkInfo>("b1");
  int32_t size = 37;
  EXPECT_EQ(HXAPI_GetNumCases(session), -1);
  EXPECT_EQ(HXAPI_GetCaseGuid(session, 0, info.guid, &size), -1);
  EXPECT_EQ(HXAPI_GetBookMarkGuid(session, 0, info.guid, 37, bookmark.guid, &size), -1);
  EXPECT_EQ(HXAPI_GetCaseInfo(session, &info), -1);
  EXPECT_EQ(HXAPI_GetBookmarkInfo(session, "c1", 3, &bookmark), -1);
  EXPECT_EQ(HXAPI_UpdateCaseInfo(session, &info), -2);

  session.ApplyConfig(users("1") + Cases(Case("c1", Bookmark("b1")) + Case("c2")));
  EXPECT_EQ(log.Take(), "+c2(2) ");
  EXPECT_EQ(HXAPI_GetBookmarkInfo(session, "c1", 3, &bookmark), 0);
  EXPECT_EQ(bookmark.sizeKB, 5u);
}

TEST(Cases, ACaseIsCreatedChangedAndRemoved) {
  Session session(kConfig);
  auto info = Named<HXAPI_CaseInfo>(HXAPI_NEW_GUID, "New");
  info.bookmarkCount = HXAPI_DELETE_CASE;
  ASSERT_EQ(HXAPI_UpdateCaseInfo(session, &info), 0) << "a new case is never a removal";
  const std::string guid = info.guid;
  EXPECT_THAT(guid, ::testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}"));
  // The library has put the created GUID into info and the mark is still set, so the same
  // structure now removes the case.
  EXPECT_EQ(HXAPI_UpdateCaseInfo(session, &info), 0);
  info = Named<HXAPI_CaseInfo>(kTheft, "");
  EXPECT_EQ(HXAPI_UpdateCaseInfo(session, &info), 0) << "the server wrote a name, so emptying it removes the case";
  info.name = nullptr, info.bookmarkCount = HXAPI_DELETE_CASE;
  EXPECT_EQ(HXAPI_UpdateCaseInfo(session, &info), 0);
  info = Named<HXAPI_CaseInfo>("unlisted", "");
  EXPECT_EQ(HXAPI_UpdateCaseInfo(session, &info), 0);
  // A GUID without its terminating zero, in a structure that has no zero behind it either.
  char description[] = "d";
  // Fills the guid to its last byte. Reading must stop at the end of the field, which is why 37
  // x's are expected in the request.
  std::memset(&info, 'x', sizeof info);
  info.size = sizeof info, info.name = nullptr, info.description = description;
  EXPECT_EQ(HXAPI_UpdateCaseInfo(session, &info), 0);
  ++info.size;
  EXPECT_EQ(HXAPI_UpdateCaseInfo(session, &info), -3);

  const auto sends = [](const std::string& id, const std::string& attributes) {
    return IsConfigChange(Cases(Case(id, "", attributes), ""));
  };
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(sends(guid, "Name='New' Description=''"), sends(guid, "Delete='1'"),
                          sends(kTheft, "Delete='1'"), sends(kTheft, "Delete='1'"), sends("unlisted", "Delete='1'"),
                          sends(std::string(37, 'x'), "Name='' Description='d'")));
}

class Bookmarks : public ::testing::Test {
 protected:
  // The lists point into the fixture, so a test that changes video_ or link_ changes what the
  // bookmark names, even after this call.
  HXAPI_BookmarkInfo Complete(const char* guid) {
    auto b = Named<HXAPI_BookmarkInfo>(guid, "Mark");
    b.start = 1, b.end = 2;
    b.video = video_, b.audio = &audio_, b.posPorts = &port_, b.events = &link_;
    b.videoCount = 2, b.audioCount = b.posPortCount = b.eventCount = 1;
    return b;
  }
  // Takes a copy, so the caller does not see a GUID that the library creates. The test that needs
  // it calls the API itself.
  int32_t Update(HXAPI_BookmarkInfo bookmark) { return HXAPI_UpdateBookmarkInfo(session_, &case_, &bookmark); }
  static auto Sends(const std::string& bookmark) {
    return IsConfigChange(Cases(Case(kTheft, bookmark, "Name='Theft' Description=''"), ""));
  }

  Session session_{kConfig};
  HXAPI_CaseInfo case_ = Named<HXAPI_CaseInfo>(kTheft, "Theft");
  // Camera 0 is given as CameraStream(0) and not as CameraId(0), and is still expected in the
  // request as video input 0.
  uint32_t video_[2] = {CameraId(1), CameraStream(0)};
  uint32_t audio_ = AudioId(0), port_ = kPort, link_ = 6;
};

TEST_F(Bookmarks, AreCreatedChangedAndRemoved) {
  auto created = Complete(HXAPI_NEW_GUID);
  ASSERT_EQ(HXAPI_UpdateBookmarkInfo(session_, &case_, &created), 0);
  EXPECT_STRNE(created.guid, HXAPI_NEW_GUID);
  EXPECT_EQ(Update(Complete(kEntry)), 0);
  const std::string attributes = "Name='Mark' Description='' Start='1' End='2'";
  EXPECT_THAT(session_.TakeRequests(), ElementsAre(Sends(Bookmark(created.guid, attributes, kReferences)),
                                                   Sends(Bookmark(kEntry, attributes, kReferences))));

  // The server wrote a name and lists, so emptying either removes the bookmark; so does the mark. A bookmark that the
  // library does not list is judged by what is given alone.
  auto nameless = Complete(kEntry), uncounted = nameless, unlisted = nameless, marked = nameless;
  nameless.name = const_cast<char*>(""), nameless.video = nullptr;
  uncounted.videoCount = uncounted.audioCount = uncounted.posPortCount = uncounted.eventCount = 0;
  unlisted.video = unlisted.audio = unlisted.posPorts = unlisted.events = nullptr;
  marked.videoCount = HXAPI_DELETE_BOOKMARK;
  // Copied after nameless was emptied, so it too has no name.
  auto unknown = nameless;
  std::strcpy(unknown.guid, "unknown");
  for (const HXAPI_BookmarkInfo& removal : {nameless, uncounted, unlisted, marked}) {
    EXPECT_EQ(Update(removal), 0);
    EXPECT_THAT(session_.TakeRequest(), Sends(Bookmark(kEntry, "Delete='1'")));
  }
  EXPECT_EQ(Update(unknown), 0);
  EXPECT_THAT(session_.TakeRequest(), Sends(Bookmark("unknown", "Delete='1'")));
  auto newRemoval = Complete(HXAPI_NEW_GUID);
  newRemoval.videoCount = HXAPI_DELETE_BOOKMARK;
  // For a new bookmark the removal mark is a fault, while for a new case it is ignored.
  EXPECT_EQ(Update(newRemoval), -4);
  EXPECT_THAT(session_.TakeRequests(), IsEmpty());
}

TEST_F(Bookmarks, AnEditOfOneFieldSendsBackTheRest) {
  // Read from the server, one field changed, and sent back.
  session_.ApplyConfig(kSources + Cases(Case(kTheft,
                                             Bookmark(kEntry, "Start='2200000000' End='2200000100'") +
                                                 Bookmark("bare", "Name='Bare' Start='5' End='6'"),
                                             "Description='Old'")));
  // A host's buffers, which the getters leave empty for what the server did not write.
  char name[8] = {}, description[8] = {};
  auto kase = Named<HXAPI_CaseInfo>(kTheft);
  kase.name = name, kase.nameSize = sizeof name;
  kase.description = description, kase.descriptionSize = sizeof description;
  ASSERT_EQ(HXAPI_GetCaseInfo(session_, &kase), 0);
  std::strcpy(description, "New");
  // An empty name does not remove the case here, because the server never wrote one.
  EXPECT_EQ(HXAPI_UpdateCaseInfo(session_, &kase), 0);
  EXPECT_THAT(session_.TakeRequest(), IsConfigChange(Cases(Case(kTheft, "", "Name='' Description='New'"), "")));

  // The nameless case goes with its bookmarks as it came.
  case_ = kase;
  const auto sends = [](const std::string& bookmark) {
    return IsConfigChange(Cases(Case(kTheft, bookmark, "Name='' Description='New'"), ""));
  };
  auto moved = Named<HXAPI_BookmarkInfo>(kEntry, name);
  ASSERT_EQ(HXAPI_GetBookmarkInfo(session_, kTheft, 37, &moved), 0);
  EXPECT_EQ(moved.start, 2200000000);
  EXPECT_EQ(moved.end, 2200000100);
  // Only the end moves. The bookmark has neither a name nor lists, yet sending it is no removal,
  // as the server wrote none of them either.
  moved.end += 50;
  EXPECT_EQ(Update(moved), 0);
  auto renamed = Named<HXAPI_BookmarkInfo>("bare");
  // The name is reported as missing, but the times are filled in all the same: the request below
  // expects 5 and 6.
  ASSERT_EQ(HXAPI_GetBookmarkInfo(session_, kTheft, 37, &renamed), HXAPI_CASE_MISSING_NAME);
  renamed.name = const_cast<char*>("Renamed");
  EXPECT_EQ(Update(renamed), 0);
  EXPECT_THAT(session_.TakeRequests(),
              ElementsAre(sends(Bookmark(kEntry, "Name='' Description='' Start='2200000000' End='2200000150'")),
                          sends(Bookmark("bare", "Name='Renamed' Description='' Start='5' End='6'"))));
}

TEST_F(Bookmarks, TimesTravelWholeOrNotAtAll) {
  const int64_t wide = int64_t{1} << 32;
  // The first span, 2147483000 to 2147484000, crosses the signed 32-bit limit. The second starts
  // at the lowest time accepted, and the third ends at the highest.
  const std::pair<int64_t, int64_t> spans[] = {
      {INT32_MAX - 647, INT32_MAX + int64_t{353}}, {-(int64_t{1} << 31), 0}, {UINT32_MAX - 1, UINT32_MAX}};
  for (const auto& [start, end] : spans) {
    auto b = Complete(kEntry);
    b.start = start, b.end = end;
    EXPECT_EQ(Update(b), 0);
    EXPECT_THAT(session_.TakeRequest(), Sends(Bookmark(kEntry,
                                                       "Name='Mark' Description='' Start='" + std::to_string(start) +
                                                           "' End='" + std::to_string(end) + "'",
                                                       kReferences)));
  }
  // Cut to 32 bits, the first span would pass as 10 to 20. The other two lie one past either end
  // of the range.
  for (const auto& [start, end] : {std::pair(wide + 10, wide + 20), {1, wide}, {-(int64_t{1} << 31) - 1, 1}}) {
    auto b = Complete(kEntry);
    b.start = start, b.end = end;
    EXPECT_EQ(Update(b), -5) << start << " " << end;
  }
  EXPECT_THAT(session_.TakeRequests(), IsEmpty());

  // What the server writes wider than 32 bits reads as none; sizes are unsigned, and a negative one is none.
  session_.ApplyConfig(kSources + Cases(Case(kTheft, Bookmark(kEntry, "Start='4294967296' End='-1'"))));
  session_.ApplyStatus("<Cases ID='1'>" + Case(kTheft, Bookmark(kEntry, "SizeKB='3000000000'")) +
                       "</Cases><Cases ID='2'>" + Case(kTheft, Bookmark(kEntry, "SizeKB='-5'")) +
                       "</Cases><Cases ID='3'>" + Case(kTheft, Bookmark(kEntry, "SizeKB='18446744073709551615'")) +
                       "</Cases>");
  auto read = Named<HXAPI_BookmarkInfo>(kEntry);
  ASSERT_EQ(HXAPI_GetBookmarkInfo(session_, kTheft, 37, &read), 0);
  // Only the first module's size counts in the sum; the other two add nothing.
  EXPECT_EQ(std::tuple(read.start, read.end, read.sizeKB), std::tuple(0, -1, 3000000000u));
}

TEST(Cases, AServerWithoutSupportsCasesIsRestrictedFromItsFirstConfiguration) {
  Session session(kSources + Cases(Case(kTheft, "", "Name='Theft'"), ""));
  auto info = Named<HXAPI_CaseInfo>(kTheft, "Theft");
  EXPECT_EQ(HXAPI_UpdateCaseInfo(session, &info), HXAPI_CASE_NOT_ALLOWED);
  session.ApplyStatus("");
  EXPECT_EQ(HXAPI_UpdateCaseInfo(session, &info), HXAPI_CASE_NOT_ALLOWED) << "a status does not lift it";
  session.ApplyConfig(kSources + Cases(Case(kTheft, "", "Name='Theft'")));
  EXPECT_EQ(HXAPI_UpdateCaseInfo(session, &info), 0);
  session.ApplyConfig(kSources);
  EXPECT_EQ(HXAPI_UpdateCaseInfo(session, &info), 0) << "a configuration without cases changes nothing";
  EXPECT_EQ(session.TakeRequests().size(), 2u);
}

TEST(Cases, NoneOutliveTheirConnection) {
  // The first server keeps no cases; the second sends none.
  Session session(kSources + Cases(Case(kTheft, Bookmark(kEntry), "Name='Theft'"), ""));
  Server other({.config = ConfigDocument(kSources)});
  auto info = Named<HXAPI_CaseInfo>(kTheft, "Theft");
  ASSERT_EQ(HXAPI_UpdateCaseInfo(session, &info), HXAPI_CASE_NOT_ALLOWED);
  HXAPI_Close(session);
  ASSERT_EQ(session.LogIn(other), 0);
  EXPECT_EQ(HXAPI_GetNumCases(session), 0);
  auto bookmark = Named<HXAPI_BookmarkInfo>(kEntry);
  EXPECT_EQ(HXAPI_GetBookmarkInfo(session, kTheft, 37, &bookmark), HXAPI_CASE_GET_UNKNOWN);
  // The restriction went with the first connection, and the second server's configuration, which
  // has no cases, does not bring it back.
  EXPECT_EQ(HXAPI_UpdateCaseInfo(session, &info), 0);
}

TEST_F(Bookmarks, FaultyOnesAreRefused) {
  for (const char* guid : {kEntry, HXAPI_NEW_GUID}) {
    auto noList = Complete(guid), noSpan = noList, wrongSize = noList;
    // One list is missing while its count stays 1, which is a fault. With all four missing, an
    // update of kEntry would be a removal.
    noList.events = nullptr;
    noSpan.end = noSpan.start;
    ++wrongSize.size;
    EXPECT_EQ(Update(noList), -4);
    EXPECT_EQ(Update(wrongSize), -4);
    EXPECT_EQ(Update(noSpan), -5);
  }
  // Each turn shifts one kind of id to something undeclared and then restores it. The bookmark has
  // to be completed inside the loop to pick up the changed value.
  for (uint32_t* id : {video_, &audio_, &port_, &link_}) {
    *id += 0x100;
    EXPECT_EQ(Update(Complete(HXAPI_NEW_GUID)), -6);
    *id -= 0x100;
  }
  case_.name = nullptr;
  EXPECT_EQ(Update(Complete(kEntry)), -3);
  EXPECT_THAT(session_.TakeRequests(), IsEmpty());

  case_ = Named<HXAPI_CaseInfo>(kTheft, "Theft");
  video_[0] = CameraId(9);
  EXPECT_EQ(Update(Complete(kEntry)), 0) << "an existing bookmark may name a camera that has gone";
}

TEST_F(Bookmarks, AServerWithoutCasesTakesOnlyThoseOfNoCase) {
  session_.ApplyConfig(Cases("", ""));
  EXPECT_EQ(HXAPI_UpdateCaseInfo(session_, &case_), -2);
  EXPECT_EQ(Update(Complete(kEntry)), -2);
  case_ = Named<HXAPI_CaseInfo>(HXAPI_NO_CASE_GUID);
  EXPECT_EQ(HXAPI_UpdateCaseInfo(session_, &case_), -2);
  // Without lists, and with no such bookmark listed any more, this update is a removal. The
  // request still names the case "(No Case)", although case_ has no name.
  EXPECT_EQ(Update(Named<HXAPI_BookmarkInfo>(kEntry)), 0);
  EXPECT_THAT(session_.TakeRequest(),
              IsConfigChange(Cases(Case("0", Bookmark(kEntry, "Delete='1'"), "Name='(No Case)' Description=''"), "")));
}

}  // namespace
}  // namespace hx::test
