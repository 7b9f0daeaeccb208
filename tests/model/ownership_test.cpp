/*
 * Checks which client owns the update, users, user groups and alerts, and how that limits the
 * changes a host may send. The tests load a configuration with several owners, then list them,
 * look them up, claim or release items and edit alerts. Claims need a name set with
 * HXAPI_SetOwnershipName first; that name goes out as ClientID with each change, and it decides
 * which owner counts as another. The name outlasts a new configuration.
 */
#include "display/window_connection.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

// Only "them" and "us" count as owners: the first entry has no ClientID, and "idle" holds nothing,
// its Update having ID 0 and its Alerts no ID. Of the alerts, 6 and 5 are valid; 37 is past the
// last id, 1 has a level of 3 and 2 lacks Enabled.
constexpr const char* kOwners = R"(
<Ownerships>
  <Ownership><Users/></Ownership>
  <Ownership ClientID="idle"><Update ID="0"/><Alerts/></Ownership>
  <Ownership ClientID="them"><Update ID="1"/><Alerts ID="1"><Alert ID="5"/><Alert/></Alerts>
    <Users><User Username="ADMIN"/><User/><User Username="Ann"/></Users><Users><UserGroup ID="g1"/></Users></Ownership>
  <Ownership ClientID="us"><Alerts ID="1"><Alert ID="6"/></Alerts></Ownership>
</Ownerships>
<Alerts IsSupported="1">
  <Alert ID="6" Level="2" Enabled="1"/><Alert ID="37" Level="1" Enabled="1"/><Alert ID="1" Level="3" Enabled="1"/>
  <Alert ID="2" Level="1"/><Alert ID="5" Level="1" Enabled="0"/>
</Alerts>)";

// Users without a name and Alerts without an Alert inside stand for all users and all alerts.
constexpr const char* kOwnerOfAll =
    R"(<Ownerships><Ownership ClientID="them"><Users/><Alerts ID="1"/></Ownership></Ownerships>)";

auto IsChangeBy(const std::string& client, const std::string& section) {
  return IsRequest(kConfig, 3, "<hxDVR Delta='1' ClientID='" + client + "'>" + section + "</hxDVR>");
}

// The tag of Ownership is left open, so rest must begin with its closing bracket or with further
// attributes such as Delete.
auto IsOwnershipChange(const std::string& client, const std::string& rest) {
  return IsChangeBy(
      client, "<Ownerships ID='{StreamPI}'><Ownership ClientID='" + client + "'" + rest + "</Ownership></Ownerships>");
}

TEST(Ownership, OwnersAndTheirItemsAreListed) {
  Session session;
  char text[8];
  HXAPI_OwnershipInfo info{.size = sizeof info, .owner = text, .ownerSize = 4};
  EXPECT_EQ(HXAPI_GetOwnershipInfo(session, 0, &info), -1);
  EXPECT_EQ(HXAPI_SetOwnershipName(session, "us"), HXAPI_OWNERSHIP_UNAVAILABLE);

  session.ApplyConfig(kOwners);
  EXPECT_EQ(HXAPI_NumOwners(session), 2);
  // "them" needs five characters and ownerSize says four. The failed call leaves the needed size
  // in info, which is why the same call succeeds next.
  EXPECT_EQ(HXAPI_GetOwnershipInfo(session, 0, &info), HXAPI_OWNER_TEXT_NOT_COPIED);
  EXPECT_EQ(HXAPI_GetOwnershipInfo(session, 0, &info), 0);
  EXPECT_STREQ(text, "them");
  // The User and the Alert without a name or id are not counted, and neither do they take up an
  // index below.
  EXPECT_THAT((std::vector{info.areas, info.userCount, info.userGroupCount, info.alertCount}),
              ElementsAre(HXAPI_OWNS_UPDATE, 2, 1, 1));
  EXPECT_EQ(HXAPI_GetOwnershipInfo(session, 2, &info), HXAPI_OWNER_INFO_BAD_INDEX);

  const auto item = [&](uint32_t owner, int32_t kind, uint32_t index) {
    // Cleared first, so a failed call shows an empty text and not the one from the call before.
    text[0] = '\0';
    HXAPI_OwnershipItem out{.size = sizeof out, .kind = kind, .text = text, .textSize = sizeof text};
    const int32_t result = HXAPI_GetOwnershipItem(session, owner, &out, index);
    return std::tuple(result, std::string(text), out.alertId);
  };
  EXPECT_EQ(item(0, HXAPI_OWNED_USER, 1), std::tuple(0, "Ann", 0));
  EXPECT_EQ(item(0, HXAPI_OWNED_USER_GROUP, 0), std::tuple(0, "g1", 0));
  EXPECT_EQ(item(1, HXAPI_OWNED_ALERT, 0), std::tuple(0, "", 6));
  EXPECT_EQ(item(2, HXAPI_OWNED_ALERT, 0), std::tuple(HXAPI_OWNER_ITEM_BAD_INDEX, "", 0));
  EXPECT_EQ(item(0, 4, 0), std::tuple(HXAPI_OWNER_ITEM_BAD_KIND, "", 0));
  EXPECT_EQ(item(0, HXAPI_OWNED_USER, 2), std::tuple(HXAPI_OWNER_ITEM_BAD_ITEM, "", 0));
  EXPECT_EQ(item(0, HXAPI_OWNED_ALERT, 1), std::tuple(HXAPI_OWNER_ITEM_BAD_ITEM, "", 0));
}

TEST(Ownership, LookupsAndTheForcedReleaseFindTheOwner) {
  Session session(kOwners);
  // The reference stays good across the ApplyConfig below, which refills the same object.
  Ownerships& ownerships = CWindowConnection::From(session).data().ownerships;
  EXPECT_EQ(ownerships.FindOwnership(HXAPI_OWNS_UPDATE), "them");
  // The match is not simply blind to case: "admin" finds ADMIN, but "ann" does not find Ann.
  EXPECT_EQ(ownerships.FindOwnership(HXAPI_OWNS_USERS, OwnedKind::kUser, "admin"), "them");
  EXPECT_EQ(ownerships.FindOwnership(HXAPI_OWNS_USERS, OwnedKind::kUser, "ann"), "");
  EXPECT_EQ(ownerships.FindOwnership(0, OwnedKind::kUser, "g1"), "");

  // Nobody owns this user, so nothing is sent. The release after it goes out under the owner's
  // ClientID, although this host has set no name.
  ownerships.ForceReleaseOwnership(0, OwnedKind::kUser, "nobody's");
  ownerships.ForceReleaseOwnership(0, OwnedKind::kUserGroup, "g1");
  EXPECT_THAT(session.TakeRequest(), IsOwnershipChange("them", " Delete='1'><Users><UserGroup ID='g1'/></Users>"));

  session.ApplyConfig(kOwnerOfAll);
  EXPECT_TRUE(ownerships.IsOwnedByOther(HXAPI_OWNS_USERS, OwnedKind::kUser, "ann"));
  // Once the host takes the owner's name, the same item is its own.
  EXPECT_EQ(HXAPI_SetOwnershipName(session, "them"), 0);
  EXPECT_FALSE(ownerships.IsOwnedByOther(HXAPI_OWNS_USERS, OwnedKind::kUser, "ann"));
}

TEST(Ownership, ClaimsAreSentOrRefusedWithTheirCode) {
  const char* const users[] = {"Bob", "Cy", nullptr};
  const int32_t alerts[] = {1, 2};
  // Areas 7 claims all three areas as a whole. The request lists those first, then each user and
  // group in a Users element of its own, and the alerts together in one.
  const HXAPI_OwnershipInfo claim{.areas = 7,
                                  .userNames = users,
                                  .userCount = 2,
                                  .userGroupIds = users,
                                  .userGroupCount = 1,
                                  .alertIds = alerts,
                                  .alertCount = 2};
  Session session(kOwners);
  EXPECT_EQ(HXAPI_SetOwnershipName(session, nullptr), -1);
  EXPECT_EQ(HXAPI_UpdateOwnership(session, &claim, 0), HXAPI_OWNERSHIP_NO_NAME);
  EXPECT_EQ(HXAPI_SetOwnershipName(session, "us"), 0);
  EXPECT_EQ(HXAPI_UpdateOwnership(session, &claim, 0), 0);
  const HXAPI_OwnershipInfo allUsers{.areas = HXAPI_OWNS_USERS};
  EXPECT_EQ(HXAPI_UpdateOwnership(session, &allUsers, 1), 0);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(IsOwnershipChange("us", R"(>
      <Users/><Update ID="{UpdatePI}"/><Alerts ID="{GroupsPI}"/>
      <Users><User Username="Bob"/></Users><Users><User Username="Cy"/></Users><Users><UserGroup ID="Bob"/></Users>
      <Alerts ID="{GroupsPI}"><Alert ID="1"/><Alert ID="2"/></Alerts>)"),
                                                  IsOwnershipChange("us", " Delete='1'><Users/>")));

  session.ApplyConfig(ModulesSection("GroupsPI"));
  // Area bit 8 is unknown and so claims nothing. A count without its array is refused, as is a
  // count of 3 that reaches the null at the end of users. Claims on alerts fail here because the
  // new configuration gives them no module.
  const std::pair<HXAPI_OwnershipInfo, int32_t> kRefused[] = {
      {{.areas = 8}, HXAPI_OWNERSHIP_EMPTY},
      {{.areas = HXAPI_OWNS_ALERTS}, HXAPI_OWNERSHIP_NO_MODULE},
      {{.alertIds = alerts, .alertCount = 1}, HXAPI_OWNERSHIP_NO_MODULE},
      {{.userCount = 1}, -1},
      {{.userGroupIds = users, .userGroupCount = 3}, -1},
      {{.alertCount = 1}, -1},
  };
  for (const auto& [info, result] : kRefused) EXPECT_EQ(HXAPI_UpdateOwnership(session, &info, 0), result);
  EXPECT_EQ(HXAPI_UpdateOwnership(session, nullptr, 0), HXAPI_OWNERSHIP_UNAVAILABLE);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(Indicators, ValidAlertsAreListed) {
  Session session(kOwners);
  // A status message does not switch the alerts off; the configuration below does.
  session.ApplyStatus("<Alerts IsSupported='0'/>");
  HXAPI_IndicatorSetting alerts[2] = {{sizeof alerts[0]}, {sizeof alerts[0]}};
  uint32_t count = 1;
  // With room for one, the call copies nothing and sets count to the 2 that it needs.
  EXPECT_EQ(HXAPI_GetIndicatorSettings(session, alerts, &count), 0);
  EXPECT_EQ(std::pair(count, alerts[0].id), std::pair(2u, 0));
  EXPECT_EQ(HXAPI_GetIndicatorSettings(session, alerts, &count), 0);
  EXPECT_EQ(std::tuple(alerts[0].id, alerts[0].level, alerts[0].enabled, alerts[1].id), std::tuple(6, 2, 1, 5));
  alerts[1].size = 0;
  EXPECT_EQ(HXAPI_GetIndicatorSettings(session, alerts, &count), HXAPI_INDICATORS_BAD_SIZE);

  // The second entry still has size 0, yet the answer is that alerts are unsupported, so that is
  // checked first.
  session.ApplyConfig("<Alerts IsSupported='0'/>");
  EXPECT_EQ(HXAPI_GetIndicatorSettings(session, alerts, &count), HXAPI_INDICATORS_UNSUPPORTED);
  EXPECT_EQ(HXAPI_SetIndicatorSettings(session, alerts, 1), HXAPI_INDICATORS_UNSUPPORTED);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(Indicators, WhatIsListedGoesBackAsRead) {
  // The setter takes ids 0 to 36, so the list holds no other.
  Session session(R"(<Alerts IsSupported="1"><Alert ID="-1" Level="1" Enabled="1"/><Alert ID="0" Level="2" Enabled="1"/>
      <Alert ID="-2147483648" Level="1" Enabled="0"/><Alert ID="36" Level="1" Enabled="0"/></Alerts>)");
  std::array<HXAPI_IndicatorSetting, 4> alerts{};
  for (HXAPI_IndicatorSetting& alert : alerts) alert.size = sizeof alert;
  uint32_t count = alerts.size();
  ASSERT_EQ(HXAPI_GetIndicatorSettings(session, alerts.data(), &count), 0);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(std::pair(alerts[0].id, alerts[1].id), std::pair(0, 36));
  EXPECT_EQ(HXAPI_SetIndicatorSettings(session, alerts.data(), count), 0);
  EXPECT_THAT(session.TakeRequest(), IsConfigChange(R"(<Alerts ID="{GroupsPI}">
      <Alert ID="0" Level="2" Enabled="1"/><Alert ID="36" Level="1" Enabled="0"/></Alerts>)"));
}

TEST(Indicators, AChangeLeavesOutWhatOthersOwn) {
  Session session(kOwners);
  ASSERT_EQ(HXAPI_SetOwnershipName(session, "us"), 0);
  // Alert 5 belongs to "them" and is left out. Alert 6 comes twice and the later entry wins, with
  // level 2 and enabled 0. The 9 of alert 36 is sent as 1. The sizes of 0 do not matter to the
  // setter.
  const HXAPI_IndicatorSetting alerts[] = {{0, 5, 1, 1}, {0, 6, 1, 1},  {0, 36, 1, 9},
                                           {0, 6, 2, 0}, {0, 37, 1, 1}, {0, 0, 3, 1}};
  EXPECT_EQ(HXAPI_SetIndicatorSettings(session, alerts, 4), 0);
  EXPECT_THAT(session.TakeRequest(), IsChangeBy("us", R"(<Alerts ID="{GroupsPI}">
      <Alert ID="6" Level="2" Enabled="0"/><Alert ID="36" Level="1" Enabled="1"/></Alerts>)"));

  // Alert 5 alone leaves nothing to send, which has its own code.
  EXPECT_EQ(HXAPI_SetIndicatorSettings(session, alerts, 1), HXAPI_INDICATORS_NOT_SENT);
  // One bad entry, here id 37, refuses the whole call, even though the four before it would pass.
  EXPECT_EQ(HXAPI_SetIndicatorSettings(session, alerts, 5), HXAPI_INDICATORS_BAD_VALUE);
  EXPECT_EQ(HXAPI_SetIndicatorSettings(session, alerts + 5, 1), HXAPI_INDICATORS_BAD_VALUE);
  // The count is judged before the entries are read: id 37 among them would otherwise give the
  // code for a bad value, and the array ends long before that count.
  EXPECT_EQ(HXAPI_SetIndicatorSettings(session, alerts, HXAPI_INDICATOR_COUNT + 1), HXAPI_INDICATORS_BAD_SIZE);
  // "them" now owns all alerts, so the four entries that passed above are held back.
  session.ApplyConfig(kOwnerOfAll);
  EXPECT_EQ(HXAPI_SetIndicatorSettings(session, alerts, 4), HXAPI_INDICATORS_NOT_SENT);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

}  // namespace
}  // namespace hx::test
