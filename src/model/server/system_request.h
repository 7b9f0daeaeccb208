#pragma once

#include "connection/request_sender.h"

namespace hx {

/// Starts a change to the server's own settings. The body is its `System` element.
inline Request BuildSystemRequest(const RequestSender& requests) {
  Request request = requests.BuildRequestEnvelope("Systems");
  request.body = XmlAppendChild(request.body, "System");
  return request;
}

}  // namespace hx
