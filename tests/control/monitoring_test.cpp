/*
 * Drives the event monitoring calls of the HXAPI interface against a Session built from small XML
 * sections, and checks return codes, filled structures and outgoing change requests. The helpers
 * at the top compose the XML, so the same strings serve as configuration and as expected request.
 * Reads copy profiles and client events into structures of the host; updates turn such structures
 * back into XML, which TakeRequest hands over for comparison. A request does not alter the
 * session's own configuration, which moves on through ApplyConfig, so successive updates in a test
 * start from the same state.
 */
#include "core/copy_out.h"
#include "support/exact_buffer.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using ::testing::_;
using ::testing::FieldsAre;
using ::testing::StrEq;

// The fixed part has 35 characters, so one more gives the 36 of a GUID text. Ids passed here must
// be hexadecimal digits to count as well formed.
std::string GuidText(char last) { return std::string("aaaaaaaa-0000-0000-0000-00000000000") + last; }

std::string ClientEvent(char id, const std::string& body, int timeout = 5) {
  return "<ClientEvent ID='" + GuidText(id) + "' Timeout='" + std::to_string(timeout) + "' Priority='2' Message='Hi'>" +
         body + "</ClientEvent>";
}
std::string Profile(const std::string& name, const std::string& events, const std::string& type = "Mixed") {
  return "<Profile Name='" + name + "' Description='Desk' ShowEvents='1' ShowNewest='0' Type='" + type + "'>" + events +
         "</Profile>";
}
std::string Section(const std::string& profiles) { return R"(<Events ID="{EventPI}">)" + profiles + "</Events>"; }

const std::string kView = R"(<Any Type="16"/><Action><Views ID="{GroupsPI}"><Folder Name="A"><Folder Name="B">
    <View Name="V"/></Folder></Folder></Views></Action>)";
const std::string kBlankOnButton = R"(
    <Devices ID="{CameraPI}"><Device Number="3"><Video><Input Number="5" Button="1"/></Video></Device></Devices>
    <Action><Devices ID="0"><Device Number="0"><Video><Input Number="0"/></Video></Device></Devices></Action>)";
// Event 1 has any source of a type, a view action and a timeout of -1, which reads as no timeout.
// Event 2 has a camera button as source and a video action whose numbers are all 0.
const std::string kEvents = ClientEvent('1', kView, -1) + ClientEvent('2', kBlankOnButton);

/// A client event with room for its texts.
struct Buffers {
  // Copies 36 characters without a terminator; the zero after them comes from the initializer of
  // info, which has run by then. The pointers in info lead to this object's own arrays, so a copy
  // of info still reads and writes the texts here.
  explicit Buffers(char id) { GuidText(id).copy(info.guid, sizeof info.guid); }
  char message[3] = "";
  char text[8] = "";
  HXAPI_ClientEventInfo info{
      .size = sizeof info, .messageSize = 3, .message = message, .actionTextSize = 8, .actionText = text};
};

// The 7 stands for any nonzero flag: the tests expect it in the request as ShowEvents='1'. The
// description size stays 0, yet an update writes "Desk" whole, because it goes by the terminating
// zero.
HXAPI_EventMonitoringProfileInfo ProfileInfo(int32_t type) {
  return {sizeof(HXAPI_EventMonitoringProfileInfo), 0, "P", 0, const_cast<char*>("Desk"), type, 7, 0};
}

TEST(Monitoring, ProfilesAreRead) {
  // Two profiles share the name P and one has no name; all three count. The first P is of type
  // View and the second Mixed, so the type 1 read further down shows that a lookup by name takes
  // the first.
  Session session(Section(Profile("P", kEvents, "View") + Profile("P", "") + Profile("", "")));
  EXPECT_EQ(HXAPI_NumEventProfiles(session), 3);
  char text[2 * HXAPI_GUID_TEXT_SIZE] = "";
  uint32_t size = 9;
  // A null buffer fails but still reports the room needed: "P" and its zero make 2. The next call
  // relies on that value as its size.
  EXPECT_EQ(HXAPI_GetEventMonitoringProfileName(session, 0, nullptr, &size), -2);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(HXAPI_GetEventMonitoringProfileName(session, 0, text, &size), 0);
  EXPECT_STREQ(text, "P");
  EXPECT_EQ(HXAPI_GetEventMonitoringProfileName(session, 0, text, nullptr), -2);
  EXPECT_EQ(HXAPI_GetEventMonitoringProfileName(session, 3, text, &size), -1);

  // With no description buffer the call returns 1 instead of a negative code: the profile was
  // found but its text was not delivered.
  HXAPI_EventMonitoringProfileInfo info{sizeof info, 0, "P", 99};
  EXPECT_EQ(HXAPI_GetEventMonitoringProfile(session, &info), 1);
  info.description = text;
  EXPECT_EQ(HXAPI_GetEventMonitoringProfile(session, &info), 0);
  EXPECT_THAT(info, FieldsAre(_, _, _, 5, StrEq("Desk"), 1, 1, 0));
  // The empty name finds nothing although a nameless profile exists, and "p" does not match "P".
  for (const char* name : {"", "p", static_cast<const char*>(nullptr)}) {
    info.name = name;
    EXPECT_EQ(HXAPI_GetEventMonitoringProfile(session, &info), -2);
  }
  EXPECT_EQ(HXAPI_GetEventMonitoringProfile(session, nullptr), -1);

  // Too small a count is reported before the missing buffer: room for 1 gives -1 and sets the
  // count to 2, and only then does the null buffer give -3.
  uint32_t count = 1;
  EXPECT_EQ(HXAPI_GetEventMonitoringGuids(session, "P", nullptr, &count), -1);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(HXAPI_GetEventMonitoringGuids(session, "P", nullptr, &count), -3);
  EXPECT_EQ(HXAPI_GetEventMonitoringGuids(session, "P", text, nullptr), -3);
  EXPECT_EQ(HXAPI_GetEventMonitoringGuids(session, nullptr, text, &count), -2);
  EXPECT_EQ(HXAPI_GetEventMonitoringGuids(session, "P", text, &count), 0);
  // The GUIDs lie one after another, each with its own zero, so two of them fill 2 * 37 = 74
  // bytes. The comparison takes the whole array because a C string would end after the first.
  EXPECT_EQ(std::string(text, sizeof text), GuidText('1') + '\0' + GuidText('2') + '\0');
}

TEST(Monitoring, ClientEventsAreRead) {
  Session session(Section(Profile("P", kEvents + "<ClientEvent ID='aaaaaaaa-0000-0000-0000-0000000000zz'/>")));
  Buffers view('1');
  // An upper-case digit still matches, and the character after the 36th is ignored. The read then
  // writes the GUID back in lower case with its terminator, as the matcher below checks.
  view.info.guid[0] = 'A';
  view.info.guid[36] = 'x';
  ASSERT_EQ(HXAPI_GetEventMonitoringProfileEvent(session, &view.info, "P"), 0);
  EXPECT_THAT(view.info, FieldsAre(_, -1, 2, 1, 3, StrEq("Hi"), StrEq(GuidText('1')), 17, HXAPI_ANY_SOURCE, 1, 1, 0, 0,
                                   6, StrEq("A\nB\nV")));
  // The path "A\nB\nV" needs 5 characters and a zero. Room for 5 is therefore too little, and the
  // size is raised to 6 even though the call cannot deliver the text.
  view.info.actionTextSize = 5;
  view.info.message = nullptr;
  EXPECT_EQ(HXAPI_GetEventMonitoringProfileEvent(session, &view.info, "P"), 3);
  EXPECT_EQ(view.info.actionTextSize, 6u);
  view.info.actionText = nullptr;
  EXPECT_EQ(HXAPI_GetEventMonitoringProfileEvent(session, &view.info, "P"), 3);

  Buffers camera('2');
  ASSERT_EQ(HXAPI_GetEventMonitoringProfileEvent(session, &camera.info, "P"), 0);
  // The source packs button, device and input into one byte each: 1, 3 and 5 give 0x10305. The
  // all-zero numbers of the action read as 0xFFFFFFFF, and an action without text sets the text
  // pointer to null.
  EXPECT_THAT(camera.info, FieldsAre(_, 5, 2, 0, 3, _, _, 10, 0x10305, 0, 4, 0xFFFFFFFF, 0, 0, nullptr));

  // The server's malformed id reads as all zero. A host's finds nothing, not even that one.
  std::strcpy(camera.info.guid, "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(HXAPI_GetEventMonitoringProfileEvent(session, &camera.info, "P"), 0);
  std::memset(camera.info.guid, 'z', sizeof camera.info.guid);
  EXPECT_EQ(HXAPI_GetEventMonitoringProfileEvent(session, &camera.info, "P"), -3);
  EXPECT_EQ(HXAPI_GetEventMonitoringProfileEvent(session, &camera.info, nullptr), -2);
  EXPECT_EQ(HXAPI_GetEventMonitoringProfileEvent(session, nullptr, "P"), -1);
}

TEST(Monitoring, AGuidFieldIsReadNoFurtherThanItsText) {
  Session session(Section(Profile("P", kEvents)));
  // Not a byte from the GUID to the end of the structure is zero: the address sanitizer sees any read past it.
  const auto info = std::make_unique<HXAPI_ClientEventInfo>();
  info->size = sizeof *info;
  const size_t rest = sizeof *info - offsetof(HXAPI_ClientEventInfo, guid);
  // This also overwrites the fields behind the GUID, including the action text pointer. GUID 9 is
  // not in P, so both calls must end at the lookup, before that pointer is followed.
  std::memset(info->guid, 'a', rest);
  GuidText('9').copy(info->guid, 36);
  EXPECT_EQ(HXAPI_GetEventMonitoringProfileEvent(session, info.get(), "P"), -3);
  EXPECT_EQ(HXAPI_UpdateEventMonitoringEventByGuid(session, info.get(), "P"), -6);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

// A log entry is the event value (1 added, 2 removed, 3 changed), the item (0 profile, 1 client
// event), the profile name and the GUID. "21P" with GUID 2 thus means that event 2 left profile P.
TEST(Monitoring, ChangesArriveInOrder) {
  const std::string sound = "<Storage/><Action><PlaySound Filename='a'/></Action>";
  const std::string otherSound = "<Storage/><Action><PlaySound Filename='b'/></Action>";
  Session session(
      Section(Profile("P", kEvents + ClientEvent('3', sound)) + Profile("Gone", kEvents) + Profile("T", "")));
  std::vector<std::string> log;
  session.onEvent = [&](const Event& event) {
    if (event.code != HXAPI_EVENT_MONITORING_CHANGED) return;
    const auto notice = event.As<HXAPI_MonitoringNotice>();
    // The old section has 3 profiles and the new one 4, so this proves that the new configuration
    // is already in place when a notice arrives.
    EXPECT_EQ(HXAPI_NumEventProfiles(session), 4);
    log.push_back(std::to_string(event.value) + std::to_string(notice.item) + notice.profile + notice.guid);
  };
  // The namesakes differ from the first of their name, but not from themselves.
  const std::string changed = Section(Profile("New", kEvents) +
                                      Profile("P", ClientEvent('4', sound) + ClientEvent('3', otherSound) +
                                                       ClientEvent('1', kView, 9) + ClientEvent('1', sound)) +
                                      Profile("T", "", "View") + Profile("P", ""));
  session.ApplyConfig(changed);
  // Applying the same section again must add nothing to the log, even with two profiles P and two
  // events of GUID 1 in it.
  session.ApplyConfig(changed);
  // Removed profiles come first, then the new section in its order. Profiles that come or go bring
  // no notices for their events, and event 3, which differs only in its Filename, gets none of its
  // own.
  EXPECT_THAT(log, ElementsAre("20Gone", "10New", "30P", "21P" + GuidText('2'), "11P" + GuidText('4'),
                               "31P" + GuidText('1'), "30T"));
}

TEST(Monitoring, WhatWasReadIsWrittenBackUnharmed) {
  Session session(Section(Profile("P", kEvents)));
  Buffers view('1');
  Buffers camera('2');
  // The copies share the text arrays of view and camera, so the reads below fill those arrays and
  // a later change to view.text reaches events[0].
  HXAPI_ClientEventInfo events[] = {view.info, camera.info};
  for (auto& event : events) ASSERT_EQ(HXAPI_GetEventMonitoringProfileEvent(session, &event, "P"), 0);
  const auto profile = ProfileInfo(HXAPI_MONITORING_OTHER);
  // A trailing line end must not alter the path. The text now has 6 characters, exactly the size
  // that the read left in events[0], and it still fits the 8 bytes of the array with its zero.
  std::strcat(view.text, "\n");
  EXPECT_EQ(HXAPI_UpdateEventMonitoringProfile(session, &profile, events, 2), 0);
  EXPECT_THAT(session.TakeRequest(), IsConfigChange(Section(Profile("P", kEvents))));

  events[1].timeout = 8;
  EXPECT_EQ(HXAPI_UpdateEventMonitoringEventByGuid(session, &events[1], "P"), 0);
  EXPECT_THAT(session.TakeRequest(),
              IsConfigChange(Section(Profile("P", ClientEvent('1', kView, -1) + ClientEvent('2', kBlankOnButton, 8)))));
  // Event 2 is expected with its timeout of 5 again, not the 8 just sent, since the session has
  // not received a new configuration.
  EXPECT_EQ(HXAPI_UpdateEventMonitoringEventByGuid(session, &events[0], "P"), 0);
  EXPECT_THAT(session.TakeRequest(), IsConfigChange(Section(Profile("P", kEvents))));
  // An action text that fills its room needs no terminating zero.
  ExactBuffer path(5);
  std::memcpy(path, "A\nB\nV", 5);
  events[0].actionText = path;
  events[0].actionTextSize = path.size;
  EXPECT_EQ(HXAPI_UpdateEventMonitoringEventByGuid(session, &events[0], "P"), 0);
  EXPECT_THAT(session.TakeRequest(), IsConfigChange(Section(Profile("P", kEvents))));

  // The stored profile is Mixed, so Type='Video' in the expected request shows that a deletion
  // takes the type from the given structure. It carries no events.
  const auto video = ProfileInfo(HXAPI_MONITORING_VIDEO);
  EXPECT_EQ(HXAPI_DeleteEventMonitoringProfile(session, &video), 0);
  EXPECT_THAT(session.TakeRequest(), IsConfigChange(Section(Profile("P", "", "Video"))));
}

TEST(Monitoring, AnEventOutsideItsFieldStaysInItsProfileThroughEveryUpdate) {
  // The module id 5 lies outside its field, so the host sees neither source nor action; texts with line ends and
  // an attribute that the library does not know go back as they came.
  const std::string outside = "<ClientEvent ID='" + GuidText('3') + "' Message='one&#13;&#10;two&#9;' Extra='x'>" +
                              R"(<Devices ID="5"><Device Number="3" Button="1"/></Devices><Note Text="a&#10;b"/>)" +
                              R"(<Action><Devices ID="5"><Device Number="1"><Video><Input Number="2"/></Video>)" +
                              "</Device></Devices></Action></ClientEvent>";
  const std::string profile = "<Profile Name='P' Description='Desk' ShowEvents='1' ShowNewest='0' Type='Mixed' " +
                              std::string("Remark='r&#13;&#10;s'>");
  Session session(Section(profile + ClientEvent('1', kView, -1) + outside + "</Profile>"));
  Buffers kept('3');
  char message[16];
  kept.info.message = message;
  kept.info.messageSize = sizeof message;
  ASSERT_EQ(HXAPI_GetEventMonitoringProfileEvent(session, &kept.info, "P"), 0);
  EXPECT_EQ(std::tuple(kept.info.sourceKind, kept.info.actionKind), std::tuple(0u, 0u));

  Buffers view('1');
  ASSERT_EQ(HXAPI_GetEventMonitoringProfileEvent(session, &view.info, "P"), 0);
  std::strcat(view.text, "\n");
  view.info.timeout = 9;
  // The event was read with a timeout of -1 and this flag set; clearing it lets the 9 be written.
  view.info.noTimeout = 0;
  EXPECT_EQ(HXAPI_UpdateEventMonitoringEventByGuid(session, &view.info, "P"), 0);
  const std::string changed = Section(profile + ClientEvent('1', kView, 9) + outside + "</Profile>");
  EXPECT_THAT(session.TakeRequest(), IsConfigChange(changed));

  HXAPI_ClientEventInfo both[] = {view.info, kept.info};
  const auto info = ProfileInfo(HXAPI_MONITORING_OTHER);
  // Kinds of 0 for both source and action are refused with -9 elsewhere, but here the stored event
  // supplies what the structure cannot express. The profile's Remark survives too, although the
  // structure has no field for it.
  EXPECT_EQ(HXAPI_UpdateEventMonitoringProfile(session, &info, both, 2), 0);
  EXPECT_THAT(session.TakeRequest(), IsConfigChange(changed));
}

TEST(Monitoring, AnySourceOfAKindTravelsAsItsType) {
  // Indexed by type - 1: type 1 reads as kind 5. Types 15 and 16 both read as kind 17 and must
  // still go back as themselves, so the kind alone does not determine the type written.
  const uint32_t kinds[] = {5, 4, 3, 7, 8, 10, 9, 6, 1, 2, 11, 12, 15, 18, 17, 17};
  Session session;
  for (uint32_t type = 1; type <= std::size(kinds); ++type) {
    const std::string section = Section(Profile("P", ClientEvent('1', "<Any Type='" + std::to_string(type) + "'/>")));
    session.ApplyConfig(section);
    Buffers event('1');
    ASSERT_EQ(HXAPI_GetEventMonitoringProfileEvent(session, &event.info, "P"), 0);
    EXPECT_EQ(event.info.sourceKind, kinds[type - 1]);
    EXPECT_EQ(HXAPI_UpdateEventMonitoringEventByGuid(session, &event.info, "P"), 0);
    EXPECT_THAT(session.TakeRequest(), IsConfigChange(section));
  }
}

TEST(Monitoring, BothUpdatesJudgeAnEventAlike) {
  const struct {
    int32_t type;
    uint32_t source, action;
    int32_t result;
  } cases[] = {
      {0, 1, 4, 0},    {0, 1, 1, -8},   {0, 1, 3, -8},  {1, 1, 1, 0},   {1, 1, 4, -8},  {1, 1, 6, -8},
      {-1, 16, 5, -8}, {-1, 16, 2, -8}, {-1, 16, 4, 0}, {-1, 1, 7, -8}, {-1, 1, 8, -8}, {-1, 20, 5, -8},
      {-1, 21, 5, -8}, {-1, 0, 0, -9},  {-1, 9, 0, -9}, {-1, 9, 5, 0},  {-1, 1, 0, 0},
  };
  // Each profile is named after the number of its type, so the update by GUID finds it through
  // std::to_string. GUID 1 exists in all three, which lets that call get as far as judging the
  // event.
  Session session(Section(Profile("-1", kEvents) + Profile("0", kEvents, "Video") + Profile("1", kEvents, "View")));
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const auto profile = ProfileInfo(c.type);
    Buffers event('1');
    event.info.sourceKind = c.source;
    event.info.actionKind = c.action;
    EXPECT_EQ(HXAPI_UpdateEventMonitoringProfile(session, &profile, &event.info, 1), c.result);
    EXPECT_EQ(HXAPI_UpdateEventMonitoringEventByGuid(session, &event.info, std::to_string(c.type).c_str()), c.result);
    // An accepted row sends one request per call, a refused one sends none.
    EXPECT_EQ(session.TakeRequests().size(), c.result == 0 ? 2u : 0u);
  }
}

TEST(Monitoring, BadArgumentsAreRefusedAndNewEventsGetAGuid) {
  Session session(Section(Profile("P", kEvents)));
  auto profile = ProfileInfo(HXAPI_MONITORING_OTHER);
  // An update reads each structure whole.
  constexpr uint32_t kEventSize = HX_END_OF(HXAPI_ClientEventInfo, actionText);
  // The first size reaches just past the last member that an update needs; the second is one byte
  // short and is refused with -4 or, within a profile update, -6.
  HXAPI_ClientEventInfo events[] = {{.size = kEventSize, .actionKind = 5}, {.size = kEventSize - 1, .actionKind = 5}};
  EXPECT_EQ(HXAPI_UpdateEventMonitoringEventByGuid(session, &events[0], "P"), -5);
  EXPECT_EQ(HXAPI_UpdateEventMonitoringEventByGuid(session, &events[1], "P"), -4);
  EXPECT_EQ(HXAPI_UpdateEventMonitoringEventByGuid(session, &events[0], nullptr), -3);
  EXPECT_EQ(HXAPI_UpdateEventMonitoringProfile(session, &profile, events, 2), -6);
  // The profile update failed on its second event, but the first had already been given a GUID in
  // the host's structure. The later successful update sends that same GUID instead of making a new
  // one.
  const std::string guid = events[0].guid;
  EXPECT_EQ(guid.size(), 36u);
  EXPECT_EQ(HXAPI_UpdateEventMonitoringEventByGuid(session, &events[0], "P"), -6);
  events[1] = {.size = sizeof events[1], .guid = "malformed", .actionKind = 5};
  EXPECT_EQ(HXAPI_UpdateEventMonitoringProfile(session, &profile, events, 2), -6);
  EXPECT_EQ(HXAPI_UpdateEventMonitoringEventByGuid(session, &events[1], "P"), -6);
  EXPECT_EQ(HXAPI_UpdateEventMonitoringProfile(session, &profile, nullptr, 0), -3);
  EXPECT_EQ(HXAPI_DeleteEventMonitoringProfile(session, nullptr), -3);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());

  EXPECT_EQ(HXAPI_UpdateEventMonitoringProfile(session, &profile, events, 1), 0);
  EXPECT_EQ(AttributeAt(session.TakeRequest().payload, "Events/Profile/ClientEvent", "ID"), guid);

  profile.name = nullptr;
  EXPECT_EQ(HXAPI_DeleteEventMonitoringProfile(session, &profile), -5);
  // The name is still null here, so -4 instead of -5 shows that the size is checked before the
  // name.
  for (const uint32_t size : {4u, static_cast<uint32_t>(HX_END_OF(HXAPI_EventMonitoringProfileInfo, showNewest) - 1)}) {
    profile.size = size;
    EXPECT_EQ(HXAPI_DeleteEventMonitoringProfile(session, &profile), -4) << size;
  }
}

}  // namespace
}  // namespace hx::test
