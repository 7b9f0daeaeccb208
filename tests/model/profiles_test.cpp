/*
 * Loads XML for notification and export profiles into a Session and reads it back through the
 * HXAPI getters. A caller takes a count, turns an index into a profile id, puts that id into a
 * struct whose size field is filled in, and then asks for the details. The tests also pin down
 * duplicate ids, nameless profiles, indexes past the end and ids too wide for 32 bits.
 */
#include "support/devices.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using Texts = std::vector<std::string>;

TEST(Profiles, MailServersProfilesAndRecipientsAreListed) {
  Session session(R"(<Notify>
      <Servers><smtp description="Office" address="mail.example" port="587"><Authentication username="u" password="p"/></smtp>
        <smtp/></Servers>
      <Profiles><smtp ID="7" subject="Replaced"/><smtp ID="3"/>
        <smtp ID="7" attach="1" description="Alarm" ThrottleSeconds="60" from="dvr@example" subject="Motion">
          <to>a@example</to><body>Two&#10;lines<to>no recipient</to></body>
          <recipients><bcc>b@example</bcc><other>x</other><cc/></recipients></smtp></Profiles></Notify>)");
  EXPECT_EQ(HXAPI_NumNotifyServers(session), 2);
  HXAPI_NotifyServerInfo server{.size = sizeof server};
  ASSERT_EQ(HXAPI_GetNotifyServerInfo(session, &server), 0);
  EXPECT_THAT(
      (Texts{server.description, server.address, std::to_string(server.port), server.username, server.password}),
      ElementsAre("Office", "mail.example", "587", "u", "p"));
  server.index = 2;
  EXPECT_EQ(HXAPI_GetNotifyServerInfo(session, &server), -1);

  // Three smtp elements leave two profiles, because the second one with ID 7 replaces the first,
  // subject included. Index 1 yields 7 and index 2, past the end, yields 0.
  EXPECT_EQ(HXAPI_NumNotifyProfiles(session), 2);
  EXPECT_EQ(HXAPI_GetNotifyProfileId(session, 2), 0u);
  HXAPI_NotifyProfileInfo profile{.size = sizeof profile, .profileId = HXAPI_GetNotifyProfileId(session, 1)};
  ASSERT_EQ(HXAPI_GetNotifyProfileInfo(session, &profile), 0);
  EXPECT_THAT((Texts{profile.description, profile.from, profile.subject, profile.body}),
              ElementsAre("Alarm", "dvr@example", "Motion", "Two\nlines"));
  EXPECT_EQ(std::tuple(profile.attach, profile.throttleSeconds, profile.recipientCount), std::tuple(1, 60, 3u));
  // A struct one byte short of the expected size is refused.
  --profile.size;
  EXPECT_EQ(HXAPI_GetNotifyProfileInfo(session, &profile), -1);

  Texts recipients;
  // The index climbs from 0 until the getter fails past the last recipient. The leading digit is
  // the kind: 1 for to, 2 for cc, 3 for bcc. The address inside the body and the unknown element
  // are passed over, while the empty cc still counts and gives a bare "2".
  for (HXAPI_NotifyRecipient out{sizeof out, 7}; HXAPI_GetNotifyProfileRecip(session, &out) == 0; ++out.index) {
    recipients.push_back(std::to_string(out.kind) + out.address);
  }
  EXPECT_THAT(recipients, ElementsAre("1a@example", "3b@example", "2"));
}

TEST(Profiles, ExportsListEverySourceThatTheyNameInOrder) {
  Session session(DevicesSection(2, {}, {AudioSpec{}}) + R"(<Export>
      <Profile ID="5" Name="Night" Before="30" After="60" ExportPSFileOnly="1" ExportPath="/out" ExportName="clip">
        <Devices ID="{CameraPI}"><Device Number="1">
          <Video><Input Number="1"/><Input Number="9"/></Video><Audio><Input Number="0"/></Audio></Device></Devices>
      </Profile><Profile ID="1" Name=""/><Profile ID="2" Name="Empty"/></Export>)");
  // The profile with the empty name does not count, so ids 2 and 5 remain, and index 1 is 5
  // although that one comes first in the XML.
  EXPECT_EQ(HXAPI_NumExportProfiles(session), 2);
  HXAPI_ExportProfileInfo info{.size = sizeof info, .profileId = HXAPI_GetExportProfileId(session, 1)};
  ASSERT_EQ(HXAPI_GetExportProfileInfo(session, &info), 0);
  EXPECT_THAT((Texts{info.name, info.exportPath, info.exportName}), ElementsAre("Night", "/out", "clip"));
  EXPECT_EQ(std::tuple(info.before, info.after, info.burnOpticalMedia, info.programStreamOnly),
            std::tuple(30, 60, 0, 1));
  EXPECT_THAT(std::vector(info.sources, info.sources + info.sourceCount),
              ElementsAre(CameraId(1), CameraId(9), AudioId(0)));

  // The struct is reused, so the getter has to overwrite the former sources: without a Devices
  // element they become null with a count of 0, and the missing Before reads as -1.
  info.profileId = 2;
  ASSERT_EQ(HXAPI_GetExportProfileInfo(session, &info), 0);
  EXPECT_EQ(std::tuple(info.before, info.sourceCount, info.sources), std::tuple(-1, 0u, nullptr));
  info.profileId = 1;
  EXPECT_EQ(HXAPI_GetExportProfileInfo(session, &info), -1);
}

TEST(Profiles, AnIdThat32BitsDoNotHoldNamesNoProfile) {
  std::string notify;
  std::string exports;
  // Cut to 32 bits, 2^32 and 2^64 would both become 0 and could replace the profile named "first".
  // The negative id is one below the smallest signed 32-bit number.
  for (const char* id : {"0", "4294967296", "-2147483649", "18446744073709551616"}) {
    const std::string name = id[0] == '0' ? "first" : "wide";
    notify += "<smtp ID='" + std::string(id) + "' description='" + name + "'/>";
    exports += "<Profile ID='" + std::string(id) + "' Name='" + name + "'/>";
  }
  Session session("<Notify><Profiles>" + notify + "</Profiles></Notify><Export>" + exports + "</Export>");
  EXPECT_EQ(std::pair(HXAPI_NumNotifyProfiles(session), HXAPI_NumExportProfiles(session)), std::pair(1, 1));
  HXAPI_NotifyProfileInfo profile{.size = sizeof profile, .profileId = 0};
  ASSERT_EQ(HXAPI_GetNotifyProfileInfo(session, &profile), 0);
  HXAPI_ExportProfileInfo exported{.size = sizeof exported, .profileId = 0};
  ASSERT_EQ(HXAPI_GetExportProfileInfo(session, &exported), 0);
  EXPECT_THAT((Texts{profile.description, exported.name}), ElementsAre("first", "first"));
}

}  // namespace
}  // namespace hx::test
