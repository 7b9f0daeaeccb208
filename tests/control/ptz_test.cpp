/*
 * Checks how pan, tilt, zoom and presets behave, both for cameras that a device steers and for
 * digital views that crop or dewarp a picture. A Session is fed configuration text, the HXAPI
 * calls run against what it holds, and the requests it queued are taken and compared with XML
 * built by the helpers. Taking them empties the queue, so a comparison covers just the calls since
 * the last one. Moves of a steered camera become commands, while moves of a digital view send
 * nothing; a changed preset list goes out whole.
 */
#include <array>

#include "support/devices.h"
#include "support/matchers.h"
#include "support/test_plugins.h"

namespace hx::test {
namespace {

// The second byte holds the device number and the lowest byte the input, so 0x0300 is input 0 of
// device 3 and 0x0301 its input 1.
constexpr uint32_t kDome = kCameraModule | 0x0300;        // Its device steers it.
constexpr uint32_t kSerialDome = kCameraModule | 0x0301;  // On a serial port.
constexpr uint32_t kContextDome = 0x10000000 | kDome;

// The device lists preset 3 before 1, while the calls list them by number. In the PTZ section
// input 1 has presets and an address and becomes a serial camera; input 0 lacks an address and
// input 2 a number of presets. 2031616 is 0x1F0000, which leaves the low 16 bits free for protocol
// positions, and the nameless protocol in front puts Dome-D at position 1.
const std::string kDomes = R"(
  <Devices ID='{CameraPI}'><Device Number='3'>
    <Video><Input Number='0'/><Input Number='1'/><Input Number='2'/></Video>
    <PTZ Enabled='1' Supported='1'><Presets Input='0' MaxPresets='3'>
      <Preset Number='3' Name='Yard'/><Preset Number='1' Name='Gate'><Tour Position='4'/></Preset>
    </Presets></PTZ>
    <Context Number='1'><Video><Input Number='0'/></Video><PTZ><Presets MaxPresets='2'/></PTZ></Context>
  </Device></Devices>
  <PTZ ID='2031616'>
    <Devices ID='{CameraPI}'><Device Number='3'>
      <Input Number='1' Presets='8' Protocol='Dome-D' SerialPort='COM2' Address='7'>
        <Preset Number='2' Name='Till'><Tour Position='1'/><Tour/><Tour Position='5'/></Preset><Preset Number='4'/>
      </Input>
      <Input Number='0' Presets='8' Protocol='Dome-D'/><Input Number='2' Address='1'/>
    </Device></Devices>
    <Protocol/>
    <Protocol Name='Dome-D' Presets='1' MinAddress='2' MaxAddress='3' AutoFocus='4' AutoIris='5' ArbCmd='6' Menu='7'
              Flip='8' ApplePeel='9' Delay='10' Pattern='11'/>
  </PTZ>)";

std::string Device(int number, const std::string& content) {
  return "<Devices ID='{CameraPI}'><Device Number='" + std::to_string(number) + "'>" + content + "</Device></Devices>";
}

std::string Video(int input, int opcode, uint32_t parameter) {
  return "<Video><Input Number='" + std::to_string(input) + "' Opcode='" + std::to_string(opcode) + "' Parm='" +
         std::to_string(parameter) + "'/></Video>";
}

// The module is the ID of the PTZ element and differs for serial cameras, while the device list
// inside names {CameraPI} and device 3 in both cases.
auto IsCommand(const std::string& module, const std::string& content) {
  return IsRequest(8, 1, Envelope("<PTZ ID='" + module + "'>" + Device(3, content) + "</PTZ>"));
}

auto IsDomeCommand(int opcode, uint32_t parameter) { return IsCommand("{CameraPI}", Video(0, opcode, parameter)); }

auto IsDomeList(const std::string& presets) {
  return IsConfigChange(Device(3, "<PTZ Enabled='1'><Presets Input='0'>" + presets + "</Presets></PTZ>"));
}

// Turns each index into a preset number and asks for the name by that number, which gives for
// example "1=Gate 3=Yard " with a trailing space. The index just past the end must yield -1.
std::string PresetsOf(Session& session, uint32_t camera) {
  std::string list;
  const int32_t count = HXAPI_NumPTZPresets(session, camera);
  for (int32_t i = 0; i < count; ++i) {
    char name[16] = "";
    const int32_t number = HXAPI_GetPTZPresetId(session, camera, i);
    EXPECT_EQ(HXAPI_GetPTZPresetName(session, camera, number, name, sizeof name), 0);
    list += std::to_string(number) + "=" + name + " ";
  }
  EXPECT_EQ(HXAPI_GetPTZPresetId(session, camera, count), -1);
  return list;
}

// Nine calls per axis give six requests, because speed 101, direction 2 and an unknown camera are
// refused with 0 and send nothing. The session is shared, yet each axis starts from its initial
// speed after the ones before were raised to 100, so speeds are kept per axis.
TEST(Ptz, EachAxisSendsItsOpcodesAndSpeeds) {
  const struct {
    decltype(&HXAPI_PTZPan) move;
    decltype(&HXAPI_PTZSetPanSpeed) setSpeed;
    int back, stop, forth, speed;
    // Parameters expected before a speed is set and after 99 and 100. The scale rounds down, so 99
    // gives 62 of 63 and, for the zoom, 3 of 4, while speed 0 still gives 1.
    uint32_t initial, at99, at100;
  } axes[] = {
      {HXAPI_PTZPan, HXAPI_PTZSetPanSpeed, 33, 32, 34, 39, 32, 62, 63},
      {HXAPI_PTZTilt, HXAPI_PTZSetTiltSpeed, 52, 54, 53, 46, 32, 62, 63},
      {HXAPI_PTZZoom, HXAPI_PTZSetZoomSpeed, 18, 31, 17, 30, 2, 3, 4},
      {HXAPI_PTZFocus, HXAPI_PTZSetFocusSpeed, 13, 63, 12, 16, 32, 62, 63},
      {HXAPI_PTZIris, HXAPI_PTZSetIrisSpeed, 11, 62, 10, 30, 32, 62, 63},
  };
  Session session(kDomes);
  for (const auto& axis : axes) {
    SCOPED_TRACE(axis.back);
    EXPECT_EQ(axis.move(session, kDome, -1), 1);
    for (const uint32_t speed : {0, 99, 100}) EXPECT_EQ(axis.setSpeed(session, kDome, speed), 1);
    EXPECT_EQ(axis.setSpeed(session, kDome, 101), 0);
    EXPECT_EQ(axis.move(session, kDome, 2), 0);
    EXPECT_EQ(axis.move(session, kDome + 9, 1), 0);
    EXPECT_EQ(axis.move(session, kDome, 1), 1);
    EXPECT_EQ(axis.move(session, kDome, 0), 1);
    EXPECT_THAT(session.TakeRequests(),
                ElementsAre(IsDomeCommand(axis.back, axis.initial), IsDomeCommand(axis.speed, 1),
                            IsDomeCommand(axis.speed, axis.at99), IsDomeCommand(axis.speed, axis.at100),
                            IsDomeCommand(axis.forth, axis.at100), IsDomeCommand(axis.stop, 0)));
  }
}

// The serial camera is addressed through the PTZ section's ID and its input 1, the camera in a
// context through {CameraPI} with a Context element around input 0. An unknown camera gives -1
// here, not the 0 of the axis calls.
TEST(Ptz, CommandsNameTheSerialModuleOrTheContext) {
  Session session(kDomes);
  EXPECT_EQ(HXAPI_PTZArbCmd(session, kSerialDome, UINT32_MAX), 1);
  EXPECT_EQ(HXAPI_PTZArbCmd(session, kContextDome, 5), 1);
  EXPECT_EQ(HXAPI_PTZArbCmd(session, kDome + 9, 5), -1);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsCommand("2031616", Video(1, 64, UINT32_MAX)),
                          IsCommand("{CameraPI}", "<Context Number='1'>" + Video(0, 64, 5) + "</Context>")));
}

// Input 0 appears in the PTZ section too but keeps the presets of its own device. Input 1 shows
// those of the section, without preset 4, which has no name.
TEST(Ptz, TheSectionAddsSerialCamerasAndProtocols) {
  Session session(kDomes);
  EXPECT_EQ(HXAPI_IsAnalogPTZ(session, kSerialDome), 1);
  EXPECT_EQ(HXAPI_IsPTZEnabled(session, kSerialDome), 1);
  EXPECT_EQ(PresetsOf(session, kSerialDome), "2=Till ");
  EXPECT_EQ(PresetsOf(session, kDome), "1=Gate 3=Yard ") << "listed without an address";
  EXPECT_EQ(HXAPI_IsPTZEnabled(session, kDome + 2), 0) << "listed without a number of presets";

  // A configuration without a PTZ section leaves the protocols in place; the empty section at the
  // end of the test clears them.
  session.ApplyConfig("");
  ASSERT_EQ(HXAPI_NumSerialPTZProtocols(session), 1);
  const uint32_t id = HXAPI_GetSerialPTZProtocolId(session, 0);
  // The nameless protocol is not counted but keeps its place, so the one that is listed has
  // position 1.
  EXPECT_EQ(id, 2031616u + 1);
  EXPECT_EQ(HXAPI_GetSerialPTZProtocolId(session, 1), 0u);
  char name[7] = "";
  // The name needs 7 bytes with its terminator. Offered 6, the call returns 1 and writes the
  // needed size into nameSize, which is why the same call then succeeds.
  HXAPI_SerialPTZProtocolInfo info{.size = sizeof info, .name = name, .nameSize = 6};
  EXPECT_EQ(HXAPI_GetSerialPTZProtocolInfo(session, id, &info), 1);
  EXPECT_EQ(HXAPI_GetSerialPTZProtocolInfo(session, id, &info), 0);
  EXPECT_STREQ(name, "Dome-D");
  EXPECT_THAT((std::array{info.presets, info.minAddress, info.maxAddress, info.autoFocus, info.autoIris, info.arbCmd,
                          info.menu, info.flip, info.applePeel, info.delay, info.pattern}),
              ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
  EXPECT_EQ(HXAPI_GetSerialPTZProtocolInfo(session, id, nullptr), -1);
  EXPECT_EQ(HXAPI_GetSerialPTZProtocolInfo(session, id - 1, &info), -2);
  --info.size;
  EXPECT_EQ(HXAPI_GetSerialPTZProtocolInfo(session, id, &info), -3);

  session.ApplyConfig("<PTZ ID='2031616'/>");
  EXPECT_EQ(HXAPI_NumSerialPTZProtocols(session), 0);
}

TEST(Ptz, ASectionWhoseIdHasOtherBitsNamesNoProtocol) {
  // A protocol's id is its position under the module id, so the first would take the id of the second.
  Session session("<PTZ ID='2031617'><Protocol Name='First'/><Protocol Name='Second'/></PTZ>");
  EXPECT_EQ(HXAPI_NumSerialPTZProtocols(session), 0);
  // Nor may a position reach into the module id.
  session.ApplyConfig("<PTZ ID='2031616'><Protocol Name='First'/>" + Repeated("<Protocol Name='p'/>", 0x10000) +
                      "</PTZ>");
  // Of 65537 protocols 65536 are kept, at the positions 0 to 0xFFFF. Position 0x10000 is a bit
  // that 0x1F0000 already contains, so combining the two would give the id of position 0 again.
  // The lookup below shows that this id still belongs to the first.
  EXPECT_EQ(HXAPI_NumSerialPTZProtocols(session), 0x10000);
  char name[8] = "";
  HXAPI_SerialPTZProtocolInfo info{.size = sizeof info, .name = name, .nameSize = sizeof name};
  EXPECT_EQ(HXAPI_GetSerialPTZProtocolInfo(session, 2031616, &info), 0);
  EXPECT_STREQ(name, "First");
}

// Creating takes the lowest free number, here 2, and then the limit of 3 is reached and the next
// create gets -2. Creating and deleting send the list first and then a command with the preset's
// number, 58 to store or 59 to delete. Setting an existing preset sends just 58 and going to one
// just 60, since neither alters the list.
TEST(PtzPresets, ChangesSendTheWholeListAndThenTellTheCamera) {
  const std::string gate = "<Preset Number='1' Name='Gate'><Tour Position='4'/></Preset>";
  const std::string door = "<Preset Number='2' Name='Door'/>";
  Session session(kDomes);
  EXPECT_EQ(HXAPI_PTZCreatePreset(session, kDome, "Door"), 0);
  EXPECT_EQ(HXAPI_PTZCreatePreset(session, kDome, "One too many"), -2);
  EXPECT_EQ(HXAPI_PTZGotoPreset(session, kDome, 2), 1);
  EXPECT_EQ(HXAPI_PTZSetPreset(session, kDome, 1), 0);
  EXPECT_EQ(HXAPI_PTZDeletePreset(session, kDome, 3), 0);
  // Number 1 is taken, so its preset is replaced, and the Tour of Gate goes with it.
  EXPECT_EQ(HXAPI_PTZCreatePresetById(session, kDome, 1, "Road"), 0);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsDomeList(gate + door + "<Preset Number='3' Name='Yard'/>"), IsDomeCommand(58, 2),
                          IsDomeCommand(60, 2), IsDomeCommand(58, 1), IsDomeList(gate + door), IsDomeCommand(59, 3),
                          IsDomeList("<Preset Number='1' Name='Road'/>" + door), IsDomeCommand(58, 1)));

  // A serial camera's presets go out inside its whole Input element, with protocol, port and
  // address. Preset 4 is not listed for want of a name, yet it must be sent back, or the server's
  // list would lose it.
  EXPECT_EQ(HXAPI_PTZRenamePreset(session, kSerialDome, 2, "Desk"), 0);
  EXPECT_THAT(session.TakeRequest(), IsConfigChange("<PTZ ID='2031616'>" + Device(3, R"(
    <Input Number='1' Protocol='Dome-D' SerialPort='COM2' Address='7'>
      <Preset Number='2' Name='Desk'><Tour Position='1'/><Tour/><Tour Position='5'/></Preset><Preset Number='4'/>
    </Input>)") + "</PTZ>"));
  // The context has no preset 2, and the rename creates it, within the context's limit of 2.
  EXPECT_EQ(HXAPI_PTZRenamePreset(session, kContextDome, 2, "Door"), 0);
  EXPECT_THAT(session.TakeRequest(),
              IsConfigChange(Device(3, "<Context Number='1'><PTZ Enabled='1'><Presets Input='0'>" + door +
                                           "</Presets></PTZ></Context>")));
}

// An unknown camera or a null name gives -1, a number outside 1 to 3 or a missing preset -2. The
// live-only user can still read the list, which must be as unchanged as the queue is empty.
TEST(PtzPresets, RefusalsChangeAndSendNothing) {
  Session session(
      kDomes + "<Users><User Username='" + kUser + "' Role='" + std::to_string(HXAPI_ROLE_LIVE_ONLY) + "'/></Users>",
      HXAPI_ROLE_LIVE_ONLY);
  EXPECT_EQ(HXAPI_PTZCreatePreset(session, kDome + 9, "x"), -1);
  EXPECT_EQ(HXAPI_PTZCreatePreset(session, kDome, nullptr), -1);
  EXPECT_EQ(HXAPI_PTZCreatePresetById(session, kDome, 2, nullptr), -1);
  EXPECT_EQ(HXAPI_PTZRenamePreset(session, kDome, 1, nullptr), -1);
  EXPECT_EQ(HXAPI_PTZCreatePresetById(session, kDome, 0, "x"), -2);
  EXPECT_EQ(HXAPI_PTZRenamePreset(session, kDome, 4, "x"), -2);
  EXPECT_EQ(HXAPI_PTZSetPreset(session, kDome, 2), -2);
  EXPECT_EQ(HXAPI_PTZDeletePreset(session, kDome, 2), -2);
  EXPECT_EQ(HXAPI_GetPTZPresetName(session, kDome, 2, nullptr, 0), -1);
  EXPECT_EQ(PresetsOf(session, kDome), "1=Gate 3=Yard ");
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

/// Leaves the send queue too full for any request. The next TakeRequests empties it.
void FillQueue(Session& session) {
  const uint8_t key[HXAPI_BINARY_KEY_SIZE] = {};
  // Sends blocks of 1 MiB until one is refused, then halves the size, down to a single byte.
  // Stopping earlier would leave a gap: after a refused block of 1024 bytes, up to 1023 could
  // still fit.
  for (uint32_t size = 1 << 20; size > 0; size /= 2) {
    const std::string data = Noise(size);
    while (HXAPI_PutBinaryData(session, key, data.data(), size) == 0) continue;
  }
}

std::string CameraWith(const std::string& digPtz) {
  return DevicesSection(1, {.width = 640, .height = 480, .children = digPtz});
}

// MaxPresets is fixed at 2, so a configuration used with this matcher has to say the same. The
// mode takes further DigPTZ attributes or nothing.
auto IsDigitalList(const std::string& mode, const std::string& presets) {
  return IsConfigChange(Device(1, "<Video><Input Number='0'><DigPTZ Enabled='1' " + mode + "><Presets MaxPresets='2'>" +
                                      presets + "</Presets></DigPTZ></Input></Video>"));
}

// The order is left, top, width, height. The array starts without values and relies on the call to
// fill it.
std::array<int32_t, 4> RectOf(Session& session, uint32_t view) {
  std::array<int32_t, 4> rect;
  EXPECT_EQ(HXAPI_GetDigitalPTZSourceRect(session, view, &rect[0], &rect[1], &rect[2], &rect[3]), 0);
  return rect;
}

// Views are numbered 1 and 2 as they are made, and 0 means that none was made. This camera offers
// no dewarping, and a view cannot be the source of another view.
TEST(DigitalPtzCameras, CropsMoveLocallyAndOutlastConfigurations) {
  Session session(CameraWith("<DigPTZ/>"));
  EXPECT_EQ(HXAPI_CreateDigitalPTZCamera(session, CameraId(0), HXAPI_DIGITAL_PTZ_DEWARP_1), 0u);
  ASSERT_EQ(HXAPI_CreateDigitalPTZCamera(session, CameraId(0), HXAPI_DIGITAL_PTZ_CROP), 1u);
  ASSERT_EQ(HXAPI_CreateDigitalPTZCamera(session, CameraId(0), HXAPI_DIGITAL_PTZ_CROP), 2u);
  EXPECT_EQ(HXAPI_CreateDigitalPTZCamera(session, 1, HXAPI_DIGITAL_PTZ_CROP), 0u);
  // The view shows the whole picture, so it can zoom in but not move or zoom out. Pan, tilt and
  // zoom are checked in that order, and the first failure gives -2, -3 or -4. A pan of 7 is no
  // direction and is not what fails, so the tilt answers.
  EXPECT_EQ(HXAPI_CanDigitalPTZ(session, 1, 0, 0, HXAPI_PTZ_IN), 0);
  EXPECT_EQ(HXAPI_CanDigitalPTZ(session, 1, 1, 1, -1), -2);
  EXPECT_EQ(HXAPI_CanDigitalPTZ(session, 1, 7, 1, -1), -3);
  EXPECT_EQ(HXAPI_CanDigitalPTZ(session, 1, 0, 0, -1), -4);

  // The zoom has to come first, because a crop as large as the picture cannot move. It also lowers
  // the top edge, which gives the tilt room to go up.
  EXPECT_EQ(HXAPI_PTZZoom(session, 1, HXAPI_PTZ_IN), 1);
  const auto zoomed = RectOf(session, 1);
  EXPECT_LT(zoomed[2], 640);
  EXPECT_EQ(HXAPI_PTZPan(session, 1, HXAPI_PTZ_RIGHT), 1);
  EXPECT_EQ(HXAPI_PTZTilt(session, 1, HXAPI_PTZ_UP), 1);
  const auto moved = RectOf(session, 1);
  EXPECT_GT(moved[0], zoomed[0]);
  EXPECT_LT(moved[1], zoomed[1]);
  EXPECT_THAT(RectOf(session, 2), ElementsAre(0, 0, 640, 480));
  // Calls that need a steered camera give a view the same results as an unknown camera, 0 and -1.
  EXPECT_EQ(HXAPI_PTZFocus(session, 1, 1), 0);
  EXPECT_EQ(HXAPI_PTZSetIrisSpeed(session, 1, 1), 0);
  EXPECT_EQ(HXAPI_PTZArbCmd(session, 1, 1), -1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());

  // Switching DigPTZ off prevents new views, but an existing one keeps its rectangle until it is
  // deleted.
  session.ApplyConfig(CameraWith("<DigPTZ Enabled='0'/>"));
  EXPECT_EQ(HXAPI_CreateDigitalPTZCamera(session, CameraId(0), HXAPI_DIGITAL_PTZ_CROP), 0u);
  EXPECT_EQ(RectOf(session, 1), moved);
  EXPECT_EQ(HXAPI_DeleteDigitalPTZCamera(session, 1), 0);
  EXPECT_EQ(HXAPI_DeleteDigitalPTZCamera(session, 1), -1);
  EXPECT_EQ(HXAPI_CanDigitalPTZ(session, 1, 0, 0, 0), -1);
  EXPECT_EQ(HXAPI_IsPTZEnabled(session, 1), 0);
}

// The check and the step must agree at each position: where the check gives 0 the step returns 1,
// and elsewhere 0 without moving the rectangle. The first two runs start at the whole picture and
// end without a step.
TEST(DigitalPtzCameras, AStepIsMadeExactlyWhereItCanBe) {
  Session session(CameraWith("<DigPTZ/>"));
  const uint32_t view = HXAPI_CreateDigitalPTZCamera(session, CameraId(0), HXAPI_DIGITAL_PTZ_CROP);
  ASSERT_NE(view, 0u);
  const struct {
    decltype(&HXAPI_PTZPan) step;
    int32_t direction;
    std::array<int32_t, 3> along;
  } runs[] = {{HXAPI_PTZZoom, HXAPI_PTZ_OUT, {0, 0, -1}},  {HXAPI_PTZPan, HXAPI_PTZ_LEFT, {-1, 0, 0}},
              {HXAPI_PTZZoom, HXAPI_PTZ_IN, {0, 0, 1}},    {HXAPI_PTZPan, HXAPI_PTZ_RIGHT, {1, 0, 0}},
              {HXAPI_PTZTilt, HXAPI_PTZ_DOWN, {0, -1, 0}}, {HXAPI_PTZPan, HXAPI_PTZ_LEFT, {-1, 0, 0}},
              {HXAPI_PTZZoom, HXAPI_PTZ_OUT, {0, 0, -1}}};
  // Each run goes on to its limit: from the whole picture, to the least crop, to the edges, and back out.
  for (const auto& run : runs) {
    int32_t steps = 0;
    for (;;) {
      const auto [pan, tilt, zoom] = run.along;
      const bool can = HXAPI_CanDigitalPTZ(session, view, pan, tilt, zoom) == 0;
      const auto before = RectOf(session, view);
      const int32_t made = run.step(session, view, run.direction);
      EXPECT_EQ(made, can ? 1 : 0);
      if (!made) {
        EXPECT_EQ(RectOf(session, view), before);
        break;
      }
      // Stops a step that reports success without ever reaching the limit, which would otherwise
      // loop for good.
      ASSERT_LT(++steps, 1000);
    }
  }
  // The last zoom out starts in the bottom left corner, so the growing crop has to be pushed back
  // inside the picture until it covers all of it.
  EXPECT_THAT(RectOf(session, view), ElementsAre(0, 0, 640, 480));
  // For a view direction 0 is no step and returns 0, whereas a dome takes it as a stop and returns
  // 1.
  for (const int32_t direction : {0, 2, -2}) EXPECT_EQ(HXAPI_PTZPan(session, view, direction), 0) << direction;
}

// Presets belong to the camera's digital list and not to a view, so the first view sees and
// deletes what the second creates. The camera's own preset list is separate and stays empty.
TEST(DigitalPtzCameras, ViewsOfACameraShareItsRectangles) {
  const std::string till = "<Preset Number='2' Name='Till' SubMode='0' Left='32' Top='24' Width='320' Height='240'/>";
  Session session(CameraWith("<DigPTZ><Presets MaxPresets='2'>" + till + "</Presets></DigPTZ>"));
  const uint32_t first = HXAPI_CreateDigitalPTZCamera(session, CameraId(0), HXAPI_DIGITAL_PTZ_CROP);
  const uint32_t second = HXAPI_CreateDigitalPTZCamera(session, CameraId(0), HXAPI_DIGITAL_PTZ_CROP);
  EXPECT_EQ(HXAPI_PTZGotoPreset(session, first, 1), 0);
  EXPECT_EQ(HXAPI_PTZGotoPreset(session, first, 2), 1);
  EXPECT_THAT(RectOf(session, first), ElementsAre(32, 24, 320, 240));

  // A missing digital preset cannot be renamed, while on a dome the rename creates it.
  EXPECT_EQ(HXAPI_PTZRenamePreset(session, second, 1, "All"), -2);
  // Takes the free number 1 and the position of the second view, which still shows the whole
  // picture although the first has moved.
  EXPECT_EQ(HXAPI_PTZCreatePreset(session, second, "All"), 0);
  EXPECT_EQ(PresetsOf(session, first), "1=All 2=Till ");
  EXPECT_EQ(PresetsOf(session, CameraId(0)), "");
  EXPECT_EQ(HXAPI_PTZDeletePreset(session, first, 1), 0);
  EXPECT_THAT(
      session.TakeRequests(),
      ElementsAre(
          IsDigitalList("",
                        "<Preset Number='1' Name='All' SubMode='0' Left='0' Top='0' Width='640' Height='480'/>" + till),
          IsDigitalList("", till)));
}

TEST(DigitalPtzCameras, PresetsGoBackWithAllThatTheServerSentOfThem) {
  // What the list does not read of a preset stays, and so does a preset that it cannot list; a moved preset gets its
  // new position alone.
  const std::string till =
      "<Preset Number='2' Name='Till' SubMode='0' Left='32' Top='24' Width='320' Height='240' "
      "Shade='dark&#13;&#10;'><Mark/></Preset>";
  const std::string unnamed = "<Preset Number='3' Left='1'/>";
  Session session(CameraWith("<DigPTZ><Presets MaxPresets='2'>" + till + unnamed + "</Presets></DigPTZ>"));
  const uint32_t view = HXAPI_CreateDigitalPTZCamera(session, CameraId(0), HXAPI_DIGITAL_PTZ_CROP);
  char name[8];
  ASSERT_EQ(HXAPI_GetPTZPresetName(session, view, 2, name, sizeof name), 0);
  // The name is the one just read, so the request shows what survives a round trip: Shade with its
  // line break, the Mark child, and preset 3, which has no name.
  EXPECT_EQ(HXAPI_PTZRenamePreset(session, view, 2, name), 0);
  ASSERT_EQ(HXAPI_SetDigitalPTZSourceRect(session, view, 8, 8, 64, 48), 0);
  EXPECT_EQ(HXAPI_PTZSetPreset(session, view, 2), 0);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsDigitalList("", till + unnamed),
                          IsDigitalList("",
                                        "<Preset Number='2' Name='Till' SubMode='0' Shade='dark&#13;&#10;' "
                                        "Left='8' Top='8' Width='64' Height='48'><Mark/></Preset>" +
                                            unnamed)));
}

// With the queue full, changes that are otherwise valid fail with -3. The held list is read right
// after and then sent with the next change that succeeds, where a leftover Door or Road would
// show.
TEST(PtzPresets, ARefusedChangeStaysOutOfTheMirrorAndOfTheNextRequest) {
  const auto noConfigChange = Each(::testing::Field(&Packet::type, kBinaryData));
  {
    Session session(kDomes);
    FillQueue(session);
    EXPECT_EQ(HXAPI_PTZCreatePresetById(session, kDome, 2, "Door"), -3);
    EXPECT_EQ(HXAPI_PTZCreatePreset(session, kDome, "Door"), -3);
    EXPECT_EQ(HXAPI_PTZRenamePreset(session, kDome, 1, "Road"), -3);
    // Preset 2 is missing and would be created, so this fails at the send and not at the lookup.
    EXPECT_EQ(HXAPI_PTZRenamePreset(session, kDome, 2, "Door"), -3);
    EXPECT_EQ(HXAPI_PTZDeletePreset(session, kDome, 3), -3);
    EXPECT_EQ(PresetsOf(session, kDome), "1=Gate 3=Yard ");
    EXPECT_THAT(session.TakeRequests(), noConfigChange);

    EXPECT_EQ(HXAPI_PTZRenamePreset(session, kDome, 3, "Lane"), 0);
    EXPECT_THAT(session.TakeRequest(), IsDomeList("<Preset Number='1' Name='Gate'><Tour Position='4'/></Preset>"
                                                  "<Preset Number='3' Name='Lane'/>"));
  }

  const std::string till = "<Preset Number='2' Name='Till' SubMode='0' Left='32' Top='24' Width='320' Height='240'/>";
  Session session(CameraWith("<DigPTZ><Presets MaxPresets='2'>" + till + "</Presets></DigPTZ>"));
  const uint32_t view = HXAPI_CreateDigitalPTZCamera(session, CameraId(0), HXAPI_DIGITAL_PTZ_CROP);
  ASSERT_EQ(HXAPI_SetDigitalPTZSourceRect(session, view, 8, 8, 64, 48), 0);
  FillQueue(session);
  EXPECT_EQ(HXAPI_PTZRenamePreset(session, view, 2, "Desk"), -3);
  // For a view, storing a position changes the list and so needs room in the queue.
  EXPECT_EQ(HXAPI_PTZSetPreset(session, view, 2), -3);
  EXPECT_EQ(HXAPI_PTZDeletePreset(session, view, 2), -3);
  EXPECT_EQ(HXAPI_PTZCreatePreset(session, view, "All"), -3);
  EXPECT_EQ(PresetsOf(session, view), "2=Till ");
  EXPECT_THAT(session.TakeRequests(), noConfigChange);

  // Near gets the position set before the queue was filled, while Till goes out with its old one,
  // so the refused store into preset 2 left nothing behind.
  EXPECT_EQ(HXAPI_PTZCreatePresetById(session, view, 1, "Near"), 0);
  EXPECT_THAT(
      session.TakeRequest(),
      IsDigitalList("", "<Preset Number='1' Name='Near' SubMode='0' Left='8' Top='8' Width='64' Height='48'/>" + till));
}

// OwnLens gives 6 on the Panorama and 1 on the Box, Fisheye the other way round, so device name
// and mode decide together. Flat and an unheard-of mode give 1 as well. The last two cases give 0,
// and then no view can be made.
TEST(DigitalPtzCameras, ThePlugInDecidesWhichModeADeviceMayUse) {
  const ScopedDewarpPlugin plugin;
  const struct {
    std::string device, attributes;
    uint32_t types;
  } cases[] = {
      {"Box", "Mode='Fisheye'", 6},      {"Box", "Mode='OwnLens'", 1},        {"Panorama", "Mode='OwnLens'", 6},
      {"Panorama", "Mode='Fisheye'", 1}, {"Box", "Mode='Flat'", 1},           {"Box", "Mode='Unheard of'", 1},
      {"Box", "Enabled='0'", 0},         {"Box", "Mode='Fisheye' R='-1'", 0},
  };
  Session session;
  for (const auto& [device, attributes, types] : cases) {
    session.ApplyConfig("<Devices ID='{CameraPI}'><Device Number='3' Name='" + device +
                        "'><Video><Input Number='0'><DigPTZ " + attributes + "/></Input></Video></Device></Devices>");
    EXPECT_EQ(HXAPI_GetDigitalPTZTypes(session, kDome), types) << device << ' ' << attributes;
    // The 3 shares a bit with 1 and with 6, so a view is expected whenever the mask is not 0.
    EXPECT_EQ(HXAPI_CreateDigitalPTZCamera(session, kDome, 3) != 0, types != 0) << device << ' ' << attributes;
  }
}

// SubMode 2 stores a rectangle, SubMode 1 stores Pan, Tilt and Zoom. The new view starts with the
// whole picture as a rectangle, and going to a preset that has just a Pan switches it to angles,
// so the same view then stores the other form.
TEST(DigitalPtzCameras, DewarpedViewsStoreAnglesOrARectangleByTheirSubMode) {
  const ScopedDewarpPlugin plugin;
  const std::string lens = "Mode='Fisheye' Position='2' R='400'";
  Session session(CameraWith("<DigPTZ " + lens + R"(><Presets MaxPresets='2'>
    <Preset Number='1' Name='Door' Pan='10.5'/></Presets></DigPTZ>)"));
  const uint32_t view = HXAPI_CreateDigitalPTZCamera(session, CameraId(0), HXAPI_DIGITAL_PTZ_DEWARP_2);
  const std::string all = "<Preset Number='2' Name='All' SubMode='2' Left='0' Top='0' Width='640' Height='480'/>";
  EXPECT_EQ(HXAPI_PTZCreatePreset(session, view, "All"), 0);
  EXPECT_THAT(session.TakeRequest(), IsDigitalList(lens, "<Preset Number='1' Name='Door' Pan='10.5'/>" + all));

  EXPECT_EQ(HXAPI_PTZGotoPreset(session, view, 1), 1);
  EXPECT_EQ(HXAPI_CanDigitalPTZ(session, view, 0, HXAPI_PTZ_UP, 0), 0);
  EXPECT_EQ(HXAPI_CanDigitalPTZ(session, view, 0, HXAPI_PTZ_DOWN, 0), -3);
  EXPECT_EQ(HXAPI_PTZSetTiltSpeed(session, view, 100), 1);
  // The pan runs at its initial speed and adds 33 to the preset's 10.5, giving 43.5. The tilt runs
  // at the speed just set and reaches -64, up being negative. The stored preset shows the result
  // of all three steps.
  HXAPI_PTZPan(session, view, HXAPI_PTZ_RIGHT);
  HXAPI_PTZTilt(session, view, HXAPI_PTZ_UP);
  HXAPI_PTZZoom(session, view, HXAPI_PTZ_IN);
  EXPECT_EQ(HXAPI_PTZSetPreset(session, view, 1), 0);
  EXPECT_THAT(session.TakeRequest(),
              IsDigitalList(lens, "<Preset Number='1' Name='Door' SubMode='1' Pan='43.5' Tilt='-64' Zoom='3'/>" + all));
}

}  // namespace
}  // namespace hx::test
