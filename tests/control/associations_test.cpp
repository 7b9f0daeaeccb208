/*
 * Checks how associations, each tying a camera to display settings and a list of items, are read
 * from the server's XML, handed out through caller-sized buffers and written back as configuration
 * changes. The helpers build the same XML for input and for expectation, so a round trip must
 * reproduce it. The update call creates, changes or deletes depending on the id, the camera and
 * the item count, and the last test collects the requests that it refuses.
 */
#include "support/matchers.h"

namespace hx::test {
namespace {

using ::testing::_;
using ::testing::FieldsAre;
using ::testing::StrEq;

// The low byte of an id on this device is the input. Audio inputs add 0x80, so 0x82 below is audio
// input 2.
constexpr uint32_t kDevice = kCameraModule | 3 << 8;
constexpr uint32_t kItemSize = sizeof(HXAPI_AssociationItem);

std::string InDevice(const std::string& inner) {
  return R"(<Devices ID="{CameraPI}"><Device Number="3">)" + inner + "</Device></Devices>";
}
std::string Camera(int input) { return InDevice("<Video><Input Number='" + std::to_string(input) + "'/></Video>"); }
std::string Section(const std::string& inner) {
  return R"(<Associations ID="{GroupsPI}">)" + inner + "</Associations>";
}
// The numbers differ from one another so that two swapped attributes would show, and -1 and
// 4294967295 test the signed and the unsigned end.
std::string Association(const std::string& items) {
  return R"(<Association ID="abc" Position="-1" Opacity="2" Color="4294967295" DisplayType="4" LabelControls="5"
      FontFace="Sans" FontColor="7" FontFamily="8" FontSize="6" FontStyle="9" FontWeight="10">)" +
         Camera(1) + items + "</Association>";
}

const std::string kCameras = InDevice(R"(<Video><Input Number="1" Name="A"/><Input Number="2" Name="B"/></Video>
    <Context Number="1"><Video><Input Number="2" Name="B"/></Video></Context>)");

TEST(Associations, EveryKindOfItemIsReadAndWrittenBack) {
  // The first ten rows stand in the order of the kind numbers, so a row's index plus one is its
  // kind. The last two rows are further video outputs. Rows three and four share an id, and only
  // the Output attribute sets their kinds apart.
  const struct {
    std::string xml;
    uint32_t id, extra = 0;
  } kinds[] = {
      {Camera(2), kDevice | 2},
      {InDevice(R"(<Video><Output Number="4"><Input Number="1"/></Output></Video>)"), kDevice | 1, 4},
      {InDevice(R"(<Audio><Input Number="2"/></Audio>)"), kDevice | 0x82},
      {InDevice(R"(<Audio><Input Number="2" Output="1"/></Audio>)"), kDevice | 0x82},
      {R"(<Serial ID="{SerialPI}"><Input><Device ID="4"/></Input></Serial>)", kSerialModule | 4 << 8},
      {InDevice(R"(<Trigger><Input Alarm="1" Number="5"/></Trigger>)"), kDevice | 5},
      {InDevice(R"(<Trigger><Output Number="5"/></Trigger>)"), kDevice | 5},
      {R"(<SoftTriggers ID="{SoftTriggerPI}"><Input Number="300"/></SoftTriggers>)", kSoftTriggerModule | 300},
      {R"(<Analytics ID="{CameraPI}"><Device Number="3"><Input Number="1"><Rule ID="8"/></Input></Device></Analytics>)",
       kDevice | 1, 8},
      {R"(<AccessDevices ID="{VardexPI}"><Device Number="2"><Input ID="9" Alert="1"/></Device></AccessDevices>)",
       kAccessModule | 2 << 8 | 9},
      // An output of another device than the camera's stays that device's.
      {R"(<Devices ID="{CameraPI}"><Device Number="1"><Video><Output Number="7"><Input Number="2"/></Output></Video>
          </Device></Devices>)",
       kCameraModule | 1 << 8 | 2, 7},
      // One that names no input shows the association's camera, and goes back without one.
      {R"(<Devices ID="{EncoderPI}"><Device Number="255"><Video><Output Number="255"/></Video></Device></Devices>)",
       kEncoderModule | 255 << 8 | 1, 255},
  };
  std::string xml;
  for (const auto& kind : kinds) xml += R"(<Item Position="7" StatusOnly="1">)" + kind.xml + "</Item>";
  // The first section of an item decides, even when it is incomplete.
  Session session(kCameras + Section(Association(xml + "<Item/><Item><Devices/>" + kinds[7].xml + "</Item>")));

  char id[4];
  char font[5];
  // Each item carries its own size, which the caller must fill in before the call.
  std::vector<HXAPI_AssociationItem> items(12, {kItemSize});
  HXAPI_AssociationInfo info{.size = sizeof info,
                             .id = id,
                             .idSize = 4,
                             .fontFace = font,
                             .fontFaceSize = 5,
                             .items = items.data(),
                             .itemCount = 12};
  ASSERT_EQ(HXAPI_GetAssociation(session, 0, &info), 0);
  // The empty item and the one that opens with an empty Devices section are dropped, which leaves
  // the 12 rows of the table.
  ASSERT_EQ(info.itemCount, std::size(kinds));
  EXPECT_THAT(
      (std::tuple{id, info.camera, info.position, info.opacity, info.color, info.displayType, info.labelControls, font,
                  info.fontSize, info.fontColor, info.fontFamily, info.fontStyle, info.fontWeight}),
      FieldsAre(StrEq("abc"), kDevice | 1, -1, 2, 0xFFFFFFFF, 4, 5, StrEq("Sans"), 6, 7, 8, 9, 10));
  for (uint32_t i = 0; i < std::size(kinds); ++i) {
    const uint32_t kind =
        i < 10 ? i + 1 : uint32_t{HXAPI_ASSOCIATED_VIDEO_OUTPUT};  // The rows of the kinds come in order.
    EXPECT_THAT(items[i], FieldsAre(_, 7, kind, kinds[i].id, kinds[i].extra, 1));
  }

  // The expected XML lacks the two dropped items, since the update writes what the structure
  // holds.
  EXPECT_EQ(HXAPI_UpdateAssociation(session, &info), 0);
  EXPECT_THAT(session.TakeRequest(), IsConfigChange(Section(Association(xml))));
}

TEST(Associations, GettersTellWhatFoundNoRoom) {
  Session session;
  // Before anything has arrived the count is -1, which differs from a known count of 0.
  EXPECT_EQ(HXAPI_NumAssociations(session), -1);
  const std::string item = "<Item StatusOnly='1'>" + Camera(2) + "</Item>";
  // An association without a camera is not counted, and a second one with the same ID does not add
  // to the count.
  session.ApplyStatus(Section(Association(item) + "<Association ID='none'/>" + Association(item)));
  EXPECT_EQ(HXAPI_NumAssociations(session), 1);

  HXAPI_AssociationInfo info{.size = sizeof info, .itemCount = 9};
  // Null buffers give the needed sizes and one bit for each of id, face and items: 1 + 2 + 4 = 7.
  EXPECT_EQ(HXAPI_GetAssociationForCamera(session, kDevice | 1, &info), 7);
  EXPECT_THAT((std::array{info.idSize, info.fontFaceSize, info.itemCount}), ElementsAre(4, 5, 2));
  // Size 20 covers the first five fields and is accepted, 19 is not. The first item is already
  // filled when the second is refused. Its last field stays 0 although the XML sets StatusOnly,
  // because it lies past the 20 bytes. A missing Position reads as -1.
  HXAPI_AssociationItem items[] = {{20}, {19}};
  info.items = items;
  EXPECT_EQ(HXAPI_GetAssociation(session, 0, &info), -3);
  EXPECT_THAT(items[0], FieldsAre(20, -1, 1, kDevice | 2, 0, 0));
  info.itemCount = 1;
  EXPECT_EQ(HXAPI_GetAssociation(session, 0, &info), 7);
  EXPECT_EQ(HXAPI_GetAssociation(session, 1, &info), -1);
  EXPECT_EQ(HXAPI_GetAssociation(session, 0, nullptr), -1);

  // A camera without an association is no error: the id size becomes 0 and the face size keeps its
  // earlier 5.
  EXPECT_EQ(HXAPI_GetAssociationForCamera(session, kDevice | 2, &info), 0);
  EXPECT_THAT((std::array{info.idSize, info.fontFaceSize}), ElementsAre(0, 5));
  ++info.size;
  EXPECT_EQ(HXAPI_GetAssociationForCamera(session, kDevice | 2, &info), -2);

  // A configuration that does not mention associations leaves them alone. A section marked as
  // unsupported empties the list, even with an association inside.
  session.ApplyConfig("");
  EXPECT_EQ(HXAPI_NumAssociations(session), 1);
  session.ApplyConfig("<Associations IsSupported='0'>" + Association("") + "</Associations>");
  EXPECT_EQ(HXAPI_NumAssociations(session), 0);
}

TEST(Associations, OneReadWithoutRoomForItsFaceKeepsTheServersFace) {
  const std::string item = "<Item Position='0' StatusOnly='1'>" + Camera(2) + "</Item>";
  Session session(kCameras + Section(Association(item)));
  char id[4];
  HXAPI_AssociationItem items[] = {{kItemSize}};
  HXAPI_AssociationInfo info{.size = sizeof info, .id = id, .idSize = sizeof id, .items = items, .itemCount = 1};
  ASSERT_EQ(HXAPI_GetAssociation(session, 0, &info), HXAPI_ASSOCIATION_FONT_FACE);
  // The face pointer is still null here, and that means "keep", not "clear": the request carries
  // the server's own face.
  ASSERT_EQ(HXAPI_UpdateAssociation(session, &info), 0);
  EXPECT_THAT(session.TakeRequest(), IsConfigChange(Section(Association(item))));
  // A face that the host gives replaces it.
  char face[] = "Mono";
  info.fontFace = face;
  ASSERT_EQ(HXAPI_UpdateAssociation(session, &info), 0);
  EXPECT_EQ(AttributeAt(session.TakeRequest().payload, "Associations/Association", "FontFace"), "Mono");
}

TEST(Associations, ANewOneGetsAnIdAndIsDeletedByIt) {
  Session session(kCameras);
  char id[40] = "";
  // The second item says that it is 20 bytes long, so its final 1 is not read and no StatusOnly is
  // written. Its position of -1 goes out as 1, its index in the array.
  HXAPI_AssociationItem items[] = {{kItemSize, 5, 1, kDevice | 1}, {20, -1, 1, kDevice | 1, 0, 1}};
  HXAPI_AssociationInfo info{
      .size = sizeof info, .id = id, .idSize = sizeof id, .camera = kDevice | 2, .items = items, .itemCount = 2};
  ASSERT_EQ(HXAPI_UpdateAssociation(session, &info), 0);
  // An empty id asks for a new association. The new id is written back as 36 characters, and the
  // size counts the terminator, hence 37.
  EXPECT_THAT((std::array<size_t, 3>{info.size, info.idSize, std::strlen(id)}), ElementsAre(sizeof info, 37, 36));
  const std::string head = "<Association ID='" + std::string(id) + "' ";
  EXPECT_THAT(session.TakeRequest(),
              IsConfigChange(Section(head + R"(Position="0" Opacity="0" Color="0" DisplayType="0" LabelControls="0"
                  FontFace="" FontColor="0" FontFamily="0" FontSize="0" FontStyle="0" FontWeight="0">)" +
                                     Camera(2) + "<Item Position='5' StatusOnly='0'>" + Camera(1) +
                                     "</Item><Item Position='1'>" + Camera(1) + "</Item></Association>")));

  // No camera and no items, together with a known id, make the update a deletion.
  info.camera = info.itemCount = 0;
  ASSERT_EQ(HXAPI_UpdateAssociation(session, &info), 0);
  EXPECT_THAT(session.TakeRequest(), IsConfigChange(Section(head + "Delete='1'/>")));
}

TEST(Associations, RefusedUpdatesSendNothing) {
  using Info = HXAPI_AssociationInfo;
  // Each row pairs the expected code with a change to an otherwise equal request. A camera of 0
  // with items left is -4, but without items it is a deletion, which fails with -6 for lack of an
  // id. Camera 1 already has an association, so neither an empty nor a foreign id may claim it.
  const std::pair<int32_t, void (*)(Info&)> faults[] = {
      {-3, [](Info& info) { --info.size; }},
      {-3, [](Info& info) { info.items = nullptr; }},
      {-4, [](Info& info) { info.camera = 0; }},
      {-5, [](Info& info) { info.camera = kDevice | 1; }},
      {-5, [](Info& info) { info.camera = kDevice | 1, info.id[0] = 'x'; }},
      {-6, [](Info& info) { info.idSize = 36; }},
      {-6, [](Info& info) { info.id = nullptr; }},
      {-6, [](Info& info) { info.camera = info.itemCount = 0; }},
      {-7, [](Info& info) { info.items[1].kind = 11; }},
      {-8, [](Info& info) { info.camera |= 1 << 28; }},
  };
  Session session(kCameras + Section(Association("")));
  for (const auto& fault : faults) {
    char id[37] = "";
    HXAPI_AssociationItem items[] = {{kItemSize, 0, 1}, {kItemSize, 0, 1}};
    Info info{.size = sizeof info, .id = id, .idSize = 37, .camera = kDevice | 2, .items = items, .itemCount = 2};
    fault.second(info);
    // Prints the index of the failing row.
    EXPECT_EQ(HXAPI_UpdateAssociation(session, &info), fault.first) << &fault - faults;
  }
  EXPECT_EQ(HXAPI_UpdateAssociation(session, nullptr), -3);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

}  // namespace
}  // namespace hx::test
