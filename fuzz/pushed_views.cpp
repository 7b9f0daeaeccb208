// What other clients push to this one (packet type 12): live views, tours, display settings and acknowledgements, to a
// handle whose server has cameras, groups with maps, a custom layout, a view with a tour and remote clients. Inside
// each push's event the host reads the pushed view through the view getters, as a viewer would, and answers it.
//
// The input is steps to its end, each a u8 subtype and a message document as a piece.
#include <array>
#include <cstdint>
#include <string>

#include "common/fuzz_input.h"
#include "common/scripted_server.h"
#include "support/devices.h"
#include "support/documents.h"

namespace {

constexpr size_t kMaxSteps = 16;
/// More panes than the largest layout, so that the getters also meet panes that are not there.
constexpr int32_t kPanes = 50;

const std::string& Configuration() {
  using namespace hx::test;
  static const std::string document = ConfigDocument(
      "<Servers><Server SupportsRemoteClient='1'/></Servers>" +
      DevicesSection(4, {.children = "<DigPTZ/>"}, {AudioSpec{}}) +
      "<Groups ID='{GroupsPI}'><Group Name='Site'/><Group Name='Plan' Map='0000000a-0000-0000-0000-000000000001'>"
      "<Devices ID='{CameraPI}'><Device Number='1'><Video><Input Number='1'><MapItem/></Input></Video></Device>"
      "</Devices></Group></Groups>"
      "<Layouts><Layout Name='Pair' Rows='2' Cols='1' PanelSize='3'><Item X='0' Y='0' Width='1' Height='1'/>"
      "<Item X='1' Y='0' Width='1' Height='1'/></Layout></Layouts>"
      "<Views><View Name='Hall' Desc='Real' Layout='1'><Devices ID='{CameraPI}'><Device Number='1'><Video>"
      "<Input Number='3'/></Video></Device></Devices><Tour Name='Round' Index='1'/></View></Views>");
  return document;
}

/// What a viewer reads of a view that it is told of.
void ReadView(HXAPI_Handle handle, const char* view) {
  char description[64];
  HXAPI_GetViewDescription(handle, view, description, sizeof description);
  HXAPI_GetViewOrder(handle, view);
  const int32_t layout = HXAPI_GetViewLayout(handle, view);
  HXAPI_GetAudioForView(handle, view);
  const int32_t panes = layout > 0 && layout < kPanes ? layout + 1 : kPanes;
  for (int32_t pane = 0; pane < panes; ++pane) {
    int32_t x = 0, y = 0, w = 0, h = 0;
    HXAPI_GetPositionInView(handle, view, 1920, 1080, pane, &x, &y, &w, &h);
    HXAPI_GetPositionInView(handle, view, 0, 0, pane, &x, &y, &w, &h);
    const auto position = static_cast<uint32_t>(pane);
    HXAPI_GetCameraInView(handle, view, position);
    for (int32_t kind : {HXAPI_VIEW_ITEM_CAMERA, HXAPI_VIEW_ITEM_SERIAL_PORT, HXAPI_VIEW_ITEM_AUDIO}) {
      HXAPI_GetViewItem(handle, view, position, &kind);
    }
    HXAPI_GetDigitalPTZTypeForView(handle, view, pane);
  }
}

/// Reads every view and tour, so that a pushed view that outlived its event would be met.
void ReadAllViews(HXAPI_Handle handle) {
  const int32_t views = HXAPI_GetNumViews(handle);
  for (int32_t i = 0; i < views; ++i) {
    std::array<char, 256> name{};
    uint32_t size = name.size();
    if (HXAPI_GetViewName(handle, static_cast<uint32_t>(i), name.data(), &size) == 0) ReadView(handle, name.data());
  }
  const int32_t tours = HXAPI_NumTours(handle);
  for (int32_t i = 0; i < tours; ++i) {
    HXAPI_TourInfo tour{.size = sizeof tour};
    HXAPI_GetTourInfo(handle, static_cast<uint32_t>(i), &tour);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hx::fuzz::ScriptedServer server;
  const HXAPI_Handle handle = server.handle();
  std::array<char, 64> own{};
  server.onEvent = [&](int32_t code) {
    if (code != HXAPI_EVENT_VIDEO_PUSH) return;
    // A host that shows what it is pushed reads the view by its name, then says so to the sender.
    for (int32_t i = 0; i < HXAPI_GetNumViews(handle); ++i) {
      std::array<char, 256> name{};
      uint32_t room = name.size();
      if (HXAPI_GetViewName(handle, static_cast<uint32_t>(i), name.data(), &room) == 0) ReadView(handle, name.data());
    }
    std::array<char, 64> session{};
    HXAPI_VideoPushMessage answer{session.data(), session.size(), "", own.data(), 1};
    HXAPI_VideoPushAcknowledgement(handle, &answer, "shown");
  };
  server.LogIn();
  if (!server.Say({hx::test::kConfig, 2, Configuration()})) return 0;
  std::array<char, 8> name{"Desk"};
  HXAPI_VideoPushClientInfo identity{.size = sizeof identity,
                                     .name = name.data(),
                                     .nameSize = name.size(),
                                     .guid = own.data(),
                                     .guidSize = own.size(),
                                     .type = 2};
  HXAPI_UpdateVideoPushClient(handle, &identity);

  hx::fuzz::FuzzInput input(data, size);
  for (size_t steps = 0; steps < kMaxSteps && !input.empty(); ++steps) {
    const auto subtype = input.Take<uint8_t>();
    const std::string payload(hx::AsText(input.TakePiece()));
    if (!server.Say(hx::test::EncodePlain({hx::test::kVideoPush, subtype, payload}))) break;
    ReadAllViews(handle);
  }
  return 0;
}
