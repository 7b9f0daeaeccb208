// A server's configuration and status documents, read by a host through every getter: at the end of each document,
// and lightly inside the events that the document raises on its way.
//
// The input is up to four documents apart by zero bytes: a configuration, a status, a configuration, a status. The
// handle is logged in as a full admin first. Digital-PTZ cameras made after a configuration outlive the next one. After
// each document the host sends back some of what it read, through the requests that carry the mirror with them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/mirror_walk.h"
#include "common/scripted_server.h"

namespace {

constexpr size_t kMaxDocuments = 4;
/// Of each list, at the end of a document and inside the other events.
constexpr uint32_t kPerList = 16;
constexpr uint32_t kPerListInEvents = 1;
/// Events beyond these, in one document, are not walked in: a status can raise thousands.
constexpr int kWalkedEventsPerDocument = 32;
constexpr int kMaxDigitalPtzCameras = 4;
constexpr uint32_t kMaxEchoedGroups = 4;
constexpr uint32_t kMaxEchoedItems = 64;

std::vector<std::string_view> SplitAtZeros(std::string_view input) {
  std::vector<std::string_view> pieces;
  while (pieces.size() < kMaxDocuments) {
    const size_t end = input.find('\0');
    pieces.push_back(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return pieces;
}

/// Makes a digital-PTZ camera of the first type that each camera offers.
void AddDigitalPtzCameras(HXAPI_Handle handle, std::vector<uint32_t>& made) {
  const int32_t count = HXAPI_NumCameras(handle);
  for (uint32_t i = 0; i < static_cast<uint32_t>(count > 0 ? count : 0); ++i) {
    if (made.size() >= kMaxDigitalPtzCameras) return;
    const uint32_t camera = HXAPI_GetCameraId(handle, i);
    const uint32_t types = HXAPI_GetDigitalPTZTypes(handle, camera);
    if (types == 0) continue;
    if (const uint32_t id = HXAPI_CreateDigitalPTZCamera(handle, camera, types & -types)) made.push_back(id);
  }
}

/// Sends back what the mirror holds, through the requests that carry more of it than they are given: a group's whole
/// branch, every serial profile, and a camera's whole list of presets.
void SendMirrorBack(HXAPI_Handle handle) {
  for (uint32_t g = 0; g < kMaxEchoedGroups; ++g) {
    const uint32_t group = HXAPI_GetGroupId(handle, g);
    HXAPI_GroupInfo info{};
    info.size = sizeof info;
    if (group == 0 || HXAPI_GetGroupInfo(handle, group, &info) != 0) break;
    std::vector<HXAPI_GroupItemInfo> items(std::min(info.itemCount, kMaxEchoedItems));
    for (uint32_t i = 0; i < items.size(); ++i) {
      items[i].size = sizeof items[i];
      items[i].font.size = sizeof items[i].font;
      items[i].fieldOfView.size = sizeof items[i].fieldOfView;
      HXAPI_GetGroupItem(handle, group, i, &items[i]);
      items[i].font.fontFace = nullptr;
    }
    info.name = nullptr;
    info.description = nullptr;
    info.childCount = 0;
    HXAPI_UpdateGroup(handle, group, &info, items.data(), static_cast<uint32_t>(items.size()));
  }
  if (HXAPI_NumSerialProfiles(handle) > 0) {
    char name[] = "Till";
    HXAPI_SerialProfileInfo profile{sizeof profile, name, sizeof name};
    HXAPI_UpdateSerialProfileInfo(handle, HXAPI_GetSerialProfileId(handle, 0), &profile);
  }
  const int32_t cameras = HXAPI_NumCameras(handle);
  for (uint32_t i = 0; i < static_cast<uint32_t>(std::max(cameras, 0)); ++i) {
    const uint32_t camera = HXAPI_GetCameraId(handle, i);
    if (HXAPI_NumPTZPresets(handle, camera) <= 0) continue;
    HXAPI_PTZRenamePreset(handle, camera, HXAPI_GetPTZPresetId(handle, camera, 0), "Gate");
    break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using hx::fuzz::WalkMirror;
  hx::fuzz::ScriptedServer server;
  int walkedEvents = 0;
  server.onEvent = [&](int32_t code) {
    if (code == HXAPI_EVENT_CONFIG || code == HXAPI_EVENT_STATUS) {
      WalkMirror(server.handle(), kPerList);
    } else if (walkedEvents++ < kWalkedEventsPerDocument) {
      WalkMirror(server.handle(), kPerListInEvents);
    }
  };
  server.LogIn();

  std::vector<uint32_t> digitalPtz;
  const std::vector<std::string_view> documents = SplitAtZeros({reinterpret_cast<const char*>(data), size});
  for (size_t i = 0; i < documents.size(); ++i) {
    walkedEvents = 0;
    const bool isConfig = i % 2 == 0;
    if (!server.Say({isConfig ? hx::test::kConfig : hx::test::kStatus, 2, std::string(documents[i])})) break;
    if (isConfig) AddDigitalPtzCameras(server.handle(), digitalPtz);
    for (const uint32_t camera : digitalPtz) hx::fuzz::WalkCamera(server.handle(), camera);
    SendMirrorBack(server.handle());
  }
  return 0;
}
