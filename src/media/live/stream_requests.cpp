/*
 * Looks up a source's live stream in the table for its kind and queues an XML request to add or
 * drop it; a source without a stream sends nothing.
 */
#include "media/live/stream_requests.h"

#include "connection/request_sender.h"
#include "model/devices/cameras.h"
#include "model/devices/devices.h"
#include "model/sources/sources.h"
#include "platform/debug_log.h"

namespace hx {

bool StreamRequests::RecvStream(SourceId source, bool on) {
  const uint32_t streamId = FindStream(source);
  // Only a start is logged: a drop without a stream just returns false.
  if (streamId == kNoStream && on) {
    DebugLog("no stream for 0x%08x: the server's configuration has no camera, audio input or serial port of that id",
             source.value);
  }
  return streamId != kNoStream && SendStreamRequest(on, streamId);
}

uint32_t StreamRequests::FindStream(SourceId source) const {
  const auto streamOf = [](const auto* record) { return record ? record->streamId : kNoStream; };
  switch (sources_.GetPluginKind(source)) {
    case SourceKind::kVideo: return streamOf(cameras_.FindCamera(source));
    case SourceKind::kAudio: return streamOf(devices_.FindDeviceInput(source));
    // The lookup is set from outside, and calling an empty std::function would throw, so until it
    // is set a port counts as having no stream.
    case SourceKind::kSerialPort: return findSerialStream_ ? findSerialStream_(source) : kNoStream;
    default: return kNoStream;
  }
}

bool StreamRequests::SendStreamRequest(bool add, uint32_t streamId) {
  XmlDocument document(add ? "Add" : "Drop");
  XmlAppendChild(document.root(), "Stream").Set("id", static_cast<int32_t>(streamId)).Set("ref", 1);
  return requests_.SendRequest(packet::kStreamControl, document, add ? "add stream" : "drop stream");
}

}  // namespace hx
