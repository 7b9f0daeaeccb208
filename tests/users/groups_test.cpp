/*
 * Checks how the Groups section of a configuration becomes a tree of groups, how the getters give
 * that tree to a host, and how a created, updated or deleted group goes back as a configuration
 * change. Small builders make the XML, and the same text often serves both as the server's input
 * and as the expected request. A request carries the whole top-level branch and leaves the tree in
 * the session as it was until the server sends a new configuration. That is why many tests run
 * case after case on one session, each starting from the same tree. The reading tests come first,
 * then those of requests, which take what was queued and compare it.
 */
#include <cstring>
#include <deque>

#include "core/copy_out.h"
#include "core/guid.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using ::testing::FieldsAre;

// A camera source is the module, the device number in bits 8 to 15 and the input in the low byte,
// so `kDevice | 1` is input 1 of device 3. The shift binds tighter than the bitwise or, so no
// parentheses are needed.
constexpr uint32_t kDevice = kCameraModule | 3 << 8;
// The GUIDs are in lower case and without braces, the form that GuidToStdString gives, so that
// tests can compare them as text.
constexpr const char* kFloorMap = "0000000a-0000-0000-0000-000000000001";
constexpr const char* kRoomMap = "0000000b-0000-0000-0000-000000000002";
constexpr const char* kClosetMap = "0000000d-0000-0000-0000-000000000004";
constexpr const char* kIcon = "0000000c-0000-0000-0000-000000000003";

// The ID is part of what makes the section count: a Groups element without it leaves the tree
// alone, as a later test shows.
std::string Section(const std::string& groups) { return R"(<Groups ID="{GroupsPI}">)" + groups + "</Groups>"; }

/// Camera `input` of device 3, with what its `Input` holds.
std::string Camera(int input, const std::string& attributes = "", const std::string& children = "") {
  // `attributes` goes into the opening tag of the Input and `children` between its tags. A map
  // places a source by the MapItem child, so `Camera(3)` without one gives a source that a map
  // holds but does not show as an item.
  return R"(<Devices ID="{CameraPI}"><Device Number="3"><Video><Input Number=")" + std::to_string(input) + "\" " +
         attributes + ">" + children + "</Input></Video></Device></Devices>";
}

/// A plain group without icon, as it is both read and written.
std::string Plain(const std::string& name, const std::string& content) {
  return "<Group Name=\"" + name + R"(" Description="" Icon="-1">)" + content + "</Group>";
}

// A group element with a name and no content asks the server to remove a plain group. For a map
// the request adds an empty Map attribute to it.
std::string Removed(const std::string& name) { return "<Group Name=\"" + name + "\"/>"; }

// These strings are built at start-up in the order in which they stand, and the later ones are put
// together from the earlier ones. Moving one above a string that it uses would read that string
// before it exists.
const std::string kSiteAttributes =
    std::string(R"(Name="Site" Description="All of it" Index="3" Icon="2" IconGUID=")") + kIcon + "\"";
const std::string kFloorAttributes = std::string(R"(Name="Floor" Map=")") + kFloorMap + R"(" X="7" Y="8")";

/// A plain group with a map in it, which has a map of its own; some of it is read but not written, and some dropped.
const std::string kTreeGroups =
    "<Group " + kSiteAttributes + ">" +
    R"(<Devices ID="{CameraPI}"><Device Number="3"><Video><Input Number="1" Index="5" AutoContext="1"/></Video>
         <Trigger><Output Number="2"/></Trigger></Device></Devices>
       <Group )" +
    kFloorAttributes + R"( Icon="0" Balloon="stickpin">)" +
    Camera(2, "", R"(<MapItem X="10" Y="20" Rotation="30" Mirror="1" Balloon="hexagon" Graphic="cam.png">
           <ShowName Position="2" Color="RED" FontFace="Sans" FontSize="12" FontFamily="1" FontStyle="2"
                     FontWeight="3"/><ShowFOV Rotation="45" Length="9" Width="8"/></MapItem>)") +
    Camera(3) + R"(<Group Name="Room" Map=")" + kRoomMap + R"("><MapItem X="1" Y="2"/>
           <SoftTriggers ID="{SoftTriggerPI}"><Input Number="300"><MapItem X="3" Y="4"/></Input></SoftTriggers>
         </Group></Group></Group>
     <Group Name="Empty"/><Group Name="Unreadable" Map="x">)" +
    Camera(4) + "</Group><Group>" + Camera(5) + "</Group>" +
    Plain("Zed", R"(<Serial ID="{SerialPI}"><Input><Device ID="4"/></Input></Serial>)");
// Two top-level groups come out of this, Site and Zed. Empty has no content, the map of Unreadable
// is no GUID, and the group around camera 5 has no name, so these three are dropped with what they
// hold.
const std::string kTree = Section(kTreeGroups);

/// What kTree sends back of the site before its map: all that the server sent, with the sources that share a device
/// under one element.
const std::string kSiteHead =
    "<Group Name=\"Site\" Description=\"All of it\" Icon=\"2\" IconGUID=\"" + std::string(kIcon) +
    R"(" Index="3"><Devices ID="{CameraPI}"><Device Number="3"><Video><Input Number="1" Index="5" AutoContext="1"/>
       </Video><Trigger><Output Number="2"/></Trigger></Device></Devices>)";

/// The label of an item that was read without one.
const std::string kNoLabel =
    R"(<ShowName Position="0" Color="YELLOW" FontFamily="74" FontFace="" FontSize="10" FontStyle="90"
                 FontWeight="92"/>)";

// Left open, like kSiteHead, so that a test can add child groups and then the closing tags.
// Cameras 2 and 3 come in two Devices elements and are written under one. X, Y and Balloon on the
// Group itself place the link back to the parent, while a MapItem directly inside a Group places
// the parent's link to it.
const std::string kFloorWritten =
    R"(<Group Name="Floor" Description="" Icon="0" Map=")" + std::string(kFloorMap) +
    R"(" X="7" Y="8" Balloon="stickpin"><Devices ID="{CameraPI}"><Device Number="3"><Video><Input Number="2">
         <MapItem X="10" Y="20" Rotation="30" Mirror="1" Balloon="hexagon" Graphic="cam.png">
           <ShowName Position="2" Color="RED" FontFace="Sans" FontSize="12" FontFamily="1" FontStyle="2"
                     FontWeight="3"/><ShowFOV Rotation="45" Length="9" Width="8"/></MapItem></Input>
         <Input Number="3"/></Video></Device></Devices>)";

// Complete with its closing tag, unlike the two pieces above. Room came with neither description
// nor icon and is written with an empty one and icon 0; a plain group without an icon gets -1.
const std::string kRoomWritten =
    R"(<Group Name="Room" Description="" Icon="0" Map=")" + std::string(kRoomMap) +
    R"("><MapItem X="1" Y="2"/><SoftTriggers ID="{SoftTriggerPI}"><Input Number="300"><MapItem X="3" Y="4"/>
         </Input></SoftTriggers></Group>)";

// The names on the path are joined by line feeds, as in "Site\nFloor". The result is 0 when no
// group has that path, and nothing here checks for it, so a mistyped path goes on as the id 0.
uint32_t Find(Session& session, const char* path) { return HXAPI_FindGroup(session, path); }

// HXAPI_NumGroups counts the top level alone, and the names come in the order of the ids that
// HXAPI_GetGroupId gives by index, which need not be the order of the configuration.
std::vector<std::string> TopLevelNames(Session& session) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < HXAPI_NumGroups(session); ++i) {
    char name[32];
    // The record is made anew on each round because the getter writes the needed length into
    // `nameSize`; kept from the round before, it would no longer state the room in `name`.
    HXAPI_GroupInfo info{.size = sizeof info, .nameSize = sizeof name, .name = name};
    EXPECT_EQ(HXAPI_GetGroupInfo(session, HXAPI_GetGroupId(session, static_cast<uint32_t>(i)), &info), 0);
    names.emplace_back(name);
  }
  return names;
}

/// An item's record with room for its face. Not to be copied: the record points into it.
struct Item {
  Item() { Clear(); }
  Item(const Item&) = delete;
  Item& operator=(const Item&) = delete;

  // The getter refuses an item whose nested font or field of view does not state its own size, so
  // both are set here beside the outer one. Zeroing the face makes one that is not written read as
  // empty.
  void Clear() {
    std::memset(face, 0, sizeof face);
    info = {.size = sizeof info,
            .font = {.size = sizeof info.font, .fontFace = face, .fontFaceSize = sizeof face},
            .fieldOfView = {.size = sizeof info.fieldOfView}};
  }
  // Clears first, since the getter leaves parts of the record alone, such as the font of an item
  // in a plain group. Without it, the values of the item read before would pass for this one's.
  int32_t Get(Session& session, uint32_t group, uint32_t index) {
    Clear();
    return HXAPI_GetGroupItem(session, group, index, &info);
  }

  HXAPI_GroupItemInfo info;
  char face[16];
};

// The tuple holds copies, so it stays valid when the item is read again, and a failed check prints
// the values together.
auto Placement(const HXAPI_GroupItemInfo& item) {
  return std::tuple(item.kind, item.target, item.flags, item.x, item.y, item.balloon, item.rotation, item.labelPosition,
                    item.labelColor, item.mirror, item.index);
}
// Takes the whole Item rather than its record, because the text of the face lies in the buffer
// beside it.
auto Font(const Item& item) {
  const HXAPI_MapLabelFontInfo& font = item.info.font;
  return std::tuple(std::string(item.face), font.fontSize, font.color, font.fontFamily, font.fontStyle,
                    font.fontWeight);
}
auto View(const HXAPI_GroupItemInfo& item) {
  const HXAPI_MapFieldOfViewInfo& view = item.fieldOfView;
  return std::tuple(view.rotation, view.length, view.width, view.color);
}

TEST(Groups, TheTreeIsReadWithItsItemsAndMaps) {
  Session session(kTree);
  EXPECT_THAT(TopLevelNames(session), ElementsAre("Site", "Zed"));
  const uint32_t site = Find(session, "Site");
  const uint32_t floor = Find(session, "Site\nFloor");
  const uint32_t room = Find(session, "Site\nFloor\nRoom");
  // Ids start at 1 and follow the tree downwards, parents before their children: Site, its child
  // Floor, then Floor's child Room.
  EXPECT_EQ(site, kGroupsModule | 1);
  EXPECT_EQ(floor, kGroupsModule | 2);
  EXPECT_EQ(room, kGroupsModule | 3);
  // One line feed at the end of a path is tolerated. A leading one is not, the case of the letters
  // counts, and a child is not found without the names of the groups above it.
  EXPECT_EQ(Find(session, "Site\n"), site);
  EXPECT_EQ(Find(session, "Site\nFloor\n"), floor);
  for (const char* path : {"", "Site\nRoom", "Empty", "Unreadable", "\nSite", "site"})
    EXPECT_EQ(Find(session, path), 0u);
  EXPECT_EQ(HXAPI_FindGroup(session, nullptr), 0u);
  // Ids are asked for by an index from zero, so with two top-level groups index 2 is the first one
  // past the end.
  EXPECT_EQ(HXAPI_GetGroupId(session, 2), 0u);

  char name[8];
  char description[16];
  uint32_t children[4];
  HXAPI_GroupInfo info{.size = sizeof info,
                       .nameSize = sizeof name,
                       .name = name,
                       .descriptionSize = sizeof description,
                       .description = description,
                       .childCount = 4,
                       .childIds = children};
  ASSERT_EQ(HXAPI_GetGroupInfo(session, site, &info), 0);
  // The icon comes out as one more than the attribute: Icon="2" gives 3. A top-level group has
  // parent 0, and a group without a map has no flag set.
  EXPECT_THAT(std::tuple(info.flags, info.parentId, std::string(name), std::string(description), info.icon,
                         info.itemCount, info.childCount, children[0], info.index),
              FieldsAre(0, 0, "Site", "All of it", 3, 2, 1, floor, 3));
  EXPECT_EQ(GuidToStdString(info.iconGuid), kIcon);
  // These fields state the room on the way in and hold the count on the way out. The call above
  // has set `childCount` to 1, so both are stated again before they are used for Floor.
  info.nameSize = sizeof name;
  info.childCount = 4;
  ASSERT_EQ(HXAPI_GetGroupInfo(session, floor, &info), 0);
  // Floor's three items are the link to Site, the link to Room and camera 2. Camera 3 is not
  // counted, as it has no MapItem. An index of -1 means that the element had none.
  EXPECT_THAT(std::tuple(info.flags, info.parentId, std::string(name), info.icon, info.itemCount, info.childCount,
                         children[0], info.index),
              FieldsAre(HXAPI_GROUP_HAS_MAP, site, "Floor", HXAPI_GROUP_MAP_ICON, 3, 1, room, -1));
  EXPECT_EQ(GuidToStdString(info.mapGuid), kFloorMap);
  EXPECT_EQ(GuidToStdString(info.iconGuid), "00000000-0000-0000-0000-000000000000");

  // A plain group has no placements, and its items keep their index.
  Item item;
  EXPECT_EQ(item.Get(session, site, 0), 0);
  EXPECT_THAT(Placement(item.info),
              FieldsAre(1, kDevice | 1, HXAPI_GROUP_ITEM_AUTO_CONTEXT, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0, 5));
  EXPECT_THAT(Font(item), FieldsAre("", 0, 0, 0, 0, 0)) << "not filled";
  EXPECT_EQ(item.Get(session, site, 1), 0);
  // Output 2 has the same target bits as camera input 2 of the device; the kind and the output
  // flag tell them apart.
  EXPECT_THAT(Placement(item.info), FieldsAre(HXAPI_GROUP_ITEM_DEVICE_TRIGGER, kDevice | 2, HXAPI_GROUP_ITEM_OUTPUT, 0,
                                              0, 0, 0, 0, 0xFFFFFFFF, 0, -1));

  // A map: the link to its parent's, then those to its children's, then its sources. Camera 3 has no place on it.
  EXPECT_EQ(item.Get(session, floor, 0), 0);
  // The place 7, 8 comes from the attributes of the Floor element itself. The parent gets a link
  // although Site is a plain group without a map.
  EXPECT_THAT(Placement(item.info), FieldsAre(4, site, 0, 7, 8, HXAPI_BALLOON_STICKPIN, 0, 0, 0xFFFFFFFF, 0, -1));
  // With no ShowName element the font is filled with defaults: size 10, yellow and an empty face.
  // The item's own label colour stays at 0xFFFFFFFF, which marks that none was stated.
  EXPECT_THAT(Font(item), FieldsAre("", 10, 0xFFFF00, 74, 90, 92));
  EXPECT_THAT(View(item.info), FieldsAre(-1, -1, -1, 0xFFFFFFFF));
  EXPECT_EQ(item.Get(session, floor, 1), 0);
  // This link takes its place, 1 and 2, from the MapItem that stands directly inside Room's
  // element, not from an attribute of Floor.
  EXPECT_THAT(Placement(item.info), FieldsAre(4, room, 0, 1, 2, 0, 0, 0, 0xFFFFFFFF, 0, -1));
  EXPECT_EQ(item.Get(session, floor, 2), 0);
  // A hexagon is none of the balloons with a value of their own, so it reads as "other". The name
  // itself is not lost: requests write it back as "hexagon".
  EXPECT_THAT(Placement(item.info),
              FieldsAre(1, kDevice | 2, HXAPI_GROUP_ITEM_MIRROR, 10, 20, HXAPI_BALLOON_OTHER, 30, 2, 0xFF0000, 1, -1));
  EXPECT_THAT(Font(item), FieldsAre("Sans", 12, 0xFF0000, 1, 2, 3));
  EXPECT_THAT(View(item.info), FieldsAre(45, 9, 8, 0xFFFFFFFF));
  EXPECT_EQ(item.Get(session, floor, 3), HXAPI_GROUP_ITEM_UNKNOWN);

  EXPECT_EQ(item.Get(session, room, 0), 0);
  // Room's element has no X or Y, so the link to its parent lies at 0, 0.
  EXPECT_THAT(Placement(item.info), FieldsAre(4, floor, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0, -1));
  EXPECT_EQ(item.Get(session, room, 1), 0);
  // A soft trigger has no device part, so its number may pass a byte: 300 sits whole in the low
  // bits.
  EXPECT_THAT(Placement(item.info), FieldsAre(5, kSoftTriggerModule | 300, 0, 3, 4, 0, 0, 0, 0xFFFFFFFF, 0, -1));
  EXPECT_EQ(item.Get(session, Find(session, "Zed"), 0), 0);
  // A serial device has no input part. Its ID 4 goes where a camera has its device number, as 4 <<
  // 8.
  EXPECT_THAT(Placement(item.info), FieldsAre(3, kSerialModule | 4 << 8, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0, -1));
}

TEST(Groups, GettersWriteOnlyWhatFitsInTheirRoom) {
  Session session(
      Section(kTreeGroups + Plain("Five", Plain("a", Camera(1)) + Plain("b", Camera(1)) + Plain("c", Camera(1)) +
                                              Plain("d", Camera(1)) + Plain("e", Camera(1)))));
  const uint32_t floor = Find(session, "Site\nFloor");

  // Short of `index` and `iconGuid`; a cut name; room for two of five children.
  HXAPI_GroupInfo info;
  // Filling the record with one odd byte makes each field that the getter does not write
  // recognisable afterwards.
  std::memset(&info, 0xAB, sizeof info);
  char name[4];
  uint32_t children[3] = {0, 0, 7};
  // HX_END_OF gives the size up to and including the named field, as a host built with a shorter
  // record would state it. This is the least that the getter accepts.
  info.size = HX_END_OF(HXAPI_GroupInfo, childIds);
  info.nameSize = sizeof name;
  info.name = name;
  info.description = nullptr;
  info.childCount = 2;
  info.childIds = children;
  ASSERT_EQ(HXAPI_GetGroupInfo(session, floor, &info), 0);
  // Four bytes hold three letters and the terminator, so the name is cut rather than refused, and
  // `nameSize` tells the 6 bytes that "Floor" needs. The missing description needs 1, for its
  // terminator.
  EXPECT_EQ(std::string(name), "Flo");
  EXPECT_THAT(std::tuple(info.nameSize, info.descriptionSize), FieldsAre(6, 1));
  EXPECT_EQ(info.index, static_cast<int32_t>(0xABABABAB));
  EXPECT_EQ(info.iconGuid.Data1, 0xABABABABu);
  // `nameSize` now says 6 while the buffer has 4 bytes. Without stating the room again, the next
  // call would be allowed to write past the end of `name`.
  info.nameSize = sizeof name;
  info.childCount = 2;
  ASSERT_EQ(HXAPI_GetGroupInfo(session, Find(session, "Five"), &info), 0);
  // Two ids are written and the third slot keeps its 7, while `childCount` gives the total of 5,
  // from which a host learns how much room to bring.
  EXPECT_THAT(children, ElementsAre(Find(session, "Five\na"), Find(session, "Five\nb"), 7));
  EXPECT_EQ(info.childCount, 5u);
  // One byte less cuts into `childIds`, and the record is refused. It stays short for the next
  // call, which still answers that the group is unknown: the group is looked up before the size is
  // checked.
  --info.size;
  EXPECT_EQ(HXAPI_GetGroupInfo(session, floor, &info), HXAPI_GROUP_SHORT_INFO);
  EXPECT_EQ(HXAPI_GetGroupInfo(session, 12345, &info), HXAPI_GROUP_UNKNOWN);
  EXPECT_EQ(HXAPI_GetGroupInfo(session, floor, nullptr), -1);

  // An item is written up to its size, and no further.
  const auto itemWithRoom = [&](size_t room, HXAPI_GroupItemInfo& item) {
    // Sets up a record of the given size and reads camera 2 of Floor into it. The bytes past that
    // size have to keep the pattern, which shows that the getter respects sizes that end at an
    // earlier field.
    std::memset(&item, 0xAB, sizeof item);
    item.size = static_cast<uint32_t>(room);
    const int32_t result = HXAPI_GetGroupItem(session, floor, 2, &item);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&item);
    for (size_t i = room; i < sizeof item; ++i) EXPECT_EQ(bytes[i], 0xAB) << "byte " << i << " of " << room;
    return result;
  };
  HXAPI_GroupItemInfo item;
  // The record may end after `labelColor` or after `mirror`. One byte short of the former is an
  // error of its own.
  EXPECT_EQ(itemWithRoom(HX_END_OF(HXAPI_GroupItemInfo, labelColor), item), 0);
  EXPECT_EQ(item.labelColor, 0xFF0000u);
  EXPECT_EQ(itemWithRoom(HX_END_OF(HXAPI_GroupItemInfo, mirror), item), 0);
  EXPECT_EQ(item.mirror, 1);
  EXPECT_EQ(itemWithRoom(HX_END_OF(HXAPI_GroupItemInfo, labelColor) - 1, item), HXAPI_GROUP_ITEM_SHORT);
  // This size takes in the font, whose own size field still holds the fill pattern. The getter
  // checks the nested size as soon as the outer one covers it.
  EXPECT_EQ(itemWithRoom(HX_END_OF(HXAPI_GroupItemInfo, font), item), HXAPI_GROUP_ITEM_BAD_FONT);

  Item full;
  ASSERT_EQ(full.Get(session, floor, 2), 0);
  // A wrong nested size is an error just for an item that has a field of view. The link at index 0
  // has none, so the same record passes there. The size is put right afterwards, to let the next
  // checks reach the face.
  ++full.info.fieldOfView.size;
  EXPECT_EQ(HXAPI_GetGroupItem(session, floor, 2, &full.info), HXAPI_GROUP_ITEM_BAD_FIELD_OF_VIEW);
  EXPECT_EQ(HXAPI_GetGroupItem(session, floor, 0, &full.info), 0) << "the link has no field of view";
  --full.info.fieldOfView.size;
  // A null buffer counts as a face not copied, even for the link, whose face is empty.
  full.info.font.fontFace = nullptr;
  EXPECT_EQ(HXAPI_GetGroupItem(session, floor, 0, &full.info), HXAPI_GROUP_ITEM_FACE_NOT_COPIED);
  full.info.font.fontFace = name;
  // "Sans" needs 5 bytes with its terminator and finds 4. The getter then writes the needed 5 into
  // `fontFaceSize`, as a host can use for a second call.
  full.info.font.fontFaceSize = 4;
  EXPECT_EQ(HXAPI_GetGroupItem(session, floor, 2, &full.info), HXAPI_GROUP_ITEM_FACE_NOT_COPIED);
  EXPECT_EQ(full.info.font.fontFaceSize, 5u);
  ++full.info.font.size;
  EXPECT_EQ(HXAPI_GetGroupItem(session, floor, 2, &full.info), HXAPI_GROUP_ITEM_BAD_FONT);
  EXPECT_EQ(HXAPI_GetGroupItem(session, 12345, 0, &full.info), HXAPI_GROUP_UNKNOWN);
  EXPECT_EQ(HXAPI_GetGroupItem(session, floor, 0, nullptr), -1);
}

TEST(Groups, WhatAUserSeesFollowsTheirPrivileges) {
  // Plain holds a camera, Map is a map, and Mixed is a plain group with nothing in it but a map.
  // Mixed thus depends on both sorts of privilege: one for the group itself and one for its
  // content.
  const std::string groups = Section(Plain("Plain", Camera(1)) + R"(<Group Name="Map" Map=")" + kFloorMap + "\">" +
                                     Camera(2, "", "<MapItem/>") + "</Group>" +
                                     Plain("Mixed", R"(<Group Name="Inner" Map=")" + std::string(kRoomMap) + "\">" +
                                                        Camera(3, "", "<MapItem/>") + "</Group>"));
  const auto seen = [&](const std::string& privileges) {
    // Each set of privileges gets a session of its own. The account has a custom role and takes
    // its rights from the user group 'g', where AllowLive is in place each time, so just the
    // tested attributes differ.
    Session session("<Users><User Username='" + std::string(kUser) +
                        "' Role='3'><UserGroup ID='g'/></User><UserGroup ID='g'><Privileges AllowLive='1' " +
                        privileges + "/></UserGroup></Users>" + groups,
                    HXAPI_ROLE_CUSTOM);
    return TopLevelNames(session);
  };
  EXPECT_THAT(seen(""), IsEmpty());
  // Either the live or the search privilege is enough for its sort of group. With groups alone
  // Mixed would be empty and is left out; with maps alone its plain parent stays hidden.
  EXPECT_THAT(seen("LiveGroups='1'"), ElementsAre("Plain"));
  EXPECT_THAT(seen("SearchMaps='1'"), ElementsAre("Map"));
  // The configuration lists Plain, Map, Mixed, yet the groups come out sorted by name.
  EXPECT_THAT(seen("SearchGroups='1' LiveMaps='1'"), ElementsAre("Map", "Mixed", "Plain"));
}

TEST(Groups, AGroupKeepsItsIdWhileItsPathStays) {
  Session session;
  const auto ids = [&](const std::string& groups) {
    // Applies to the same session each time, so that a configuration meets the ids that the one
    // before gave. Paths that are not found are left out of the map.
    session.ApplyConfig(Section(groups));
    std::map<std::string, uint32_t> byPath;
    for (const char* path : {"A", "A\nB", "C", "D", "X", "Y", "Z", "Z\nB"}) {
      // Taking the module's bits off leaves the small running number, which makes the expected
      // maps readable.
      if (const uint32_t id = Find(session, path)) byPath[path] = id & ~kGroupsModule;
    }
    return byPath;
  };
  using Ids = std::map<std::string, uint32_t>;
  const std::string b = Plain("B", Camera(1));
  const std::string c = Plain("C", Camera(2));
  const std::string d = Plain("D", Camera(3));
  // The first tree takes 1 to 4 in order. When A goes later, 1 and 2 are free again, so Y gets 1,
  // Z gets 2, and Z's child B, new although its name is not, gets 5. When C goes after that, X
  // gets its 3.
  EXPECT_EQ(ids(Plain("A", b) + c + d), (Ids{{"A", 1}, {"A\nB", 2}, {"C", 3}, {"D", 4}}));
  EXPECT_EQ(ids(Plain("A", b) + c + d), (Ids{{"A", 1}, {"A\nB", 2}, {"C", 3}, {"D", 4}}));
  // A renamed to Z: it and all below it are new, and take the free ids in the order of the tree.
  EXPECT_EQ(ids(c + d + Plain("Y", Camera(4)) + Plain("Z", b)),
            (Ids{{"C", 3}, {"D", 4}, {"Y", 1}, {"Z", 2}, {"Z\nB", 5}}));
  // The id of a removed group is given again.
  EXPECT_EQ(ids(d + Plain("X", Camera(5)) + Plain("Y", Camera(4)) + Plain("Z", b)),
            (Ids{{"D", 4}, {"X", 3}, {"Y", 1}, {"Z", 2}, {"Z\nB", 5}}));

  // Only a configuration with the section, from a server with the module, changes the tree.
  session.ApplyConfig("");
  // Each of these attempts carries just group C, so if one of them were taken, the count would
  // fall from 4 to 1. This one lacks the ID on the section.
  session.ApplyConfig("<Groups>" + c + "</Groups>");
  session.ApplyConfig(ModulesSection("GroupsPI") + Section(c));
  EXPECT_EQ(HXAPI_NumGroups(session), 4);
  // The right section in a status packet does not count either.
  session.ApplyStatus(Section(c));
  EXPECT_EQ(HXAPI_NumGroups(session), 4);
}

TEST(Groups, ElementsOfOneNameMakeOneGroupAndLinksOutliveTheirChild) {
  // The plan holds two groups called Wing: one with a good map and a place at X 9, then one whose
  // map is no GUID. The two Halls hold one camera each.
  Session session(Section(Plain("Hall", Camera(1)) + Plain("Hall", Camera(2)) + R"(<Group Name="Plan" Map=")" +
                          kFloorMap + "\">" + Camera(3, "", "<MapItem/>") + R"(<Group Name="Wing" Map=")" + kRoomMap +
                          R"("><MapItem X="9"/>)" + Camera(4, "", "<MapItem/>") +
                          R"(</Group><Group Name="Wing" Map="not a GUID"/></Group>)"));
  // With no buffers given, the getter still fills in the counts, which is what this test reads.
  HXAPI_GroupInfo info{.size = sizeof info};
  ASSERT_EQ(HXAPI_GetGroupInfo(session, Find(session, "Hall"), &info), 0);
  EXPECT_EQ(info.itemCount, 2u);

  // The second Wing takes the first with it; the map still holds its link, which leads nowhere now.
  const uint32_t plan = Find(session, "Plan");
  EXPECT_EQ(Find(session, "Plan\nWing"), 0u);
  ASSERT_EQ(HXAPI_GetGroupInfo(session, plan, &info), 0);
  // The items are the link and camera 3, while the list of children is empty. Code that pairs
  // links with children by their number would go wrong here.
  EXPECT_THAT(std::tuple(info.itemCount, info.childCount), FieldsAre(2, 0));
  Item link;
  EXPECT_EQ(link.Get(session, plan, 0), 0);
  // The link keeps its place, X 9, but its target is 0, so a host has to expect a link without a
  // group.
  EXPECT_THAT(Placement(link.info), FieldsAre(4, 0, 0, 9, 0, 0, 0, 0, 0xFFFFFFFF, 0, -1));
}

// Requests. Each carries the whole branch of the top-level group that it changes, as the mirror holds it.

const std::string kPlainTree =
    Section(Plain("A", Camera(1) + Plain("B", Camera(2)) + Plain("C", Camera(3) + Plain("E", Camera(5)))) +
            Plain("D", Camera(4)));

/// The groups of kPlainTree, or of a tree with the same paths.
struct PlainTreeIds {
  // A path that is missing gives 0 without a complaint, so this suits the trees that have these
  // five paths.
  explicit PlainTreeIds(Session& session)
      : a(Find(session, "A")),
        b(Find(session, "A\nB")),
        c(Find(session, "A\nC")),
        d(Find(session, "D")),
        e(Find(session, "A\nC\nE")) {}

  // Tests unpack this with a structured binding, which goes by the order of declaration. Changing
  // the order here would silently swap ids in them.
  uint32_t a, b, c, d, e;
};

// The index is set to -1 because 0 is a real index and would be written. The remaining fields are
// zero, so the item has no place of its own to speak of.
HXAPI_GroupItemInfo CameraItem(uint32_t input) {
  return {.size = sizeof(HXAPI_GroupItemInfo), .kind = HXAPI_GROUP_ITEM_VIDEO, .target = kDevice | input, .index = -1};
}

TEST(Groups, ACreatedGroupIsSentWithItsBranch) {
  Session session(kTree);
  const uint32_t floor = Find(session, "Site\nFloor");
  const auto item = [](uint32_t kind, uint32_t target, uint32_t flags = 0) {
    return HXAPI_GroupItemInfo{
        .size = sizeof(HXAPI_GroupItemInfo), .kind = kind, .target = target, .flags = flags, .index = -1};
  };
  // One item of each kind that a host may add. Their nested records state no size, which a
  // request, unlike the getter, does not ask for. The last item has values that differ from the
  // defaults; its negative rotation and mirror are left out of what is written.
  HXAPI_GroupItemInfo items[] = {
      CameraItem(4),
      item(HXAPI_GROUP_ITEM_TIME_TRIGGER, kSoftTriggerModule | 1U << 28 | 6),
      item(HXAPI_GROUP_ITEM_DEVICE_TRIGGER, kDevice | 2, HXAPI_GROUP_ITEM_OUTPUT),
      item(HXAPI_GROUP_ITEM_ACCESS_INPUT, kAccessModule | 2 << 8 | 9),
      {.size = sizeof(HXAPI_GroupItemInfo),
       .kind = HXAPI_GROUP_ITEM_SOFT_TRIGGER,
       .target = kSoftTriggerModule | 7,
       .x = 5,
       .balloon = 7,
       .rotation = -2,
       .labelPosition = 1,
       .mirror = -1,
       .font = {.fontFace = const_cast<char*>("Mono"), .fontSize = 9, .color = 0xFF},
       .fieldOfView = {.rotation = 10, .length = 20},
       .index = 4},
  };
  // Rotation 0 is written, and so is the width of -1, as the element is there as soon as the view
  // counts as given. The colour 0xFF0000 becomes the name RED.
  items[0].fieldOfView = {.rotation = 0, .length = 10, .width = -1, .color = 0xFF0000};
  char door[] = "Door";
  HXAPI_GroupInfo info{.size = sizeof info, .flags = HXAPI_GROUP_HAS_MAP, .parentId = floor, .name = door, .index = -1};
  Guid map;
  ASSERT_TRUE(StringToGuid(kRoomMap, map));
  info.mapGuid = map;
  ASSERT_EQ(HXAPI_CreateGroup(session, &info, items, std::size(items)), 0);

  // An item that names no font gets Arial in size 10 with these numbers. A colour of 0 is a real
  // colour, BLACK, and not a sign of none.
  const std::string arial = R"(FontFamily="74" FontFace="Arial" FontSize="10" FontStyle="90" FontWeight="92")";
  const std::string doorHead = R"(<Group Name="Door" Description="" Icon="0" Map=")" + std::string(kRoomMap) + "\"";
  // The label's colour is that of its font. A field of view takes the numbers that are not negative.
  const std::string fourPlacement = R"(<MapItem X="0" Y="0" Balloon="no"><ShowName Position="0" Color="BLACK" )" +
                                    arial + R"(/><ShowFOV Rotation="0" Length="10" Width="-1" Color="RED"/></MapItem>)";
  const std::string placement =
      R"(<MapItem X="0" Y="0" Balloon="no"><ShowName Position="0" Color="BLACK" )" + arial + "/></MapItem>";
  // Each kind of source in its form; the trigger's output shares the camera's device.
  const std::string doorWritten =
      doorHead + R"( Graphic="images/Map_ToParent.png" X="400" Y="0" Balloon="no">)" +
      R"(<Devices ID="{CameraPI}"><Device Number="3"><Video><Input Number="4">)" + fourPlacement +
      R"(</Input></Video><Trigger><Output Number="2">)" + placement + "</Output></Trigger></Device></Devices>" +
      R"(<TimeTriggers ID="{SoftTriggerPI}"><Input Number="6">)" + placement + "</Input></TimeTriggers>" +
      R"(<AccessDevices ID="{VardexPI}"><Device Number="2"><Input ID="9">)" + placement +
      "</Input></Device></AccessDevices>" +
      R"(<SoftTriggers ID="{SoftTriggerPI}"><Input Number="7" Index="4"><MapItem X="5" Y="0" ShowName="1" Balloon="circle">
           <ShowName Position="1" Color="BLUE" FontFamily="74" FontFace="Mono" FontSize="9" FontStyle="90"
                     FontWeight="92"/></MapItem></Input></SoftTriggers>
         <ShowName Position="0" Color="BLACK" )" +
      arial + "/></Group>";
  // The request carries Site with everything below it. Door stands before Room although it is the
  // newer one, since children are written by name. The link to the parent, with its picture and
  // place, was not among the items: the library adds it.
  EXPECT_THAT(session.TakeRequest(),
              IsConfigChange(Section(kSiteHead + kFloorWritten + doorWritten + kRoomWritten + "</Group></Group>")));

  // A top-level map has no parent to link to.
  info.parentId = 0;
  // The item count of 1 takes just the camera. The written head has neither picture nor place,
  // since those belong to the link to a parent.
  ASSERT_EQ(HXAPI_CreateGroup(session, &info, items, 1), 0);
  EXPECT_THAT(session.TakeRequest(),
              IsConfigChange(Section(doorHead + ">" + Camera(4, "", fourPlacement) + "</Group>")));
}

/// A branch in the form that requests write, with an item of each kind and what the library reads but has no use of:
/// sources that a map does not place, an attribute of an item's own, an index on a map's source, a plain group in a
/// map, and the links of maps to their children's maps, down to a map in a map in a map.
const std::string kMapBranch =
    R"(<Group Name="Site" Description="" Icon="-1" Index="1">
         <Devices ID="{CameraPI}"><Device Number="3"><Video><Input Number="1" Index="5" AutoContext="1"/></Video>
           <Audio><Input Number="0" Index="2"/></Audio>
           <Trigger><Input Number="200"/><Output Number="2" Index="0"/></Trigger></Device></Devices>
         <Serial ID="{SerialPI}"><Input><Device ID="4"/></Input></Serial>
         <SoftTriggers ID="{SoftTriggerPI}"><Input Number="7"/></SoftTriggers>
         <TimeTriggers ID="{SoftTriggerPI}"><Input Number="4"/></TimeTriggers>
         <AccessDevices ID="{VardexPI}"><Device Number="2"><Input ID="9"/></Device></AccessDevices>
         <Group Name="Floor" Description="Ground" Icon="0" Map=")" +
    std::string(kFloorMap) + R"(" Graphic="up.png" X="7" Y="8" Balloon="square">
           <ShowName Position="1" Color="RED" FontFamily="1" FontFace="Sans" FontSize="12" FontStyle="2" FontWeight="3"/>
           <Devices ID="{CameraPI}"><Device Number="3"><Video>
               <Input Number="2" AutoContext="1"><MapItem X="10" Y="20" Balloon="hexagon" Tint="blue">
                 <ShowFOV Rotation="45" Length="9" Width="8"/></MapItem></Input>
               <Input Number="3"/>
               <Input Number="4" Index="3"><MapItem X="13" Y="23"/></Input></Video>
             <Audio><Input Number="1"><MapItem X="14" Y="24"/></Input></Audio>
             <Trigger><Input Number="5"><MapItem X="11" Y="21"/></Input><Input Number="128"><MapItem X="15" Y="25"/></Input>
               <Output Number="255"><MapItem X="16" Y="26"/></Output></Trigger></Device></Devices>
           <Serial ID="{SerialPI}"><Input><Device ID="5"><MapItem X="17" Y="27"/></Device></Input></Serial>
           <TimeTriggers ID="{SoftTriggerPI}"><Input Number="6"/><Input Number="9"><MapItem X="18" Y="28"/></Input>
           </TimeTriggers>
           <AccessDevices ID="{VardexPI}"><Device Number="2"><Input ID="10"><MapItem X="12" Y="22"/></Input></Device></AccessDevices>
           <Group Name="Lobby" Description="" Icon="4"><MapItem X="50" Y="60"/>
             <Devices ID="{CameraPI}"><Device Number="3"><Video><Input Number="6" Index="1"/></Video></Device></Devices>
           </Group>
           <Group Name="Room" Description="" Icon="0" Map=")" +
    std::string(kRoomMap) + R"(">
             <MapItem X="30" Y="40" Graphic="door.png"/>
             <SoftTriggers ID="{SoftTriggerPI}"><Input Number="300"><MapItem X="3" Y="4"/></Input></SoftTriggers>
             <Group Name="Closet" Description="" Icon="0" Map=")" +
    std::string(kClosetMap) + R"(" Graphic="back.png" X="5" Y="6">
               <MapItem X="31" Y="41"/>
               <Devices ID="{CameraPI}"><Device Number="3"><Video><Input Number="7"><MapItem X="0" Y="0"/></Input>
               </Video></Device></Devices>
             </Group>
           </Group>
         </Group>
       </Group>)";

/// `text` with the one `from` in it replaced.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Throws when the text is missing or stands there twice. A case whose pattern no longer fits the
  // branch thus fails loudly instead of comparing with an unchanged or wrongly changed one.
  const size_t at = text.find(from);
  if (at == std::string::npos || text.find(from, at + 1) != std::string::npos) throw std::runtime_error(from);
  return text.replace(at, from.size(), to);
}

/// A group as the getters give it, to be sent back as it is: its name kept, its description, children and items.
struct AsRead {
  AsRead(Session& session, uint32_t group) : children(16) {
    // The name is left null, which an update takes as "keep it". The parent, flags, icon and map
    // are sent back as the getter fills them in.
    info = {.size = sizeof info,
            .descriptionSize = sizeof description,
            .description = description,
            .childCount = static_cast<uint32_t>(children.size()),
            .childIds = children.data()};
    EXPECT_EQ(HXAPI_GetGroupInfo(session, group, &info), 0);
    // The getter has replaced the room of 16 by the real count, so the list is cut to the children
    // that exist. An update drops a child that is not listed, so the list has to be complete.
    children.resize(info.childCount);
    info.childIds = children.data();
    for (uint32_t i = 0; i < info.itemCount; ++i) {
      EXPECT_EQ(room.emplace_back().Get(session, group, i), 0);
      // The copied record still points at the face inside the Item in `room`. That holds as long
      // as this object lives, and it is the reason that it must not be copied.
      items.push_back(room.back().info);
    }
  }
  AsRead(const AsRead&) = delete;
  AsRead& operator=(const AsRead&) = delete;

  int32_t Send(Session& session, uint32_t group) {
    return HXAPI_UpdateGroup(session, group, &info, items.data(), static_cast<uint32_t>(items.size()));
  }

  HXAPI_GroupInfo info;
  char description[16];
  std::vector<uint32_t> children;
  // A deque, because adding at its end leaves the earlier elements where they are. The records in
  // `items` point into them, and an Item can be neither copied nor moved.
  std::deque<Item> room;
  std::vector<HXAPI_GroupItemInfo> items;
};

constexpr const char* kMapBranchPaths[] = {"Site", "Site\nFloor", "Site\nFloor\nLobby", "Site\nFloor\nRoom",
                                           "Site\nFloor\nRoom\nCloset"};

TEST(Groups, EachGroupOfABranchGoesBackAsTheServerSentIt) {
  Session session(Section(kMapBranch));
  // Whichever group is sent, the request has to be the same whole branch. A difference shows that
  // reading and writing that group does not preserve something, such as the unknown attribute Tint
  // or an unplaced source.
  for (const char* path : kMapBranchPaths) {
    const uint32_t group = Find(session, path);
    AsRead read(session, group);
    ASSERT_EQ(read.Send(session, group), 0) << path;
    EXPECT_THAT(session.TakeRequest(), IsConfigChange(Section(kMapBranch))) << path;
  }
}

TEST(Groups, AnItemReadWithoutRoomForItsFaceKeepsTheServersFace) {
  Session session(Section(kMapBranch));
  // No buffer, or one too short for "Sans", which the getter leaves as it was.
  for (const uint32_t room : {0u, 2u}) {
    for (const char* path : kMapBranchPaths) {
      const uint32_t group = Find(session, path);
      AsRead read(session, group);
      // Two bytes for each item, zeroed, so a face that the getter leaves alone reads as empty.
      // They have to live until the request is sent, since the records point into them.
      std::vector<std::array<char, 2>> faces(read.items.size());
      for (uint32_t i = 0; i < read.items.size(); ++i) {
        HXAPI_GroupItemInfo& item = read.items[i];
        item.font.fontFace = room != 0 ? faces[i].data() : nullptr;
        item.font.fontFaceSize = room;
        const int32_t result = HXAPI_GetGroupItem(session, group, i, &item);
        // An empty face fits in two bytes and "Sans" does not, so either result is right,
        // depending on the item.
        EXPECT_TRUE(result == HXAPI_OK || result == HXAPI_GROUP_ITEM_FACE_NOT_COPIED) << result;
      }
      ASSERT_EQ(read.Send(session, group), 0) << path;
      // The expected branch still says "Sans". An update that took the empty or null face for an
      // edit would have erased it.
      EXPECT_THAT(session.TakeRequest(), IsConfigChange(Section(kMapBranch))) << path << " " << room;
    }
  }
}

TEST(Groups, AnEditOfAnItemWritesOnlyWhatItChanges) {
  Session session(Section(kMapBranch));
  // A case names a group, one of its items, an edit and the one place in the branch that it should
  // change. What an edit leaves alone has to come back exactly, so defaults that the getter filled
  // in must not turn into new attributes.
  const struct {
    const char* path;
    // Counts as the getter does. For Floor, 0 is the link to Site, 1 and 2 are the links to Lobby
    // and Room, and 3 and 4 are cameras 2 and 4, since camera 3 has no place. Then come audio 1,
    // trigger inputs 5 and 128, output 255, serial 5, time trigger 9 and access input 10, as 5 to
    // 11.
    uint32_t item;
    void (*edit)(HXAPI_GroupItemInfo&);
    std::string from, to;  // none: the request is the branch as it was
  } cases[] = {
      {"Site", 0, [](HXAPI_GroupItemInfo& i) { i.index = 6; }, R"(Number="1" Index="5")", R"(Number="1" Index="6")"},
      {"Site", 3, [](HXAPI_GroupItemInfo& i) { i.index = -1; }, R"(<Output Number="2" Index="0"/>)",
       R"(<Output Number="2"/>)"},
      // A plain group has no places to write.
      {"Site", 2, [](HXAPI_GroupItemInfo& i) { i.x = 5; }, "", ""},
      {"Site\nFloor", 0, [](HXAPI_GroupItemInfo& i) { i.x = 9; }, R"(Graphic="up.png" X="7")",
       R"(Graphic="up.png" X="9")"},
      {"Site\nFloor", 0, [](HXAPI_GroupItemInfo& i) { i.font.fontSize = 14; }, R"(FontSize="12")", R"(FontSize="14")"},
      {"Site\nFloor", 1, [](HXAPI_GroupItemInfo& i) { i.y = 61; }, R"(<MapItem X="50" Y="60"/>)",
       R"(<MapItem X="50" Y="61"/>)"},
      {"Site\nFloor", 2, [](HXAPI_GroupItemInfo& i) { i.x = 33; }, R"(<MapItem X="30" Y="40")",
       R"(<MapItem X="33" Y="40")"},
      {"Site\nFloor", 3, [](HXAPI_GroupItemInfo& i) { i.x = 15; }, R"(<MapItem X="10" Y="20")",
       R"(<MapItem X="15" Y="20")"},
      {"Site\nFloor", 3, [](HXAPI_GroupItemInfo& i) { i.fieldOfView.width = 7; }, R"(Width="8")", R"(Width="7")"},
      {"Site\nFloor", 3,
       [](HXAPI_GroupItemInfo& i) { i.fieldOfView.rotation = i.fieldOfView.length = i.fieldOfView.width = 0; },
       R"(<ShowFOV Rotation="45" Length="9" Width="8"/>)", ""},
      {"Site\nFloor", 4, [](HXAPI_GroupItemInfo& i) { i.x = 14; }, R"(<MapItem X="13")", R"(<MapItem X="14")"},
      {"Site\nFloor", 5, [](HXAPI_GroupItemInfo& i) { i.index = 2; }, R"(<Audio><Input Number="1">)",
       R"(<Audio><Input Number="1" Index="2">)"},
      {"Site\nFloor", 7, [](HXAPI_GroupItemInfo& i) { i.y = 26; }, R"(<MapItem X="15" Y="25"/>)",
       R"(<MapItem X="15" Y="26"/>)"},
      {"Site\nFloor", 8, [](HXAPI_GroupItemInfo& i) { i.labelPosition = 2; }, R"(<MapItem X="16" Y="26"/>)",
       R"(<MapItem X="16" Y="26" ShowName="2"><ShowName Position="2"/></MapItem>)"},
      {"Site\nFloor", 9, [](HXAPI_GroupItemInfo& i) { i.font.fontFace = const_cast<char*>("Mono"); },
       R"(<MapItem X="17" Y="27"/>)", R"(<MapItem X="17" Y="27"><ShowName FontFace="Mono"/></MapItem>)"},
      {"Site\nFloor", 10, [](HXAPI_GroupItemInfo& i) { i.balloon = HXAPI_BALLOON_SQUARE; },
       R"(<MapItem X="18" Y="28"/>)", R"(<MapItem X="18" Y="28" Balloon="square"/>)"},
      {"Site\nFloor", 11, [](HXAPI_GroupItemInfo& i) { i.rotation = 5; }, R"(<MapItem X="12" Y="22"/>)",
       R"(<MapItem X="12" Y="22" Rotation="5"/>)"},
      {"Site\nFloor\nLobby", 0, [](HXAPI_GroupItemInfo& i) { i.index = 2; }, R"(Number="6" Index="1")",
       R"(Number="6" Index="2")"},
      {"Site\nFloor\nRoom", 2, [](HXAPI_GroupItemInfo& i) { i.mirror = 1; }, R"(<MapItem X="3" Y="4"/>)",
       R"(<MapItem X="3" Y="4" Mirror="1"/>)"},
      {"Site\nFloor\nRoom\nCloset", 0, [](HXAPI_GroupItemInfo& i) { i.y = 7; }, R"(X="5" Y="6")", R"(X="5" Y="7")"},
      {"Site\nFloor\nRoom\nCloset", 1,
       [](HXAPI_GroupItemInfo& i) {
         // The camera was read without a field of view, so its width is still -1 and its colour is
         // not set. Once the view is given, the new element states that width and the colour
         // YELLOW.
         i.fieldOfView.rotation = 10;
         i.fieldOfView.length = 20;
       },
       R"(<MapItem X="0" Y="0"/>)",
       R"(<MapItem X="0" Y="0"><ShowFOV Rotation="10" Length="20" Width="-1" Color="YELLOW"/></MapItem>)"},
  };
  // The session's tree is not changed by a request, so each case starts from the branch as the
  // server sent it and cases do not add up.
  for (const auto& change : cases) {
    const uint32_t group = Find(session, change.path);
    AsRead read(session, group);
    ASSERT_LT(change.item, read.items.size());
    change.edit(read.items[change.item]);
    ASSERT_EQ(read.Send(session, group), 0);
    // An empty `from` stands for an edit without effect: the request is still sent, with the
    // branch as it was.
    const std::string branch = change.from.empty() ? kMapBranch : Replaced(kMapBranch, change.from, change.to);
    EXPECT_THAT(session.TakeRequest(), IsConfigChange(Section(branch))) << change.path << " " << change.item;
  }
}

TEST(Groups, AnItemLeftOutGoesAndASourceThatAMapDoesNotPlaceStays) {
  Session session(Section(kMapBranch));
  const uint32_t floor = Find(session, "Site\nFloor");
  AsRead read(session, floor);
  // The links to Site, Lobby and Room and nine placed sources make 12. Camera 3 and time trigger 6
  // have no place on the map and are not among them, so a host cannot tell from the items that
  // they exist.
  ASSERT_EQ(read.items.size(), 12u);
  ASSERT_EQ(read.items.back().kind, HXAPI_GROUP_ITEM_ACCESS_INPUT);
  // Leaving an item out of the list is how a host removes it. The unplaced sources were not listed
  // either, but they have to stay, which the expected request shows.
  read.items.pop_back();
  char hall[] = "Hall";
  read.info.description = hall;
  ASSERT_EQ(read.Send(session, floor), 0);
  // The AccessDevices element goes as a whole, because the removed input was the last thing in it.
  // The new description is the other difference.
  EXPECT_THAT(
      session.TakeRequest(),
      IsConfigChange(Section(Replaced(
          Replaced(
              kMapBranch,
              R"(<AccessDevices ID="{VardexPI}"><Device Number="2"><Input ID="10"><MapItem X="12" Y="22"/></Input></Device></AccessDevices>)",
              ""),
          R"(Name="Floor" Description="Ground")", R"(Name="Floor" Description="Hall")"))));
}

TEST(Groups, AMapsLinkFollowsItsChildToANewName) {
  Session session(Section(kMapBranch));
  const uint32_t room = Find(session, "Site\nFloor\nRoom");
  AsRead read(session, room);
  char sun[] = "Sun";
  // A name that is not null asks for a rename. The group keeps its parent, its children and its
  // items from the reading.
  read.info.name = sun;
  ASSERT_EQ(read.Send(session, room), 0);
  // The old name goes first; Room holds Closet, so its element ends at the second end of a group after its start.
  const size_t from = kMapBranch.find(R"(<Group Name="Room")");
  // The first closing tag after Room's start belongs to Closet, which lies inside it, so the
  // search goes on from one past that to find Room's own.
  const size_t to = kMapBranch.find("</Group>", kMapBranch.find("</Group>", from) + 1) + std::strlen("</Group>");
  std::string removed = kMapBranch;
  removed.replace(from, to - from, R"(<Group Name="Room" Map=""/>)");
  // The second request has the MapItem of the old element, with its place 30, 40 and its picture,
  // under the new name: the parent's link to the group survives the rename.
  EXPECT_THAT(
      session.TakeRequests(),
      ElementsAre(IsConfigChange(Section(removed)),
                  IsConfigChange(Section(Replaced(kMapBranch, R"(<Group Name="Room")", R"(<Group Name="Sun")")))));
}

TEST(Groups, ASourceWhoseNumberOverflowsItsPartIsNoItemAndMovesNowhere) {
  const std::string good = Camera(1);
  // Camera 1 is the one usable source. The others have a number too large for its field of the
  // target. Device 256, for instance, would become 256 << 8 = 65536, a bit above the device byte,
  // and a cut plugin ID of 65537 would turn into 1.
  Session session(Section(Plain("Site", good + R"(
      <Devices ID="{CameraPI}"><Device Number="3"><Video><Input Number="128"/></Video>
        <Trigger><Input Number="256"/><Output Number="300"/><Input Number="1" Context="16"/></Trigger></Device>
        <Device Number="256"><Video><Input Number="1"/></Video></Device>
        <Device Number="4"><Context Number="16"><Video><Input Number="1"/></Video></Context></Device></Devices>
      <Devices ID="65537"><Device Number="1"><Video><Input Number="1"/></Video></Device></Devices>
      <AccessDevices ID="{VardexPI}"><Device Number="2"><Input ID="256"/></Device></AccessDevices>
      <Serial ID="{SerialPI}"><Input><Device ID="256"/></Input></Serial><Serial ID="1"><Input><Device ID="1"/></Input></Serial>
      <SoftTriggers ID="{SoftTriggerPI}"><Input Number="65536"/></SoftTriggers>)")));
  const uint32_t site = Find(session, "Site");
  AsRead read(session, site);
  ASSERT_EQ(read.items.size(), 1u);
  EXPECT_EQ(read.items[0].target, kDevice | 1);
  ASSERT_EQ(read.Send(session, site), 0);
  // The sources that were not read are not written either, so the request holds camera 1 alone.
  // This differs from an unplaced source on a map, which is kept.
  EXPECT_THAT(session.TakeRequest(), IsConfigChange(Section(Plain("Site", good))));
}

TEST(Groups, RefusedCreationsSendNothing) {
  Session session(kPlainTree);
  // The parent defaults to 0, the top level, where "A" is already taken.
  char a[] = "A";
  // For a new group an empty name and a null one are both refused. An update refuses the empty one
  // too, but takes null to mean the present name.
  char empty[] = "";
  const HXAPI_GroupItemInfo item = CameraItem(1);
  const struct {
    int32_t result;
    HXAPI_GroupInfo info;
    const HXAPI_GroupItemInfo* items;
  } cases[] = {
      {HXAPI_GROUP_BAD_ARGUMENT, {.name = a}, nullptr}, {HXAPI_GROUP_NOT_FOUND, {.parentId = 12345, .name = a}, &item},
      {HXAPI_GROUP_NO_NAME, {.name = empty}, &item},    {HXAPI_GROUP_NO_NAME, {.name = nullptr}, &item},
      {HXAPI_GROUP_NAME_TAKEN, {.name = a}, &item},
  };
  // The item count is 1 each time, so the null item list in the first case contradicts it and is a
  // bad argument.
  for (const auto& refused : cases)
    EXPECT_EQ(HXAPI_CreateGroup(session, &refused.info, refused.items, 1), refused.result);
  EXPECT_EQ(HXAPI_CreateGroup(session, nullptr, &item, 1), HXAPI_GROUP_BAD_ARGUMENT);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(Groups, AnUpdateSendsTheChangedBranch) {
  Session session(kPlainTree);
  // The ids are not const, because `childIds` takes a pointer to a list that can be written, and
  // single ids are passed by their address.
  auto [a, b, c, d, e] = PlainTreeIds(session);
  const std::string ce = Plain("C", Camera(3) + Plain("E", Camera(5)));
  HXAPI_GroupItemInfo items[] = {CameraItem(7), CameraItem(1)};

  // The group with all below it, and the items given in place of its own.
  HXAPI_GroupInfo info{.parentId = a, .childCount = 1, .childIds = &e, .index = -1};
  // The parent has to be stated even when it stays the same, since 0 would move the group to the
  // top. E is listed because a child that is not listed goes.
  ASSERT_EQ(HXAPI_UpdateGroup(session, c, &info, items, 1), 0);
  EXPECT_THAT(session.TakeRequest(),
              IsConfigChange(Section(
                  Plain("A", Camera(1) + Plain("B", Camera(2)) + Plain("C", Camera(7) + Plain("E", Camera(5)))))));

  // The children are those listed, old or not; a second of one name is left out. A top-level one leaves the top.
  uint32_t listed[] = {c, d, b, d};
  // The parent is 0 here, as A stays at the top. The list gives D twice and is not sorted.
  info = {.childCount = 4, .childIds = listed, .index = -1};
  // The children are written by name, as B, C, D. C has its camera 3 and not the 7 of the request
  // before, since that request did not change the tree. D is then removed from the top in a
  // request of its own.
  ASSERT_EQ(HXAPI_UpdateGroup(session, a, &info, items + 1, 1), 0);
  EXPECT_THAT(
      session.TakeRequests(),
      ElementsAre(IsConfigChange(Section(Plain("A", Camera(1) + Plain("B", Camera(2)) + ce + Plain("D", Camera(4))))),
                  IsConfigChange(Section(Removed("D")))));
  // With no children listed, B and C vanish from the written branch without an element that says
  // so. Index 2 is written, where the -1 in the other cases leaves the attribute out.
  info = {.childCount = 0, .index = 2};
  ASSERT_EQ(HXAPI_UpdateGroup(session, a, &info, items + 1, 1), 0);
  EXPECT_THAT(session.TakeRequest(), IsConfigChange(Section(R"(<Group Name="A" Description="" Icon="-1" Index="2">)" +
                                                            Camera(1) + "</Group>")));
}

TEST(Groups, AGroupThatLeavesItsBranchIsRemovedFromTheOldOne) {
  Session session(kPlainTree);
  auto [a, b, c, d, e] = PlainTreeIds(session);
  const HXAPI_GroupItemInfo three = CameraItem(3);
  const HXAPI_GroupItemInfo four = CameraItem(4);
  const HXAPI_GroupItemInfo seven = CameraItem(7);
  char b2[] = "B2";
  char c2[] = "C2";
  const std::string ce = Plain("C", Camera(3) + Plain("E", Camera(5)));
  // What the old branch looks like after C has left: the bare element tells the server to remove C
  // from there.
  const std::string withoutC = Plain("A", Camera(1) + Plain("B", Camera(2)) + Removed("C"));
  const struct {
    const char* what;
    uint32_t group;
    HXAPI_GroupInfo info;
    const HXAPI_GroupItemInfo* item;
    // The requests in order. When a group changes branch, the one that gains it goes first and the
    // one that loses it second, so a stop between them leaves the group in both places rather than
    // in neither.
    std::vector<std::string> sent;
  } cases[] = {
      {"within its branch",
       c,
       {.parentId = b, .childCount = 1, .childIds = &e, .index = -1},
       &three,
       {Plain("A", Camera(1) + Plain("B", Camera(2) + ce))}},
      {"to another branch",
       c,
       {.parentId = d, .childCount = 1, .childIds = &e, .index = -1},
       &three,
       {Plain("D", Camera(4) + ce), withoutC}},
      {"to the top", c, {.childCount = 1, .childIds = &e, .index = -1}, &three, {ce, withoutC}},
      {"from the top",
       d,
       {.parentId = b, .index = -1},
       &four,
       {Plain("A", Camera(1) + Plain("B", Camera(2) + Plain("D", Camera(4))) + ce), Removed("D")}},
      {"to another branch under a new name",
       c,
       {.parentId = d, .name = c2, .childCount = 1, .childIds = &e, .index = -1},
       &three,
       {Plain("D", Camera(4) + Plain("C2", Camera(3) + Plain("E", Camera(5)))), withoutC}},
      // Here the old name goes first.
      {"under a new name within its branch",
       b,
       {.parentId = a, .name = b2, .index = -1},
       &seven,
       {Plain("A", Camera(1) + Removed("B") + ce), Plain("A", Camera(1) + Plain("B2", Camera(7)) + ce)}},
      // Children that it is given leave where they were in the same way.
      {"given a child of another branch",
       d,
       {.childCount = 1, .childIds = &c, .index = -1},
       &four,
       {Plain("D", Camera(4) + ce), withoutC}},
      {"given a child from within its branch",
       b,
       {.parentId = a, .childCount = 1, .childIds = &e, .index = -1},
       &three,
       {Plain("A", Camera(1) + Plain("B", Camera(3) + Plain("E", Camera(5))) + Plain("C", Camera(3)))}},
      {"given a top-level child",
       b,
       {.parentId = a, .childCount = 1, .childIds = &d, .index = -1},
       &three,
       {Plain("A", Camera(1) + Plain("B", Camera(3) + Plain("D", Camera(4))) + ce), Removed("D")}},
      {"leaving its branch with a sibling as its child",
       c,
       {.parentId = d, .childCount = 1, .childIds = &b, .index = -1},
       &three,
       {Plain("D", Camera(4) + Plain("C", Camera(3) + Plain("B", Camera(2)))),
        Plain("A", Camera(1) + Removed("B") + Removed("C"))}},
  };
  for (const auto& change : cases) {
    // One item is given in each case. Its camera replaces the group's own, which is why `three`
    // shows up inside B where a case gives it to B.
    ASSERT_EQ(HXAPI_UpdateGroup(session, change.group, &change.info, change.item, 1), 0) << change.what;
    // One matcher type for all the requests of a case, whose number differs from case to case.
    // ElementsAreArray then also checks their count and order.
    std::vector<::testing::Matcher<const Packet&>> sent;
    for (const std::string& branch : change.sent) sent.push_back(IsConfigChange(Section(branch)));
    EXPECT_THAT(session.TakeRequests(), ElementsAreArray(sent)) << change.what;
  }
}

/// Queues binary data until less than `room` bytes are left in the send queue, in steps that shrink towards it.
void LeaveLessRoomThan(Session& session, int64_t room) {
  constexpr uint8_t kKey[HXAPI_BINARY_KEY_SIZE] = {7};
  constexpr int64_t kLargest = 1'000'000;
  // HXAPI_IsWriting tells how many bytes are queued, so this is what a request may still take.
  const auto left = [&] { return static_cast<int64_t>(kMaxPacketSize) - HXAPI_IsWriting(session); };
  for (uint64_t seed = 1; left() >= room; ++seed) {
    // Each step takes half of what is too much: an excess of 1,000 bytes gives 500, and 3,000,000
    // is held to the largest step. At an excess of 0 the lower limit of 1 still adds something, so
    // the loop ends. Small steps keep the final overshoot small.
    const std::string data = Noise(static_cast<size_t>(std::clamp<int64_t>((left() - room) / 2, 1, kLargest)), seed);
    // A failed ASSERT returns from this helper and not from the test that called it.
    ASSERT_EQ(HXAPI_PutBinaryData(session, kKey, data.data(), static_cast<uint32_t>(data.size())), 0);
  }
}

TEST(Groups, AMoveWhoseSecondRequestFindsNoRoomSaysSo) {
  Session session(kPlainTree);
  const uint32_t c = Find(session, "A\nC");
  uint32_t e = Find(session, "A\nC\nE");
  const HXAPI_GroupItemInfo three = CameraItem(3);
  // E is listed so that it moves along with C.
  const HXAPI_GroupInfo move{.parentId = Find(session, "D"), .childCount = 1, .childIds = &e, .index = -1};

  // What the two requests take in the queue: the old branch without the group is what a removal sends.
  ASSERT_EQ(HXAPI_UpdateGroup(session, c, &move, &three, 1), 0);
  // Read before the requests are taken, as taking them empties the queue.
  const int32_t both = HXAPI_IsWriting(session);
  ASSERT_EQ(session.TakeRequests().size(), 2u);
  ASSERT_EQ(HXAPI_DeleteGroup(session, c), 0);
  // Deleting C writes the same branch as the second request of the move, so `both - second` is the
  // size of the first.
  const int32_t second = HXAPI_IsWriting(session);
  ASSERT_EQ(session.TakeRequests().size(), 1u);

  // Nothing leaves the queue until the host sends.
  LeaveLessRoomThan(session, both);
  // Checks the set-up: the room left is now below `both` but still enough for the first request.
  // Had the filler overshot, the next call would fail for another reason than the tested one.
  ASSERT_GE(static_cast<int64_t>(kMaxPacketSize) - HXAPI_IsWriting(session), both - second) << "no room for the first";
  const int32_t queued = HXAPI_IsWriting(session);
  EXPECT_EQ(HXAPI_UpdateGroup(session, c, &move, &three, 1), HXAPI_GROUP_PARTLY_QUEUED);
  // The queue has grown by the size of the first request alone, so nothing of the second was left
  // in it.
  EXPECT_EQ(HXAPI_IsWriting(session), queued + both - second);
  const std::vector<Packet> sent = session.TakeRequests();
  ASSERT_FALSE(sent.empty());
  // The packets before the last are the filler. D's branch with C in it went out, while A still
  // has C as well.
  EXPECT_THAT(sent.back(),
              IsConfigChange(Section(Plain("D", Camera(4) + Plain("C", Camera(3) + Plain("E", Camera(5)))))));

  // With no room for the first, nothing goes.
  LeaveLessRoomThan(session, both - second);
  const int32_t full = HXAPI_IsWriting(session);
  // A failure before anything is queued gives a plain -1, so a host can tell it from a move that
  // was half sent.
  EXPECT_EQ(HXAPI_UpdateGroup(session, c, &move, &three, 1), -1);
  EXPECT_EQ(HXAPI_IsWriting(session), full);
}

TEST(Groups, RefusedUpdatesSendNothing) {
  Session session(
      Section(Plain("A", Camera(1) + Plain("B", Camera(2)) + Plain("C", Camera(3) + Plain("E", Camera(5)))) +
              Plain("D", Camera(4)) + Plain("New", Camera(6))));
  // Not const, as the cases pass the addresses of these ids as lists with one child.
  uint32_t a = Find(session, "A");
  uint32_t b = Find(session, "A\nB");
  uint32_t c = Find(session, "A\nC");
  uint32_t d = Find(session, "D");
  uint32_t e = Find(session, "A\nC\nE");
  uint32_t root = 0;
  uint32_t unknown = 12345;
  char newName[] = "New";
  char bName[] = "B";
  char empty[] = "";
  const HXAPI_GroupItemInfo item = CameraItem(1);
  const struct {
    int32_t result;
    uint32_t group;
    HXAPI_GroupInfo info;
    // True passes a null item list while the count stays 1, which is refused as a bad argument. A
    // count of 0 is refused for another reason: with no child listed either, the group would be
    // empty.
    bool noItems = false;
    uint32_t count = 1;
  } cases[] = {
      {HXAPI_GROUP_BAD_ARGUMENT, c, {.parentId = a}, true},
      {HXAPI_GROUP_BAD_ARGUMENT, c, {.parentId = a, .childCount = 1}},
      {HXAPI_GROUP_NOT_FOUND, unknown, {}},
      {HXAPI_GROUP_NOT_FOUND, root, {}},
      {HXAPI_GROUP_BAD_PARENT, c, {.parentId = unknown}},
      {HXAPI_GROUP_BAD_PARENT, c, {.parentId = c}},
      {HXAPI_GROUP_BAD_PARENT, c, {.parentId = e}},
      {HXAPI_GROUP_BAD_PARENT, a, {.parentId = e, .name = newName}},
      {HXAPI_GROUP_WOULD_BE_EMPTY, c, {.parentId = a}, false, 0},
      {HXAPI_GROUP_BAD_CHILD, c, {.parentId = a, .name = newName, .childCount = 1, .childIds = &unknown}},
      {HXAPI_GROUP_BAD_CHILD, c, {.parentId = a, .childCount = 1, .childIds = &c}},
      {HXAPI_GROUP_BAD_CHILD, c, {.parentId = a, .childCount = 1, .childIds = &a}},
      {HXAPI_GROUP_BAD_CHILD, c, {.parentId = a, .childCount = 1, .childIds = &root}},
      {HXAPI_GROUP_BAD_CHILD, c, {.parentId = d, .childCount = 1, .childIds = &d}},
      {HXAPI_GROUP_NO_NAME, c, {.parentId = a, .name = empty}},
      {HXAPI_GROUP_NAME_TAKEN, c, {.parentId = a, .name = bName}},
      {HXAPI_GROUP_NAME_TAKEN, b, {.parentId = root, .name = newName}},
  };
  // A parent is bad when it is unknown, the group itself or one of its descendants. A child is bad
  // when it is unknown, the root, the group itself, its ancestor or its new parent. A name is
  // checked among the new siblings: "B" is taken inside A, and "New" at the top. The loop goes by
  // reference, so the address of a case gives its number for the message.
  for (const auto& refused : cases) {
    const HXAPI_GroupItemInfo* items = refused.noItems ? nullptr : &item;
    EXPECT_EQ(HXAPI_UpdateGroup(session, refused.group, &refused.info, items, refused.count), refused.result)
        << &refused - cases;
  }
  EXPECT_EQ(HXAPI_UpdateGroup(session, c, nullptr, &item, 1), HXAPI_GROUP_BAD_ARGUMENT);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());

  // The former parent is no ancestor once the group has left it, and leaves the top with it.
  const HXAPI_GroupInfo leave{.parentId = d, .childCount = 1, .childIds = &a, .index = -1};
  // No items are needed here, since the group has a child. In what follows A is written inside C
  // with B alone: C has left it, and E goes because it is not listed.
  EXPECT_EQ(HXAPI_UpdateGroup(session, c, &leave, &item, 0), 0);
  EXPECT_THAT(
      session.TakeRequests(),
      ElementsAre(
          IsConfigChange(Section(Plain("D", Camera(4) + Plain("C", Plain("A", Camera(1) + Plain("B", Camera(2))))))),
          IsConfigChange(Section(Removed("A")))));
}

TEST(Groups, ADeletionSendsTheBranchWithoutTheGroup) {
  Session session(kTree);
  // Both deletions refer to the tree as it was read, and each is sent as a request for its own
  // top-level branch.
  ASSERT_EQ(HXAPI_DeleteGroup(session, Find(session, "Site\nFloor\nRoom")), 0);
  ASSERT_EQ(HXAPI_DeleteGroup(session, Find(session, "Zed")), 0);
  // Room's element stays in the written branch with an empty Map and no content, which is how a
  // map is removed. Zed is a plain group at the top, so its request has its bare element and
  // nothing else.
  EXPECT_THAT(
      session.TakeRequests(),
      ElementsAre(IsConfigChange(Section(kSiteHead + kFloorWritten + R"(<Group Name="Room" Map=""/></Group></Group>)")),
                  IsConfigChange(Section(Removed("Zed")))));
  EXPECT_EQ(HXAPI_DeleteGroup(session, 12345), HXAPI_GROUP_UNKNOWN);
  EXPECT_EQ(HXAPI_DeleteGroup(session, 0), -1) << "the root has no branch";
  // Neither the unknown id nor the root has queued anything.
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

}  // namespace
}  // namespace hx::test
