// The server's answers to searches and queries, and the recorded frames that follow them, with a host that asks, then
// plays back or exports what was found. The handle is logged in to a server with two cameras, a microphone for each
// (G.711 and G.726) and a point-of-sale port. It waits for the answers to searches for recordings, which the server
// therefore sends ahead.
//
// The input is steps to its end, each a u8 that chooses what the host asks (see kQueries), a u8 that chooses what the
// server then sends, and what it sends as a piece: for 'L' a live result, for 'F' a recorded and for 'V' a live frame
// (a 32-byte frame header, then the frame), for anything else a search or query result.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/fuzz_input.h"
#include "common/scripted_server.h"
#include "support/devices.h"
#include "support/documents.h"
#include "support/environment.h"

namespace {

constexpr size_t kMaxSteps = 16;
constexpr uint32_t kPort = hx::test::kSerialModule | 3 << 8;
constexpr int32_t kStart = 1'700'000'000;
constexpr int32_t kEnd = 1'800'000'000;
constexpr uint32_t kPlayedFrames = 3;

const std::string& Configuration() {
  using namespace hx::test;
  static const std::string document = ConfigDocument(
      DevicesSection(2, {.codec = kMjpeg, .width = 64, .height = 48},
                     {AudioSpec{}, AudioSpec{.codec = 5, .bitRate = 24000}}) +
      "<POSATM ID='{POSPI}' MaxType='1'/><Storage Thumbnail='2'/>"
      "<Serial ID='{SerialPI}'><Input><Device ID='3' Name='Till' Use='1' StreamID='77'/></Input></Serial>");
  return document;
}

/// Both cameras, each with a microphone: the first G.711, the second G.726.
constexpr std::array<uint32_t, 4> kMedia = {hx::test::CameraId(0), hx::test::CameraId(1), hx::test::AudioId(0),
                                            hx::test::AudioId(1)};

void SearchMedia(HXAPI_Handle handle) {
  int32_t start = kStart;
  int32_t end = kEnd;
  HXAPI_SearchMultiCamera(handle, kMedia.data(), static_cast<int32_t>(kMedia.size()), &start, &end);
}

/// Also the port, whose texts come in the same answer.
void SearchMediaAndText(HXAPI_Handle handle) {
  uint32_t items[2 + HXAPI_SEARCH_TEXT_ITEMS] = {hx::test::CameraId(0)};
  HXAPI_PutSearchText(items + 1, "total");
  items[std::size(items) - 1] = kPort;
  int32_t start = kStart;
  int32_t end = kEnd;
  HXAPI_SearchMultiCamera(handle, items, std::size(items), &start, &end);
}

void SearchMetaData(HXAPI_Handle handle) {
  const uint32_t items[] = {hx::test::CameraId(0), hx::test::AudioId(0), kPort};
  HXAPI_SearchMetaData(handle, items, std::size(items), kStart, kEnd);
}

void SearchTriggers(HXAPI_Handle handle) {
  const uint32_t inputs[] = {HXAPI_GetInputTriggerId(handle, hx::test::DeviceOfInput(0), 0)};
  HXAPI_SearchInputTriggers(handle, inputs, 1, kStart, kEnd);
  const uint32_t soft[] = {hx::test::kSoftTriggerModule | 1};
  HXAPI_SearchSoftTriggers(handle, soft, 1, kStart, kEnd);
}

void SearchFrames(HXAPI_Handle handle) {
  const int64_t times[] = {kStart + 1, kStart + 2};
  const HXAPI_SearchFrameRequest request{0, hx::test::CameraId(0), 2, times};
  HXAPI_SearchFrames(handle, &request, 1);
}

void AskForLogs(HXAPI_Handle handle) {
  HXAPI_GetAuditTrail(handle, kStart, kEnd);
  for (const int32_t kind : {HXAPI_LOG_MESSAGES, HXAPI_LOG_AUDIT_TRAIL}) {
    const HXAPI_ServerLogRequest request{sizeof request, kind, kStart, kEnd, 0};
    HXAPI_GetServerLog(handle, &request);
  }
}

/// Arms an export to a file of that type, which takes the sources of the search or stream set that follows.
template <uint32_t kType>
void Export(HXAPI_Handle handle) {
  static const hx::test::TempFolder folder;
  HXAPI_Export(handle, (folder / "export").c_str(), kType);
}

template <uint32_t kType>
void ExportAndSearch(HXAPI_Handle handle) {
  Export<kType>(handle);
  SearchMedia(handle);
}

template <uint32_t kType>
void ExportAndStream(HXAPI_Handle handle) {
  Export<kType>(handle);
  HXAPI_StreamMultiCamera(handle, kMedia.data(), static_cast<int32_t>(kMedia.size()));
}

struct Query {
  void (*ask)(HXAPI_Handle);
  /// It waits for the server's answer, so that must be on its way before.
  bool waits;
};

/// What the host may ask, by the step's first byte.
constexpr std::array<Query, 13> kQueries = {{
    {SearchMedia, true},
    {SearchMediaAndText, true},
    {SearchMetaData, true},
    {SearchFrames, true},
    {SearchTriggers, false},
    {AskForLogs, false},
    {[](HXAPI_Handle) {}, false},
    {ExportAndSearch<HXAPI_EXPORT_CONTAINER>, true},
    {ExportAndSearch<HXAPI_EXPORT_AVI>, true},
    {ExportAndSearch<HXAPI_EXPORT_MOVIE>, true},
    {ExportAndSearch<HXAPI_EXPORT_PACKAGE>, true},
    {ExportAndStream<HXAPI_EXPORT_CONTAINER>, false},
    {ExportAndStream<HXAPI_EXPORT_AVI>, false},
}};

/// What a host does with a search's frames.
void PlayBack(HXAPI_Handle handle) {
  for (uint32_t i = 0; i < kPlayedFrames; ++i) {
    HXAPI_SetFrame(handle, i);
    HXAPI_SetCompressedFrame(handle, i);
    HXAPI_SetAudioFrame(handle, i);
    HXAPI_SetSerialFrame(handle, i);
  }
  HXAPI_GetFrame(handle);
}

/// Reads the frame that an event hands out, where there is one.
void ReadFrame(HXAPI_Handle handle, int32_t code) {
  volatile uint8_t sum = 0;
  const auto read = [&](const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; data && i < size; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
  };
  if (code == HXAPI_EVENT_PLAYBACK_FRAME || code == HXAPI_EVENT_SEARCH_FRAME || code == HXAPI_EVENT_LIVE_FRAME) {
    const void* data = nullptr;
    uint32_t size = 0;
    HXAPI_GetCompressedFrame(handle, &data, &size);
    read(data, size);
  } else if (code == HXAPI_EVENT_AUDIO_FRAME) {
    for (const int32_t decoded : {0, 1}) {
      int32_t size = 0;
      const void* data = HXAPI_GetAudioData(handle, decoded, &size);
      read(data, data ? static_cast<size_t>(size) : 0);
    }
  }
}

hx::test::Packet PacketOf(char kind, std::string payload) {
  using namespace hx::test;
  switch (kind) {
    case 'L': return {kLive, 2, std::move(payload)};
    case 'F': return {kPlayback, 3, std::move(payload)};
    case 'V': return {kLive, 3, std::move(payload)};
    default: return {kPlayback, 2, std::move(payload)};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const hx::test::TempFolder folder;
  hx::fuzz::ScriptedServer server;
  const HXAPI_Handle handle = server.handle();
  server.onEvent = [&](int32_t code) { ReadFrame(handle, code); };
  // Searches for recordings wait for their answer all the same, as long as a login may: here only for what is in the
  // socket already.
  HXAPI_SetNonBlocking(handle, 1);
  HXAPI_SetTimeout(handle, 0);
  HXAPI_SetTempfile(handle, 0, folder.path().c_str());
  server.LogIn();
  if (!server.Say({hx::test::kConfig, 2, Configuration()})) return 0;

  hx::fuzz::FuzzInput input(data, size);
  for (size_t steps = 0; steps < kMaxSteps && !input.empty(); ++steps) {
    const Query& query = kQueries[input.Take<uint8_t>() % kQueries.size()];
    const auto kind = input.Take<char>();
    const std::string sent = hx::test::EncodePlain(PacketOf(kind, std::string(hx::AsText(input.TakePiece()))));
    if (query.waits) server.SayAhead(sent);
    query.ask(handle);
    if (!server.Say(query.waits ? "" : sent)) break;
    PlayBack(handle);
  }
  return 0;
}
