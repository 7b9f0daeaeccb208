#include "support/devices.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

std::string Captioned(const std::string& osd) {
  return R"(<Devices ID="{CameraPI}"><Device Number="1"><Video><Input Number="0">)" + osd +
         "</Input></Video></Device></Devices>";
}

TEST(CameraOsd, IsSentForACameraNamedByIdOrByStream) {
  Session session(DevicesSection(1, {}, {AudioSpec{}}));
  char face[] = "Courier";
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

  info = {.fontSize = -1, .flags = HXAPI_OSD_TIME | HXAPI_OSD_DATE, .color = 0x123456};
  ASSERT_EQ(HXAPI_SetCameraOSDInfo(session, CameraStream(0), &info), 0);
  EXPECT_THAT(session.TakeRequest(),
              IsConfigChange(Captioned(R"(<OSD Name="0" Time="1" Timezone="0" Date="1" Position="0" Color="YELLOW"
                  FontFamily="0" FontFace="" FontSize="4294967295" FontStyle="0" FontWeight="0"/>)")));

  for (const uint32_t unknown : {CameraId(1), AudioId(0), 0u}) {
    EXPECT_EQ(HXAPI_SetCameraOSDInfo(session, unknown, &info), -1) << unknown;
  }
  EXPECT_EQ(HXAPI_SetCameraOSDInfo(session, CameraId(0), nullptr), -1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

}  // namespace
}  // namespace hx::test
