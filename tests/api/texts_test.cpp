// Texts as a host in any language meets them: their bytes in both directions, and getters that cut without saying so.
#include <string>

#include "support/devices.h"
#include "support/matchers.h"
#include "support/session.h"

namespace hx::test {
namespace {

constexpr uint32_t kCamera = CameraId(0);

TEST(Texts, PassAsTheServerHoldsThemAndReferencesArriveAsUtf8) {
  // "&#233;" is a reference to e-acute; the byte 0xE9 alone is the same letter in Latin-1, and no UTF-8.
  std::string devices = DevicesSection({{.name = "@"}});
  devices.replace(devices.find("@"), 1, "Caf&#233; caf\xE9");
  Session session(devices);
  std::string name(32, '\0');
  ASSERT_EQ(HXAPI_GetCameraName(session, kCamera, name.data(), static_cast<uint32_t>(name.size())), 0);
  EXPECT_EQ(name.c_str(), std::string("Caf\xC3\xA9 caf\xE9"));
  EXPECT_EQ(HXAPI_IsServerUTF8(session), -1);

  session.TakeRequests();
  ASSERT_EQ(HXAPI_SetCameraName(session, kCamera, "caf\xE9"), 0);
  EXPECT_THAT(session.TakeRequest().payload, testing::HasSubstr("Name=\"caf\xE9\""));
}

TEST(Texts, GettersWithASizeByValueCutToFitAndTellNothing) {
  Session session(DevicesSection(1));
  const struct {
    const char* name;
    int32_t (*get)(HXAPI_Handle, char*, uint32_t);
    const char* whole;
  } kGetters[] = {
      {"GetServerModel", [](HXAPI_Handle h, char* b, uint32_t s) { return HXAPI_GetServerModel(h, b, s); }, "Loopback"},
      {"GetServerDescription", [](HXAPI_Handle h, char* b, uint32_t s) { return HXAPI_GetServerDescription(h, b, s); },
       "Loopback server"},
      {"GetCameraName", [](HXAPI_Handle h, char* b, uint32_t s) { return HXAPI_GetCameraName(h, kCamera, b, s); },
       "Camera 1"},
      {"GetDeviceName",
       [](HXAPI_Handle h, char* b, uint32_t s) { return HXAPI_GetDeviceName(h, DeviceOfInput(0), b, s); }, nullptr},
  };
  for (const auto& getter : kGetters) {
    SCOPED_TRACE(getter.name);
    std::string whole(256, '\0');
    ASSERT_EQ(getter.get(session, whole.data(), static_cast<uint32_t>(whole.size())), 0);
    whole.resize(whole.find('\0'));
    if (getter.whole) {
      EXPECT_EQ(whole, getter.whole);
    }
    ASSERT_GT(whole.size(), 4u);
    char cut[5] = "xxxx";
    EXPECT_EQ(getter.get(session, cut, sizeof cut), 0);
    EXPECT_EQ(std::string(cut), whole.substr(0, 4));
  }
}

}  // namespace
}  // namespace hx::test
