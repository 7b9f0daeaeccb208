/*
 * Checks how a camera's caption settings travel from the server to the host and back. The tests
 * load a configuration, let the host read or fill an HXAPI_CameraOSDInfo, send it and compare the
 * resulting request. The structure cannot carry all that the server wrote, such as an unknown
 * colour name or a face without a buffer, so a value given back as it was read must return as the
 * server's own text.
 */
#include "support/devices.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

/// In place of a colour: the one that the host read.
constexpr uint32_t kKept = 0xFFFFFFFE;

// Builds both the configuration that a server sends and the change expected from the host, as the
// two nest the caption alike.
std::string Captioned(const std::string& osd) {
  return R"(<Devices ID="{CameraPI}"><Device Number="1"><Video><Input Number="0">)" + osd +
         "</Input></Video></Device></Devices>";
}

TEST(CameraOsd, IsSentForACameraNamedByIdOrByStream) {
  Session session(DevicesSection(1, {}, {AudioSpec{}}));
  char face[] = "Courier";
  // The flags not given are written as 0, not left out.
  HXAPI_CameraOSDInfo info{.fontFace = face,
                           .fontSize = 12,
                           .flags = HXAPI_OSD_NAME | HXAPI_OSD_TIME_ZONE,
                           .position = -3,
                           .color = 0x000080,
                           .fontFamily = 74,
                           .fontStyle = 90,
                           .fontWeight = 92};
  ASSERT_EQ(HXAPI_SetCameraOSDInfo(session, CameraId(0), &info), 0);
  EXPECT_THAT(session.TakeRequest(),
              IsConfigChange(Captioned(R"(<OSD Name="1" Time="0" Timezone="1" Date="0" Position="-3" Color="NAVY"
                  FontFamily="74" FontFace="Courier" FontSize="12" FontStyle="90" FontWeight="92"/>)")));

  // Without a face the camera keeps its own.
  info = {.fontSize = -1, .flags = HXAPI_OSD_TIME | HXAPI_OSD_DATE, .color = 0x123456};
  // A colour without a name, such as 0x123456, goes out as YELLOW, and the size -1 as its unsigned
  // 32-bit value.
  ASSERT_EQ(HXAPI_SetCameraOSDInfo(session, CameraStream(0), &info), 0);
  EXPECT_THAT(session.TakeRequest(),
              IsConfigChange(Captioned(R"(<OSD Name="0" Time="1" Timezone="0" Date="1" Position="0" Color="YELLOW"
                  FontFamily="0" FontFace="Sans" FontSize="4294967295" FontStyle="0" FontWeight="0"/>)")));

  // A camera that is not there, an audio channel and 0 are refused alike, before anything is sent.
  for (const uint32_t unknown : {CameraId(1), AudioId(0), 0u}) {
    EXPECT_EQ(HXAPI_SetCameraOSDInfo(session, unknown, &info), -1) << unknown;
  }
  EXPECT_EQ(HXAPI_SetCameraOSDInfo(session, CameraId(0), nullptr), -1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(CameraOsd, AColourGivenBackAsReadGoesBackAsTheServerWroteIt) {
  const struct {
    const char* server;  // the OSD's Color attribute, or none
    uint32_t given;      // what the host sends; kKept for what it read
    const char* sent;    // the request's Color attribute, or null for none
  } cases[] = {
      {"Color='ORANGE'", kKept, "ORANGE"},
      {"Color='yellow'", kKept, "yellow"},
      {"Color=''", kKept, ""},
      {"", kKept, nullptr},
      {"Color='NAVY'", kKept, "NAVY"},
      {"Color='ORANGE'", 0x000080, "NAVY"},
      {"", 0xFF0000, "RED"},
      {"Color='NAVY'", 0x123456, "YELLOW"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server);
    Session session(Captioned(std::string("<OSD Name='1' Position='2' FontFace='Sans' ") + c.server + "/>"));
    char face[8];
    HXAPI_CameraOSDInfo info{.size = sizeof info, .fontFace = face, .fontFaceSize = sizeof face};
    ASSERT_EQ(HXAPI_GetCameraOSDInfo(session, CameraId(0), &info), 0);
    if (c.given != kKept) info.color = c.given;
    ASSERT_EQ(HXAPI_SetCameraOSDInfo(session, CameraId(0), &info), 0);
    const std::string request = session.TakeRequest().payload;
    if (c.sent) {
      EXPECT_EQ(AttributeAt(request, "Devices/Device/Video/Input/OSD", "Color"), c.sent);
    } else {
      // A missing attribute reads as an empty text, which the case with an empty Color expects, so
      // the request itself is searched.
      EXPECT_EQ(request.find("Color="), std::string::npos);
    }
    EXPECT_EQ(AttributeAt(request, "Devices/Device/Video/Input/OSD", "FontFace"), "Sans");
  }
}

TEST(CameraOsd, AFaceReadWithoutABufferGoesBackAsTheServerWroteIt) {
  Session session(Captioned("<OSD Name='1' Position='2' Color='RED' FontFace='Sans Serif'/>"));
  HXAPI_CameraOSDInfo info{.size = sizeof info};
  ASSERT_EQ(HXAPI_GetCameraOSDInfo(session, CameraId(0), &info), 0);
  // Ten letters and the ending zero: the size is reported although there was no buffer to fill.
  ASSERT_EQ(info.fontFaceSize, sizeof "Sans Serif");
  char mono[] = "Mono";
  char none[] = "";
  std::vector<std::string> sent;
  // Null keeps the server's face, while an empty text replaces it with an empty one.
  for (char* face : {static_cast<char*>(nullptr), mono, none}) {
    info.fontFace = face;
    ASSERT_EQ(HXAPI_SetCameraOSDInfo(session, CameraId(0), &info), 0);
    sent.push_back(AttributeAt(session.TakeRequest().payload, "Devices/Device/Video/Input/OSD", "FontFace"));
  }
  EXPECT_THAT(sent, ElementsAre("Sans Serif", "Mono", ""));
}

}  // namespace
}  // namespace hx::test
