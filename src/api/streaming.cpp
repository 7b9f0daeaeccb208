#include <hxapi/streaming.h>

#include <algorithm>

#include "api/call.h"
#include "api/source_list.h"

using namespace hx;
using namespace hx::api;

int32_t HXAPI_StreamMultiCamera(HXAPI_Handle handle, const uint32_t* sources, int32_t count) {
  return Try(handle, [&](Handle& h) {
    return h.StreamCamera(CopySourceList(sources, count).value_or(std::vector<SourceId>()));
  });
}

int32_t HXAPI_StreamCamera(HXAPI_Handle handle, uint32_t source) { return HXAPI_StreamMultiCamera(handle, &source, 1); }

int32_t HXAPI_StreamAddCamera(HXAPI_Handle handle, uint32_t source) {
  return Try(handle, [&](Handle& h) { return h.StreamAddCamera(SourceId{source}); });
}

int32_t HXAPI_StreamDelCamera(HXAPI_Handle handle, uint32_t source) {
  return Do(handle, [&](Handle& h) { h.StreamDelCamera(SourceId{source}, true); });
}

int32_t HXAPI_RecvStream(HXAPI_Handle handle, uint32_t source, int32_t on) {
  return Try(handle, [&](Handle& h) { return h.media().streamRequests.RecvStream(SourceId{source}, on != 0); });
}

void HXAPI_EnableDecompression(HXAPI_Handle handle, int32_t on) {
  Do(handle, [&](Handle& h) { h.media().liveVideo.EnableDecompression(on != 0); });
}

int32_t HXAPI_GetTranscodingFormats(HXAPI_Handle handle, uint32_t /*camera*/, int32_t* formats, uint32_t capacity) {
  constexpr auto kCount = static_cast<int32_t>(kTranscodingFormats.size());
  if (!handle) return HXAPI_FAILED;
  if (capacity < kTranscodingFormats.size()) return kCount;
  if (!formats) return HXAPI_FAILED;
  std::copy(kTranscodingFormats.begin(), kTranscodingFormats.end(), formats);
  return HXAPI_OK;
}

int32_t HXAPI_GetCompressedFrame(HXAPI_Handle handle, const void** data, uint32_t* size) {
  if (!data || !size) return HXAPI_FAILED;
  return Do(handle, [&](Handle& h) {
    const ByteView frame = h.media().currentFrame.GetCompressedFrame();
    *data = frame.data();
    *size = static_cast<uint32_t>(frame.size());
  });
}

const void* HXAPI_GetAudioData(HXAPI_Handle handle, int32_t decoded, int32_t* size) {
  if (!size) return nullptr;
  return Call(handle, nullptr, [&](Handle& h) -> const void* {
    const std::optional<ByteView> sound = h.media().currentAudio.GetAudioData(decoded != 0);
    if (!sound) return nullptr;
    *size = static_cast<int32_t>(sound->size());
    return sound->data();
  });
}

int32_t HXAPI_SendAudio(HXAPI_Handle handle, uint32_t input, int32_t raw, const void* data, uint32_t size) {
  if (!data && size > 0) return HXAPI_FAILED;
  return Try(handle, [&](Handle& h) { return h.media().talkBack.SendAudio({input}, raw != 0, AsBytes(data, size)); });
}

int32_t HXAPI_GetFrame(HXAPI_Handle handle) {
  return Call(handle, HXAPI_FAILED, [](Handle& h) { return h.media().currentFrame.GetFrame(); });
}
