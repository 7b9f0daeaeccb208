#pragma once

#include <hxapi/video_push.h>

#include <string>

#include "users/push/pushed_view_writer.h"
#include "users/push/video_push_clients.h"
#include "users/views/custom_layouts.h"
#include "users/views/views.h"

namespace hx {

/// Pushes live views, tours and display settings to other clients through the server, and acknowledges pushes.
class VideoPush {
 public:
  /// All must outlive this object.
  VideoPush(const VideoPushClients& clients, const ServerInfo& server, const Rights& rights, const Views& views,
            const CustomLayouts& layouts, PushedViewWriter& writer, RequestSender& requests)
      : clients_(clients),
        server_(server),
        rights_(rights),
        views_(views),
        layouts_(layouts),
        writer_(writer),
        requests_(requests) {}

  // Each gives its export's result.
  int32_t VideoPushLiveView(HXAPI_VideoPushMessage* message, const uint32_t* sources, uint32_t count, uint32_t layout);
  int32_t VideoPushLiveTour(HXAPI_VideoPushMessage* message, const char* tour);
  int32_t VideoPushDisplaySettings(HXAPI_VideoPushMessage* message, uint32_t flags);
  int32_t VideoPushAcknowledgement(HXAPI_VideoPushMessage* message, const char* result);

 private:
  /// The checks that every push makes, `given` telling whether its own arguments are there. 0 or a refusal.
  int32_t CheckPush(const HXAPI_VideoPushMessage* message, bool given) const;
  /// The session GUID to send, which may be new. 0 or a refusal.
  static int32_t FillEmptyGuid(HXAPI_VideoPushMessage& message, std::string& session);
  /// The request with its `Message` element, which it returns.
  XmlNode WriteRemoteMessageHeader(Request& request, const HXAPI_VideoPushMessage& message,
                                   std::string_view session) const;
  int32_t SendPush(const Request& request, const char* label);

  const VideoPushClients& clients_;
  const ServerInfo& server_;
  const Rights& rights_;
  const Views& views_;
  const CustomLayouts& layouts_;
  PushedViewWriter& writer_;
  RequestSender& requests_;
};

}  // namespace hx
