/*
 * Checks serial profiles with their fonts, markers, keywords, masks, replacements, rules and
 * patterns, and the alarms that refer to them. The constants and builders at the top put together
 * one section, including entries that the getters leave out. A change sends all the profiles
 * again, the changed one first and the others behind it, so expected requests are built from the
 * same pieces. They start from the configuration last applied: one update leaves no trace in the
 * request of the next.
 */
#include "support/exact_buffer.h"
#include "support/expat_reader.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using ::testing::_;
using ::testing::FieldsAre;
using ::testing::HasSubstr;
using ::testing::StrEq;

constexpr uint32_t kBare = kPosModule | 1;
constexpr uint32_t kTill = kPosModule | 2;

// The till's parts as the server sends them, in its order and naming, with what the model drops.
const std::string kTillFont =
    R"(<Font FontSize="12" FontFaceName="Mono" Underline="1" FontColorRed="1" FontColorGreen="2" FontColorBlue="3"/>)";
// Two keywords are held, 3 and 4, in the order of their ids. The second one with id 4 loses to the
// first, and those without an id or a value are dropped.
const std::string kTillKeywords = R"(<Keyword ID="4" Value="VOID" Alarm="1"/><Keyword ID="4" Value="again"/>)"
                                  R"(<Keyword Value="no id"/><Keyword ID="9"/><Keyword ID="3" Value="SALE"/>)";
// The entry without a Value is not held, and the same goes for the replacements below, but both
// must go back to the server.
const std::string kTillMasks = R"(<Mask Value="CARD" Live="1"/><Mask Live="1"/>)";
const std::string kTillReplaces = R"(<CharMask Value="#" Replace="*" Live="1" Record="1"/><CharMask Replace="x"/>)";
// The reference stands on the right, so the pattern reads as side 1 with the text EUR.
const std::string kPattern =
    R"(<Pattern ID="8" ReferenceLeft="" ReferenceRight="EUR" Operator="3" Value="100" ReferenceMatchType="2"/>)";
// The defaults give the rule as it came; a test passes another name or other patterns to describe
// the changed one.
std::string Rule(const std::string& name = "Large", const std::string& patterns = kPattern) {
  return R"(<Rule ID="6" Name=")" + name + R"(" Any="1" Alarm="1">)" + patterns + "</Rule>";
}
const std::string kNoIdRule = R"(<Rule Name="No id"/>)";
// Shelf is read by none of the calls here and has to come back as it was. The start marker is a
// single control character, written as a character reference.
const std::string kTillAttributes =
    R"(ID="2" Name="Till" CaseXOT="0" CaseKeyword="1" CaseMask="1" CaseRules="1" SOT="&#2;" EOT="end" XmlData="1")"
    R"( Shelf="north")";

// The font stands first and the other parts follow as given, so a test can leave out a list or
// append a new one.
std::string Till(const std::string& parts = kTillKeywords + kTillMasks + kTillReplaces + Rule() + kNoIdRule,
                 const std::string& attributes = kTillAttributes) {
  return "<Profile " + attributes + ">" + kTillFont + parts + "</Profile>";
}
// The font gives no size and no blue part, which makes this the profile for defaults: its
// incomplete colour is reported as the default 0x808000, not as red.
const std::string kBareElement =
    R"(<Profile ID="1" Name="Bare"><Font FontFaceName="Arial" FontColorRed="255" FontColorGreen="0"/></Profile>)";
// Profiles that the model drops, or that share an id with an earlier one, go back all the same.
const std::string kUnheld = R"(<Profile ID="1" Name="Second"/><Profile ID="5"/><Profile Name="No id"/>)";
// The till comes before the bare profile, while the getters go by id and give the till at index 1.
const std::string kProfiles = Till() + kBareElement + kUnheld;
const std::string kConfig = R"(<POSATM ID="{POSPI}" NextPOSID="7" Retention="-30" HasSOT="1" HasCharFilter="1"
    HasRules="1" HasXmlFormatting="1">)" +
                            kProfiles + "</POSATM>";

// A new profile has the default font.
const std::string kDefaultFont = R"(<Font Style="90" Underline="0" FontFaceName="Arial" FontFamily="74" FontWeight="90"
    FontSize="9" FontColorBlue="0" FontColorRed="128" FontColorGreen="128"/>)";
/// The profiles after a changed till, in the server's order.
const std::string kOthers = kBareElement + kUnheld;

// Expects no Retention unless a test adds it through next, as the one that sets the retention
// does.
auto Carries(const std::string& profiles, const std::string& next = "NextPOSID='7'") {
  return IsConfigChange("<POSATM ID='{POSPI}' HasCharFilter='1' HasSOT='1' HasRules='1' " + next + ">" + profiles +
                        "</POSATM>");
}

/// For the texts of a request, which the library does not change.
char* Text(const char* text) { return const_cast<char*>(text); }

/// The fields after the face name, in their order.
std::array<int32_t, 17> NumbersOf(const HXAPI_SerialProfileSettings& settings) {
  std::array<int32_t, 17> numbers{};
  // Copies 17 neighbouring members in one go, which relies on four bytes for each and no gap
  // between them. A member added among them would shift the expected lists.
  std::memcpy(numbers.data(), &settings.fontFaceNameSize, sizeof numbers);
  return numbers;
}

TEST(SerialProfiles, GettersGiveWhatIsComplete) {
  Session session(kConfig, HXAPI_ROLE_LIVE_ONLY);
  EXPECT_EQ(HXAPI_NumSerialProfiles(session), 2);
  EXPECT_EQ(HXAPI_GetSerialProfileId(session, 1), kTill);
  EXPECT_EQ(HXAPI_GetSerialProfileId(session, 2), 0xFFFFFFFF);

  ExactBuffer a(4), b(5);
  HXAPI_SerialProfileInfo info{sizeof info, a, 4};
  // Four bytes take "Til" and the terminator, and the size comes back as 5. The counts cover
  // complete entries alone: two keywords and one each of masks, replacements and rules.
  ASSERT_EQ(HXAPI_GetSerialProfileInfo(session, kTill, &info), 0);
  EXPECT_THAT(info, FieldsAre(_, StrEq("Til"), 5, 2, 1, 1, 1));
  // The size ends before ruleCount, which must therefore keep its 9.
  info = {offsetof(HXAPI_SerialProfileInfo, ruleCount), b, 5, 9, 9, 9, 9};
  ASSERT_EQ(HXAPI_GetSerialProfileInfo(session, kBare, &info), 0);
  EXPECT_THAT(info, FieldsAre(_, StrEq("Bare"), 5, 0, 0, 0, 9));

  HXAPI_SerialProfileSettings settings{sizeof settings, b, 5};
  // No profile has the id 0, hence -2, but the retention belongs to the section and is filled in
  // all the same.
  EXPECT_EQ(HXAPI_GetSerialProfileSettings(session, 0, &settings), -2);
  EXPECT_EQ(settings.retention, -30);
  ASSERT_EQ(HXAPI_GetSerialProfileSettings(session, kTill, &settings), 0);
  EXPECT_EQ(b.text(), "Mono");
  EXPECT_THAT(NumbersOf(settings), ElementsAre(5, 0x010203, 12, 74, 90, 90, 1, 0, 1, 1, 0, 1, -30, 1, 1, 1, 1));
  // Arial needs 6 bytes and the buffer has 5. Unlike the profile name above, the face name is not
  // cut: the buffer keeps Mono, the result is 1, and the numbers are still filled.
  ASSERT_EQ(HXAPI_GetSerialProfileSettings(session, kBare, &settings), 1);
  EXPECT_EQ(b.text(), "Mono");
  EXPECT_THAT(NumbersOf(settings), ElementsAre(6, 0x808000, 9, 74, 90, 90, 0, 1, 0, 0, 0, 0, -30, 1, 1, 1, 1));

  HXAPI_SerialTransmissionMarkersInfo markers{sizeof markers, a, 4, b, 5};
  ASSERT_EQ(HXAPI_GetSerialTransmissionMarkers(session, kTill, &markers), 0);
  EXPECT_THAT(markers, FieldsAre(_, StrEq("\2"), 2, StrEq("end"), 4, 1));
  HXAPI_SerialKeywordInfo keyword{sizeof keyword, 0, b, 5};
  ASSERT_EQ(HXAPI_GetSerialKeyword(session, kTill, 1, &keyword), 0);
  EXPECT_THAT(keyword, FieldsAre(_, 4, StrEq("VOID"), 5, 1));
  HXAPI_SerialLineMaskInfo mask{sizeof mask, b, 5};
  ASSERT_EQ(HXAPI_GetSerialLineMask(session, kTill, 0, &mask), 0);
  EXPECT_THAT(mask, FieldsAre(_, StrEq("CARD"), 5, 1));
  HXAPI_SerialReplaceInfo replace{sizeof replace, a, 4, b, 5};
  ASSERT_EQ(HXAPI_GetSerialReplace(session, kTill, 0, &replace), 0);
  // The last field adds 1 for Live and 2 for Record, which makes 3; the mask above has Live alone
  // and gives 1.
  EXPECT_THAT(replace, FieldsAre(_, StrEq("#"), 2, StrEq("*"), 2, 3));
  HXAPI_SerialRuleInfo rule{sizeof rule, 0, b, 5};
  ASSERT_EQ(HXAPI_GetSerialRule(session, kTill, 0, &rule), 0);
  EXPECT_THAT(rule, FieldsAre(_, 6, StrEq("Larg"), 6, 1));
  HXAPI_SerialRulePatternInfo pattern{sizeof pattern, 0, 0, a, 4, 0, b, 5};
  ASSERT_EQ(HXAPI_GetSerialRulePattern(session, kTill, 0, 0, &pattern), 0);
  EXPECT_THAT(pattern, FieldsAre(_, 8, 1, StrEq("EUR"), 4, 3, StrEq("100"), 4));

  EXPECT_EQ(HXAPI_GetSerialKeyword(session, kTill, 2, &keyword), -1);
  EXPECT_EQ(HXAPI_GetSerialLineMask(session, kTill, 1, &mask), -1);
  EXPECT_EQ(HXAPI_GetSerialReplace(session, kTill, 1, &replace), -1);
  EXPECT_EQ(HXAPI_GetSerialReplace(session, 0, 0, &replace), -1);
  // These structures are now too small. For rules and patterns that is checked last, so an unknown
  // profile, rule or pattern still gets its own code before the size does.
  info.size = settings.size = markers.size = keyword.size = rule.size = pattern.size = 4;
  EXPECT_EQ(HXAPI_GetSerialProfileInfo(session, kTill, &info), -1);
  EXPECT_EQ(HXAPI_GetSerialKeyword(session, kTill, 0, &keyword), -1);
  EXPECT_EQ(HXAPI_GetSerialProfileSettings(session, kTill, &settings), -3);
  EXPECT_EQ(HXAPI_GetSerialTransmissionMarkers(session, kTill, &markers), -3);
  EXPECT_EQ(HXAPI_GetSerialRule(session, 0, 0, &rule), -2);
  EXPECT_EQ(HXAPI_GetSerialRule(session, kTill, 1, &rule), -3);
  EXPECT_EQ(HXAPI_GetSerialRule(session, kTill, 0, &rule), -4);
  EXPECT_EQ(HXAPI_GetSerialRulePattern(session, kTill, 1, 0, &pattern), -3);
  EXPECT_EQ(HXAPI_GetSerialRulePattern(session, kTill, 0, 1, &pattern), -4);
  EXPECT_EQ(HXAPI_GetSerialRulePattern(session, kTill, 0, 0, &pattern), -5);
}

// Id 0 adds a profile, a name renames one and a null name removes it. The new profile takes the
// section's NextPOSID of 7, and the request raises that to 8. Profile 5 stands in the
// configuration without a name, so it is not held and the rename gets -3.
TEST(SerialProfiles, AProfileIsAddedRenamedAndRemovedWithAllTheOthers) {
  Session session(kConfig);
  const HXAPI_SerialProfileInfo named{.name = Text("New")}, nameless{};
  EXPECT_EQ(HXAPI_UpdateSerialProfileInfo(session, 0, &named), 0);
  EXPECT_EQ(HXAPI_UpdateSerialProfileInfo(session, kTill, &named), 0);
  EXPECT_EQ(HXAPI_UpdateSerialProfileInfo(session, kBare, &nameless), 0);
  EXPECT_EQ(HXAPI_UpdateSerialProfileInfo(session, kPosModule | 5, &named), -3);
  EXPECT_EQ(HXAPI_UpdateSerialProfileInfo(session, 0, &nameless), -4);
  EXPECT_EQ(HXAPI_UpdateSerialProfileInfo(session, 0, nullptr), -5);
  // What a new profile starts with: empty markers and, of the flags, CaseXOT alone set.
  const std::string created = R"(<Profile ID="7" Name="New" SOT="" EOT="" CaseXOT="1" CaseMask="0" CaseCharMask="0"
      CaseKeyword="0" CaseRules="0" XmlData="0">)" +
                              kDefaultFont + "</Profile>";
  std::string renamed = kTillAttributes;
  renamed.replace(renamed.find("Till"), 4, "New");
  EXPECT_THAT(
      session.TakeRequests(),
      ElementsAre(Carries(created + kProfiles, "NextPOSID='8'"),
                  Carries(Till(kTillKeywords + kTillMasks + kTillReplaces + Rule() + kNoIdRule, renamed) + kOthers),
                  Carries(Till() + kUnheld)));
}

TEST(SerialProfiles, SettingsAndMarkersAreChanged) {
  Session session(kConfig);
  // Any value other than 0 sets a flag, so the 5 and the 7s go out as 1. The colour 0x0A0B0C
  // splits into red 10, green 11 and blue 12, and the null face name becomes an empty one. The
  // changed profile moves to the front, ahead of the till.
  const HXAPI_SerialProfileSettings settings{0, nullptr, 0, 0x0A0B0C, 1, 2, 3, 4, 5, 0, 7, 7, 0, 7, 60};
  ASSERT_EQ(HXAPI_UpdateSerialProfileSettings(session, kBare, &settings), 0);
  EXPECT_THAT(session.TakeRequest(), Carries(R"(
      <Profile ID="1" Name="Bare" CaseXOT="0" CaseMask="1" CaseCharMask="0" CaseKeyword="1" CaseRules="1">
        <Font FontFaceName="" FontColorRed="10" FontColorGreen="11" Style="3" Underline="1" FontFamily="2"
              FontWeight="4" FontSize="1" FontColorBlue="12"/>
      </Profile>)" + Till() + kUnheld,
                                             "NextPOSID='7' Retention='60'"));

  // The null sot clears the start marker. An xmlData of 2 goes out as 0, unlike the flags of the
  // settings, which any nonzero value sets.
  HXAPI_SerialTransmissionMarkersInfo markers{.eot = Text("\4"), .xmlData = 2};
  ASSERT_EQ(HXAPI_SetSerialTransmissionMarkers(session, kTill, &markers), 0);
  EXPECT_THAT(session.TakeRequest(),
              Carries(Till(kTillKeywords + kTillMasks + kTillReplaces + Rule() + kNoIdRule,
                           R"(ID="2" Name="Till" CaseXOT="0" CaseKeyword="1" CaseMask="1" CaseRules="1" SOT="")"
                           R"( EOT="&#4;" XmlData="0" Shelf="north")") +
                      kOthers));

  // What was read from character references goes back as the same bytes, also with a change to another profile.
  session.ApplyConfig(R"(<POSATM ID="{POSPI}"><Profile ID="1" Name="A"/>
      <Profile ID="2" Name="B" EOT="&#13;&#10;&#x1B;&#13;"/></POSATM>)");
  // The section just applied has no HasSOT, and still the marker can be set, so an offer made by
  // an earlier configuration stays in force. A session that never had it refuses with -4.
  markers.sot = Text("\2\r");
  ASSERT_EQ(HXAPI_SetSerialTransmissionMarkers(session, kBare, &markers), 0);
  // The hexadecimal reference 1B comes back as decimal 27, which is the same character.
  EXPECT_THAT(session.TakeRequest().payload,
              ::testing::AllOf(HasSubstr(R"(SOT="&#2;&#13;")"), HasSubstr(R"(EOT="&#13;&#10;&#27;&#13;")")));
}

TEST(SerialProfiles, ARenameSendsTheOtherProfilesTextsAsTheyCame) {
  Session session(R"(<POSATM ID="{POSPI}"><Profile ID="1" Name="A" EOT="&#13;&#10;" SOT="&#9;">
      <Keyword ID="1" Value="tab&#9;and&#13;&#10;line"/></Profile><Profile ID="2" Name="B"/></POSATM>)");
  char name[] = "first\tsecond\r\nthird";
  const HXAPI_SerialProfileInfo info{sizeof info, name};
  ASSERT_EQ(HXAPI_UpdateSerialProfileInfo(session, kTill, &info), 0);
  const std::string payload = session.TakeRequest().payload;
  std::string error;
  // Read by an XML parser, since what counts is the text a receiver gets: a tab or line break left
  // unescaped in an attribute would arrive as spaces.
  const auto read = ReadWithExpat(payload, &error);
  ASSERT_TRUE(read) << error;
  const ExpatElement& section = read->children.at(0);
  ASSERT_EQ(section.children.size(), 2u);
  for (const ExpatElement& profile : section.children) {
    // The order of the two profiles is left open. The one called A must be untouched, and the
    // other must carry the new name with its tab and line break.
    if (*profile.Find("Name") == "A") {
      EXPECT_EQ(*profile.Find("EOT"), "\r\n");
      EXPECT_EQ(*profile.Find("SOT"), "\t");
      ASSERT_NE(profile.Child("Keyword"), nullptr);
      EXPECT_EQ(*profile.Child("Keyword")->Find("Value"), "tab\tand\r\nline");
    } else {
      EXPECT_EQ(*profile.Find("Name"), name);
    }
  }
}

TEST(SerialProfiles, AListReplacesTheProfilesOwn) {
  Session session(kConfig);
  // The later entry with id 4 replaces the earlier one, the reverse of reading, where the first
  // stays. Id 0 goes out without an ID. Alarm takes the lowest bit, so 3 gives 1 and 2 gives 0.
  // The empty last entry lies outside the count of 3 and serves the refusals below.
  const HXAPI_SerialKeywordInfo keywords[] = {
      {0, 4, Text("a"), 0, 1}, {0, 0, Text(""), 0, 2}, {0, 4, Text("b"), 0, 3}, {}};
  // A 2 gives Record without Live, and the 1 in the next list gives Live without Record. The null
  // replacement text there is sent as an empty one.
  const HXAPI_SerialLineMaskInfo masks[] = {{0, Text("m"), 0, 2}, {}};
  const HXAPI_SerialReplaceInfo replaces[] = {{0, Text("r"), 0, nullptr, 0, 1}, {0, Text("")}};
  EXPECT_EQ(HXAPI_SetSerialKeywords(session, kTill, keywords, 3), 0);
  EXPECT_EQ(HXAPI_SetSerialLineMasks(session, kTill, masks, 1), 0);
  EXPECT_EQ(HXAPI_SetSerialReplaces(session, kTill, replaces, 1), 0);
  // A null list with a count of 0 empties the keywords, whereas a null list with a count of 1 is
  // refused below with -1.
  EXPECT_EQ(HXAPI_SetSerialKeywords(session, kTill, nullptr, 0), 0);
  // The new list goes behind everything the profile keeps, and the other lists and rules stay in
  // their order.
  const auto leaves = [](const std::string& kept, const std::string& list) {
    return Carries(Till(kept + Rule() + kNoIdRule + list) + kOthers);
  };
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(leaves(kTillMasks + kTillReplaces,
                                 "<Keyword ID='4' Value='b' Alarm='1'/><Keyword Value='' Alarm='0'/>"),
                          leaves(kTillKeywords + kTillReplaces, "<Mask Value='m' Live='0' Record='1'/>"),
                          leaves(kTillKeywords + kTillMasks, "<CharMask Replace='' Value='r' Live='1' Record='0'/>"),
                          leaves(kTillMasks + kTillReplaces, "")));

  // The fourth entry has no value, and that refuses the whole list, not just the entry. An empty
  // text is accepted as a keyword, but as the text to be replaced it gets -4 below.
  EXPECT_EQ(HXAPI_SetSerialKeywords(session, kTill, keywords, 4), -4);
  EXPECT_EQ(HXAPI_SetSerialLineMasks(session, kTill, masks, 2), -4);
  EXPECT_EQ(HXAPI_SetSerialReplaces(session, kTill, replaces, 2), -4);
  EXPECT_EQ(HXAPI_SetSerialKeywords(session, kTill, nullptr, 1), -1);
  EXPECT_EQ(HXAPI_SetSerialLineMasks(session, kTill, nullptr, 1), -1);
  EXPECT_EQ(HXAPI_SetSerialReplaces(session, kTill, nullptr, 1), -1);
  EXPECT_EQ(HXAPI_SetSerialRulePatterns(session, kTill, 6, nullptr, 1), -1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(SerialProfiles, RulesAndTheirPatternsAreChanged) {
  Session session(kConfig);
  const auto update = [&](uint32_t id, const char* name) {
    const HXAPI_SerialRuleInfo info{0, id, Text(name)};
    return HXAPI_UpdateSerialRule(session, kTill, &info);
  };
  // Side 0 fills ReferenceLeft and side 1 ReferenceRight, and the other one goes out empty.
  // Operator 7 takes the value 12a, which operator 3 refuses further down. Pattern id 0 is sent
  // without an ID.
  const HXAPI_SerialRulePatternInfo patterns[] = {{0, 0, 0, Text("SUM"), 0, 6, Text("-1,200.5")},
                                                  {0, 2, 1, Text("x"), 0, 7, Text("12a")}};
  // Id 0 appends a rule, sent without an ID. A rename keeps the rule's patterns and other
  // attributes, and an empty name removes the rule. A null name for a new rule is an error, -5.
  EXPECT_EQ(update(0, "New"), 0);
  EXPECT_EQ(update(6, "Huge"), 0);
  EXPECT_EQ(update(6, ""), 0);
  EXPECT_EQ(HXAPI_SetSerialRulePatterns(session, kTill, 6, patterns, 2), 0);
  const auto withRules = [](const std::string& rules) {
    return Carries(Till(kTillKeywords + kTillMasks + kTillReplaces + rules) + kOthers);
  };
  EXPECT_THAT(session.TakeRequests(), ElementsAre(withRules(Rule() + kNoIdRule + "<Rule Name='New'/>"),
                                                  withRules(Rule("Huge") + kNoIdRule), withRules(kNoIdRule),
                                                  withRules(Rule("Large", R"(
      <Pattern ReferenceLeft="SUM" ReferenceRight="" Operator="6" Value="-1,200.5" ReferenceMatchType="4"/>
      <Pattern ID="2" ReferenceLeft="" ReferenceRight="x" Operator="7" Value="12a" ReferenceMatchType="8"/>)") +
                                                            kNoIdRule)));

  EXPECT_EQ(update(0, nullptr), -5);
  EXPECT_EQ(update(7, "Name"), -6);
  EXPECT_EQ(HXAPI_SetSerialRulePatterns(session, kTill, 7, patterns, 2), -4);
  // Each code stands for a later check: an operator outside 1 to 8, a side other than 0 or 1, no
  // reference, an empty value, and last a value that operator 3 does not take.
  const std::pair<HXAPI_SerialRulePatternInfo, int32_t> refused[] = {
      {{.op = 0}, -5},
      {{.op = 9}, -5},
      {{.side = 2, .op = 1}, -6},
      {{.op = 8}, -7},
      {{.reference = Text("r"), .op = 1, .value = Text("")}, -8},
      {{.reference = Text("r"), .op = 3, .value = Text("12a")}, -9}};
  for (const auto& [pattern, result] : refused) {
    EXPECT_EQ(HXAPI_SetSerialRulePatterns(session, kTill, 6, &pattern, 1), result);
  }
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

// The profiles are the usual ones, but the section has none of the Has attributes. Even emptying
// the replacements with a count of 0 is refused then, so the offer is checked whatever the list
// holds.
TEST(SerialProfiles, WhatTheServerDoesNotOfferIsRefused) {
  Session session("<POSATM ID='{POSPI}'>" + kProfiles + "</POSATM>");
  const HXAPI_SerialTransmissionMarkersInfo start{.sot = Text("s")}, xml{.xmlData = 1};
  const HXAPI_SerialRuleInfo rule{.name = Text("r")};
  EXPECT_EQ(HXAPI_SetSerialTransmissionMarkers(session, kTill, &start), -4);
  EXPECT_EQ(HXAPI_SetSerialTransmissionMarkers(session, kTill, &xml), -5);
  EXPECT_EQ(HXAPI_SetSerialReplaces(session, kTill, nullptr, 0), -4);
  EXPECT_EQ(HXAPI_UpdateSerialRule(session, kTill, &rule), -4);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(SerialProfiles, ASectionWhoseIdHasOtherBitsNamesNoProfile) {
  // Profile 0 would take the id of profile 1, and keep it.
  Session session(R"(<POSATM ID="1441793"><Profile ID="0" Name="Zero"/><Profile ID="1" Name="One"/></POSATM>)");
  // 1441793 is 0x160001, which stays the same when combined with 0 or with 1, so both profiles
  // would get one id. The section names none instead.
  EXPECT_EQ(HXAPI_NumSerialProfiles(session), 0);
}

TEST(SerialProfiles, AnAlarmIsAPortFollowedByAProfile) {
  Session session(kConfig);
  // The time is above 4294967295 and so needs more than 32 bits on its way into the event. Alarm
  // is written as true here and as 1 or 0 for port 4.
  const std::string port = R"(<Device ID="3" Alarm="true" Time="5000000000" Milliseconds="250"/>)";
  // A profile takes the port before it. The first has none and gives nothing. The one without an
  // ID leaves port 3 to profile 2, which gives an event for each keyword that has an ID and uses
  // the port up, so the next profile gets none. An empty Keyword gives one event with keyword 0.
  // The port without Milliseconds gives no alarm, and neither does profile 99, which is not known.
  session.ApplyStatus(
      "<POSATM><Profile ID='2'/>" + port +
      R"(<Profile/><Profile ID="2"><Keyword ID="4"/><Keyword/><Keyword ID="3"/></Profile><Profile ID="1"/>
      <Device ID="4" Alarm="0" Time="6" Milliseconds="7"/><Profile ID="1"><Keyword/></Profile>
      <Device ID="4" Alarm="1" Time="6"/><Profile ID="1"/>)" +
      port + "<Profile ID='99'/>" + port + "<Profile ID='1'/></POSATM>");
  std::vector<std::array<int64_t, 6>> seen;
  for (const Event& event : session.TakeEvents(36)) {
    const auto alarm = event.As<HXAPI_PosAlarm>();
    seen.push_back({event.value, alarm.port, alarm.time, alarm.milliseconds, alarm.profile, alarm.keyword});
  }
  EXPECT_THAT(seen, ElementsAre(ElementsAre(1, kSerialModule | 0x300, 5000000000, 250, kTill, 4),
                                ElementsAre(1, kSerialModule | 0x300, 5000000000, 250, kTill, 3),
                                ElementsAre(0, kSerialModule | 0x400, 6, 7, kBare, 0),
                                ElementsAre(1, kSerialModule | 0x300, 5000000000, 250, kBare, 0)));
}

// The unknown profile 99 is dropped with its keyword, and the pairs behind it still come through.
// 130 does not fit a signed byte, so it also shows that the profile number is not narrowed on the
// way.
TEST(SerialProfiles, AnAlarmForAProfileThatIsNotKnownIsSkippedAlone) {
  Session session(R"(<POSATM ID="{POSPI}"><Profile ID="1" Name="One"/><Profile ID="130" Name="Wide"/></POSATM>)");
  const std::string port = R"(<Device ID="3" Alarm="1" Time="5" Milliseconds="6"/>)";
  session.ApplyStatus("<POSATM>" + port + "<Profile ID='99'><Keyword ID='1'/></Profile>" + port +
                      "<Profile ID='130'><Keyword ID='2'/></Profile>" + port + "<Profile ID='1'/></POSATM>");
  std::vector<std::pair<uint32_t, uint32_t>> seen;
  for (const Event& event : session.TakeEvents(36)) {
    seen.emplace_back(event.As<HXAPI_PosAlarm>().profile, event.As<HXAPI_PosAlarm>().keyword);
  }
  EXPECT_THAT(seen, ElementsAre(std::pair(kPosModule | 130, 2u), std::pair(kPosModule | 1, 0u)));
}

TEST(SerialProfiles, ANumberThatReachesIntoAnotherModuleNamesNoProfile) {
  // The server numbers a profile below the section's id, bare or with that id; 65539 would name profile 3 of the
  // module above.
  const std::string full = std::to_string(kPosModule | 5);
  Session session(R"(<POSATM ID="{POSPI}"><Profile ID="3" Name="Three"/><Profile ID="65539" Name="Above"/>
      <Profile ID=")" +
                  full + R"(" Name="Five"/><Profile ID="130" Name="Wide"/><Profile ID="-1" Name="Below"/>
      </POSATM>)");
  std::vector<uint32_t> ids;
  // Bare numbers and one with the module bits end up as the same kind of id: 3, 5 and 130, in
  // ascending order. The numbers 65539 and -1 leave no entry at all.
  for (int32_t i = 0; i < HXAPI_NumSerialProfiles(session); ++i) ids.push_back(HXAPI_GetSerialProfileId(session, i));
  EXPECT_THAT(ids, ElementsAre(kPosModule | 3, kPosModule | 5, kPosModule | 130));
}

}  // namespace
}  // namespace hx::test
