#pragma once

#include <string_view>

#include "core/event_sink.h"
#include "users/views/views.h"

namespace hx {

/// Reports what other clients push to this one, as HXAPI_EVENT_VIDEO_PUSH.
class VideoPushReceiver {
 public:
  /// All three must outlive this object.
  VideoPushReceiver(Views& views, const ViewReader& reader, const EventSink& events)
      : views_(views), reader_(reader), events_(events) {}

  /// Takes a packet of video push. False, with no event, when it is no document with a `Message`.
  bool OnRemoteClientMessage(uint32_t subtype, std::string_view payload);

 private:
  Views& views_;
  const ViewReader& reader_;
  const EventSink& events_;
};

}  // namespace hx
