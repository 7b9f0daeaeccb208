#include <random>

#include "core/bytes.h"
#include "core/xml_document.h"
#include "model/schedules/week_schedule.h"
#include "support/devices.h"
#include "support/matchers.h"
#include "support/mirror.h"

namespace hx::test {
namespace {

constexpr int32_t kTarget = kArchiveModule | 2;
constexpr int32_t kOtherTarget = kArchiveModule | 1;

/// One input of the first device, with a `Schedule` of these entries.
std::string Scheduled(const std::string& medium, int input, const std::string& entries) {
  return R"(<Devices ID="{CameraPI}"><Device Number="1"><)" + medium + "><Input Number='" + std::to_string(input) +
         "'><Schedule>" + entries + "</Schedule></Input></" + medium + "></Device></Devices>";
}

std::string Config(int maxTargets = 3) {
  const std::string recording = R"(<Schedule>
      <Entry FirstHour="0" LastHour="9" Record="1"/><Entry FirstHour="264" LastHour="11" Record="2"/>
      <Entry FirstHour="160" LastHour="168" Record="1"/><Entry FirstHour="30" LastHour="29" Record="1"/>
      <Entry FirstHour="-1" LastHour="40" Record="1"/><Entry FirstHour="0" LastHour="50" Record="0"/>
      <Entry FirstHour="60" LastHour="61" Archive="1"/></Schedule>)";
  return DevicesSection({{.children = recording}, {}}, {AudioSpec{}}) + R"(
      <Storage ContentAge="30" TimeLapseSchedule="1" TimeLapse="5">
        <Drive Name="/data1"/><Drive/><Drive Name="/data2"/>
        <Controller Name="raid"><Drives><Drive Name="not a disk's"/></Drives></Controller>
        <Disk Name="sda"><Drives><Drive Name="/data1"/><Drive/><Drive Name="/data2"/></Drives></Disk>)" +
         Scheduled("Video", 1, R"(<Entry FirstHour="166" LastHour="167" TimeLapse="4000000000"/>)") +
         R"(</Storage><Archives ID="{ArchivePI}" MaxTargets=")" + std::to_string(maxTargets) + R"(">
        <Archive ID="2" Address="//nas/video" MountPoint="/mnt/a" Type="3" Enabled="1" Percent="80" ContentAge="90">)" +
         Scheduled("Audio", 0, R"(<Entry FirstHour="5" LastHour="5" Archive="3"/>)") + R"(</Archive>
        <Archive ID="3" Address="no mount point" Type="1" Enabled="1"/>
        <Archive ID="1" Address="b" MountPoint="/mnt/b" Type="1" Enabled="false"/>
        <Archive/><Archive ID="4" Address="after one without an id" MountPoint="" Type="1" Enabled="1"/>
      </Archives>)";
}

TEST(Storage, DrivesAndVolumesAreListedAndRaiseAlarms) {
  Session session(Config());
  EXPECT_EQ(HXAPI_NumDrives(session), 2);
  EXPECT_EQ(TextFrom(HXAPI_GetDriveName, session, 1u), "/data2");
  EXPECT_EQ(TextFrom(HXAPI_GetDriveName, session, 2u), "<failed>");
  EXPECT_EQ(TextFrom(HXAPI_GetStorageName, session, 1u), "sda");
  EXPECT_EQ(TextFrom(HXAPI_GetStorageType, session, 0u), "Controller");
  EXPECT_EQ(TextFrom(HXAPI_GetStorageType, session, 2u), "<failed>");  // The time-lapse schedules are no volume.
  EXPECT_EQ(HXAPI_GetStorageNumDrives(session, 0), 0);
  EXPECT_EQ(HXAPI_GetStorageNumDrives(session, 1), 2);
  EXPECT_EQ(TextFrom(HXAPI_GetStorageDrive, session, 1u, 1u), "/data2");
  EXPECT_EQ(TextFrom(HXAPI_GetStorageDrive, session, 1u, 2u), "<failed>");
  EXPECT_EQ(HXAPI_GetServerInt(session, HXAPI_SERVER_INT_TIME_LAPSE), 5);
  EXPECT_EQ(HXAPI_GetServerInt(session, 2), -1);
  EXPECT_EQ(HXAPI_SetServerInt(session, HXAPI_SERVER_INT_TIME_LAPSE_SCHEDULE, 1), -1);

  session.ApplyStatus(R"(<Storage AlarmTime="7" ContentAge="true">
      <Disk Name="sda" Message="worn" Time="8" Milliseconds="9" Alarm="4"/><Controller Name="raid" Alarm="1"/>
      <Disk Time="1" Alarm="1"/><Drive Name="/data2" Message="full" Time="10" Milliseconds="11" Alarm="5"/>
      <Drive Name="/data1"/><Drive Name="unknown" Alarm="1"/></Storage>)");
  EXPECT_THAT(TakeAlarms(session),
              ElementsAre(Alarm{HXAPI_EVENT_CONTENT_AGE, 1, 0, 7}, Alarm{HXAPI_EVENT_DRIVE_ALARM, 1, 1, 10, 11},
                          Alarm{HXAPI_EVENT_DRIVE_ALARM, 0, 0}, Alarm{HXAPI_EVENT_VOLUME_ALARM, 4, 1, 8, 9}));
  EXPECT_EQ(TextFrom(HXAPI_GetDriveMessage, session, 1u), "full");
  EXPECT_EQ(TextFrom(HXAPI_GetStorageMessage, session, 1u), "worn");

  session.ApplyStatus(R"(<Storage Time="1"/><Storage Time="1"/><Storage Time="2"/>)");
  EXPECT_EQ(session.TakeEvents(HXAPI_EVENT_STORAGE_CHANGED).size(), 2u);

  session.ApplyConfig("");
  EXPECT_EQ(HXAPI_NumDrives(session), 2);
  session.ApplyConfig("<Storage/>");
  EXPECT_EQ(HXAPI_NumDrives(session), 0);
}

TEST(Archives, TargetsAreListedAndFollowTheStatus) {
  Session session(Config());
  EXPECT_EQ(HXAPI_GetNumTargets(session), 2);
  EXPECT_THAT(
      (std::vector{HXAPI_GetTargetId(session, 0), HXAPI_GetTargetID(session, 1), HXAPI_GetTargetId(session, 2)}),
      ElementsAre(kOtherTarget, kTarget, -1));
  EXPECT_EQ(HXAPI_GetTargetType(session, kTarget), 3);
  EXPECT_EQ(HXAPI_GetTargetEnabled(session, kOtherTarget), 0);
  EXPECT_EQ(HXAPI_GetTargetEnabled(session, 2), -1);
  EXPECT_EQ(TextFrom(HXAPI_GetTargetAddress, session, kTarget), "//nas/video");
  EXPECT_EQ(TextFrom(HXAPI_GetTargetMountPoint, session, kTarget), "/mnt/a");

  session.ApplyStatus(R"(<Storage Time="77"/>
      <Archives ID="{ArchivePI}" Time="20" FullScanBegin="1" FullScanEnd="2" DeltaScanBegin="3">
        <Archive ID="2" Time="21" Status="6" Active="1" ContentAge="0" UsedGB="1" TotalGB="2" FreeGB="3" Oldest="-4"
            PrematureDelete="5" TaskBegin="6" TaskEnd="7" HourBegin="8" HourEnd="9" HourCurrent="10" ArchivedMB="11"/>
        <Archive ID="1" Time="22"/><Archive ID="1" Status="1"/><Archive ID="9" Time="23"/></Archives>)");
  EXPECT_THAT(TakeAlarms(session), ElementsAre(Alarm{HXAPI_EVENT_ARCHIVE_REPORT, 0, kOtherTarget, 20},
                                               Alarm{HXAPI_EVENT_ARCHIVE_STATUS, 6, kTarget, 21},
                                               Alarm{HXAPI_EVENT_ARCHIVE_ACTIVITY, 1, kTarget, 21},
                                               Alarm{HXAPI_EVENT_CONTENT_AGE, 0, kTarget, 21},
                                               Alarm{HXAPI_EVENT_ARCHIVE_REPORT, 0, kOtherTarget, 22}));

  char address[6];
  HXAPI_TargetInfo target{.size = offsetof(HXAPI_TargetInfo, archivedMb) + 3, .address = address, .addressSize = 6};
  EXPECT_EQ(HXAPI_GetTargetInfo(session, kTarget, &target), -1);
  ++target.size;
  EXPECT_EQ(HXAPI_GetTargetInfo(session, kTarget, &target), 0);
  EXPECT_STREQ(address, "//nas");
  EXPECT_THAT(
      (std::vector<int64_t>{target.addressSize, target.percent, target.usedGb, target.totalGb, target.freeGb,
                            target.oldest, target.prematureDelete, target.taskBegin, target.taskEnd, target.hourBegin,
                            target.hourEnd, target.hourCurrent, target.archivedMb, target.contentAge}),
      ElementsAre(12, 80, 1, 2, 3, -4, 5, 6, 7, 8, 9, 10, 11, 0));
  target = {.size = sizeof target};
  EXPECT_EQ(HXAPI_GetTargetInfo(session, kTarget, &target), 0);
  EXPECT_EQ(target.contentAge, 90);

  const auto archiving = [&](uint32_t size) {
    HXAPI_ArchivingInfo info{.size = size};
    return std::vector<int64_t>{HXAPI_GetArchivingInfo(session, &info),
                                info.maxTargets,
                                info.fullScanBegin,
                                info.fullScanEnd,
                                info.deltaScanBegin,
                                info.storageTime,
                                info.contentAge};
  };
  EXPECT_THAT(archiving(39), ElementsAre(-1, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(HXAPI_GetArchivingInfo(session, nullptr), -1);
  EXPECT_THAT(archiving(48), ElementsAre(0, 3, 1, 2, 0, 0, 0));
  EXPECT_THAT(archiving(56), ElementsAre(0, 3, 1, 2, 0, 77, 30));
}

TEST(Archives, TimesReadAsTheServerWroteThem) {
  // Times are 32 bits, signed or not: one past 2^31 stays positive, and a wider one is none, so the last stays.
  Session session(Config());
  const auto status = [&](const std::string& time) {
    session.ApplyStatus("<Storage Time='" + time + "'/><Archives ID='{ArchivePI}' Time='1' FullScanBegin='" + time +
                        "' FullScanEnd='" + time + "'><Archive ID='2' Time='1' Oldest='" + time + "' TaskBegin='" +
                        time + "'/></Archives>");
    HXAPI_ArchivingInfo info{.size = sizeof info};
    HXAPI_TargetInfo target{.size = sizeof target};
    EXPECT_EQ(HXAPI_GetArchivingInfo(session, &info), 0);
    EXPECT_EQ(HXAPI_GetTargetInfo(session, kTarget, &target), 0);
    return std::vector{info.fullScanBegin, info.fullScanEnd, info.storageTime, target.oldest, target.taskBegin};
  };
  const std::pair<const char*, int64_t> cases[] = {{"2147483647", INT32_MAX},  {"2147483648", int64_t{1} << 31},
                                                   {"4294967295", UINT32_MAX}, {"4294967296", 5},
                                                   {"-2147483648", INT32_MIN}, {"-1", -1}};
  for (const auto& [text, time] : cases) {
    status("5");
    EXPECT_THAT(status(text), ::testing::Each(time)) << text;
  }
}

TEST(Archives, ChangesNeedTheModuleAndRoom) {
  Session session(Config(), HXAPI_ROLE_POWER_USER);
  EXPECT_EQ(HXAPI_CreateTarget(session, "//nas", "u", "p", 1, 50, 2), 0);
  session.ApplyConfig(Config(2));
  EXPECT_EQ(HXAPI_CreateTarget(session, "//nas", "u", "p", 1, 50, 1), -1);
  EXPECT_EQ(HXAPI_UpdateTarget(session, 2, "//nas", "u", nullptr, 1, 50, 1), -1);
  EXPECT_EQ(HXAPI_UpdateTarget(session, 2, "//nas", "u", "p", 1, 50, -1), 0);
  EXPECT_EQ(HXAPI_DeleteTarget(session, kTarget), 0);
  session.ApplyConfig(Config(-1));
  EXPECT_EQ(HXAPI_CreateTarget(session, "//nas", "u", "p", 1, 50, 1), -1);
  const auto isChange = [](const std::string& attributes) {
    return IsConfigChange(R"(<Archives ID="{ArchivePI}"><Archive )" + attributes + "/></Archives>");
  };
  const std::string settings = R"( Address="//nas" Username="u" Password="p" Type="1" Percent="50" )";
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(isChange(settings + "Enabled='1'"), isChange("ID='2'" + settings + "Enabled='0'"),
                          isChange("ID='2' Delete='1'")));

  session.ApplyConfig(ModulesSection("ArchivePI") + Config());
  EXPECT_EQ(HXAPI_GetNumTargets(session), 0);
  EXPECT_EQ(HXAPI_CreateTarget(session, "//nas", "u", "p", 1, 50, 1), -1);
  EXPECT_EQ(HXAPI_DeleteTarget(session, kTarget), -1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(Archives, EveryRequestNamesATargetByTheServersNumber) {
  // Hosts know a target by its whole id, with the module's bits; the server by its own number within the section of
  // that module.
  const auto target = [](const char* number, const char* address) {
    return std::string("<Archive ID='") + number + "' Address='" + address + "' MountPoint='m' Type='1' Enabled='1'/>";
  };
  Session session(Config() + "<Archives ID='{EncoderPI}' MaxTargets='3'>" + target("2", "other") +
                  target("65535", "last") + target("65536", "past") + "</Archives>" +
                  // A section of no module would give its target 0 the id of the recording schedules.
                  "<Archives ID='0' MaxTargets='3'>" + target("0", "none") + target("2", "none") + "</Archives>");
  const std::array<uint8_t, HXAPI_HOURS_PER_WEEK> week{};
  std::vector<int32_t> targets;
  std::vector<std::string> named;
  for (int32_t i = 0; i < HXAPI_GetNumTargets(session); ++i) {
    const int32_t id = HXAPI_GetTargetId(session, static_cast<uint32_t>(i));
    targets.push_back(id);
    EXPECT_EQ(HXAPI_UpdateTarget(session, id, "//nas", "u", "p", 1, 50, 1), 0);
    EXPECT_EQ(HXAPI_SetRecordArchiveSchedule(session, AudioId(0), id, week.data()), 0);
    EXPECT_EQ(HXAPI_DeleteTarget(session, id), 0);
    for (const Packet& request : session.TakeRequests()) {
      named.push_back(AttributeAt(request.payload, "Archives", "ID") + " " +
                      AttributeAt(request.payload, "Archives/Archive", "ID"));
    }
  }
  EXPECT_THAT(targets, ElementsAre(kEncoderModule | 2, kEncoderModule | 0xFFFF, kOtherTarget, kTarget));
  const std::string encoder = std::to_string(kEncoderModule) + " ";
  const std::string archive = std::to_string(kArchiveModule) + " ";
  EXPECT_THAT(named, ElementsAre(encoder + "2", encoder + "2", encoder + "2", encoder + "65535", encoder + "65535",
                                 encoder + "65535", archive + "1", archive + "1", archive + "1", archive + "2",
                                 archive + "2", archive + "2"));
}

template <typename Value>
using Week = std::array<Value, HXAPI_HOURS_PER_WEEK>;

TEST(Schedules, GettersExpandTheValidEntries) {
  Session session(Config());
  Week<uint8_t> week;
  week.fill(9);
  EXPECT_EQ(HXAPI_GetRecordArchiveSchedule(session, CameraId(0), 0, week.data()), 10);
  EXPECT_EQ(week, (Week<uint8_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(HXAPI_GetRecordArchiveSchedule(session, AudioId(0), kTarget, week.data()), 1);
  EXPECT_EQ(week, (Week<uint8_t>{0, 0, 0, 0, 0, 3}));
  EXPECT_EQ(HXAPI_GetRecordArchiveSchedule(session, CameraId(2), 0, week.data()), -1);
  EXPECT_EQ(week, Week<uint8_t>{});
  EXPECT_EQ(HXAPI_GetRecordArchiveSchedule(session, CameraId(0), kTarget, nullptr), 0);
  EXPECT_EQ(HXAPI_GetRecordArchiveSchedule(session, CameraStream(0), 0, nullptr), 0);
  EXPECT_EQ(HXAPI_GetRecordArchiveSchedule(session, CameraId(0), 7, nullptr), -1);
  EXPECT_EQ(HXAPI_GetRecordArchiveSchedule(session, AudioId(1), 0, nullptr), -1);

  Week<uint32_t> lapse{1};
  EXPECT_EQ(HXAPI_GetRecordArchiveTimeLapse(session, CameraId(1), 0, lapse.data()), 2);
  EXPECT_EQ(std::tuple(lapse[0], lapse[165], lapse[167]), std::tuple(0u, 0u, 4000000000u));
  EXPECT_EQ(HXAPI_GetRecordArchiveTimeLapse(session, CameraId(1), kTarget, nullptr), -1);
  EXPECT_EQ(HXAPI_GetRecordArchiveTimeLapse(session, AudioId(0), 0, nullptr), -1);

  session.ApplyConfig(R"(<Devices ID="{CameraPI}"><Device Number="1"><Video><Input Number="0" Name="Main"/></Video>
      <Context Number="2"><Video><Input Number="0" Name="Small"><Schedule><Entry FirstHour="0" LastHour="2" Record="1"/>
      </Schedule></Input></Video></Context></Device></Devices>)");
  EXPECT_EQ(HXAPI_GetRecordArchiveSchedule(session, CameraId(0), 0, nullptr), 0);
  EXPECT_EQ(HXAPI_GetRecordArchiveSchedule(session, 2u << 28 | CameraId(0), 0, nullptr), 3);
}

TEST(Schedules, SettersSendRunsThatCoverTheWeek) {
  Session session(Config());
  Week<uint8_t> week{3, 3};
  Week<uint32_t> lapse{};
  lapse.back() = 4000000000;
  EXPECT_EQ(HXAPI_SetRecordArchiveSchedule(session, CameraId(1), 0, week.data()), 0);
  EXPECT_EQ(HXAPI_SetRecordArchiveSchedule(session, AudioId(0), kTarget, Week<uint8_t>{}.data()), 0);
  EXPECT_EQ(HXAPI_SetRecordArchiveTimeLapse(session, CameraId(1), 0, lapse.data()), 0);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsConfigChange(Scheduled("Video", 1, R"(<Entry FirstHour="0" LastHour="1" Record="3"/>
                                              <Entry FirstHour="2" LastHour="167" Record="0"/>)")),
                          IsConfigChange(R"(<Archives ID="{ArchivePI}"><Archive ID="2">)" +
                                         Scheduled("Audio", 0, R"(<Entry FirstHour="0" LastHour="167" Archive="0"/>)") +
                                         "</Archive></Archives>"),
                          IsConfigChange(R"(<Storage ID="{PSFPI}">)" +
                                         Scheduled("Video", 1, R"(<Entry FirstHour="0" LastHour="166" TimeLapse="0"/>
          <Entry FirstHour="167" LastHour="167" TimeLapse="4000000000"/>)") +
                                         "</Storage>")));

  EXPECT_EQ(HXAPI_SetRecordArchiveSchedule(session, CameraId(2), 0, week.data()), -1);
  EXPECT_EQ(HXAPI_SetRecordArchiveSchedule(session, CameraId(0), 7, week.data()), -1);
  EXPECT_EQ(HXAPI_SetRecordArchiveSchedule(session, CameraId(0), 0, nullptr), -1);
  week.back() = HXAPI_SCHEDULE_MAX_VALUE + 1;
  EXPECT_EQ(HXAPI_SetRecordArchiveSchedule(session, CameraId(0), 0, week.data()), -1);
  EXPECT_EQ(HXAPI_SetRecordArchiveTimeLapse(session, CameraId(1), kTarget, lapse.data()), -1);
  EXPECT_EQ(HXAPI_SetRecordArchiveTimeLapse(session, CameraId(1), 0, nullptr), -1);
  session.ApplyConfig(R"(<Storage TimeLapseSchedule="0"/>)");
  EXPECT_EQ(HXAPI_SetRecordArchiveTimeLapse(session, CameraId(1), 0, lapse.data()), -1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(Schedules, EveryValidWeekSurvivesRunsAndXml) {
  const auto throughXml = [](const std::optional<Schedule>& runs, const NumberField& values = kHourValueField) {
    XmlDocument document("Input");
    WriteSchedule(runs.value(), document.root(), "Value");
    return ReadScheduleEntries(XmlDocument::Parse(AsText(document.Print())).root().Child("Schedule"), "Value", values);
  };
  std::mt19937 random(1);
  for (uint32_t round = 0; round < 600; ++round) {
    Week<uint8_t> week;
    Week<uint32_t> lapse;
    for (uint32_t hour = 0, value = 0; hour < week.size(); ++hour) {
      // From a change every hour to none in the week.
      if (hour == 0 || random() % (1 + round % 200) == 0) value = static_cast<uint32_t>(random());
      week[hour] = value % 4;
      lapse[hour] = week[hour] ? value : 0;
    }
    const auto hours = HXAPI_HOURS_PER_WEEK - std::ranges::count(week, 0);
    Week<uint8_t> weekBack;
    Week<uint32_t> lapseBack;
    ASSERT_EQ(FillScheduleWeek(throughXml(ScheduleWeekToRuns(week.data())), weekBack.data()), hours);
    ASSERT_EQ(FillTimeLapseWeek(throughXml(TimeLapseWeekToRuns(lapse.data()), kTimeLapseValueField), lapseBack.data()),
              hours);
    ASSERT_EQ(weekBack, week);
    ASSERT_EQ(lapseBack, lapse);
  }
}

}  // namespace
}  // namespace hx::test
