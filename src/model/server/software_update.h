#pragma once

#include <string>

#include "connection/request_sender.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "core/rights.h"

namespace hx {

/// The server's update module: it installs new software and holds the failover state.
class SoftwareUpdate {
 public:
  static constexpr int32_t kNoFailover = -1;

  SoftwareUpdate(const hxPlugin& modules, const Rights& rights, RequestSender& requests, const EventSink& events)
      : modules_(modules), rights_(rights), requests_(requests), events_(events) {}

  /// Takes the `Update` section, which may be absent.
  void ParseUpdateStatus(DocumentKind kind, XmlElement section);
  /// A new connection's first configuration is about to be applied: nothing of another server's remains.
  void OnNewServer() {
    packageType_.clear();
    failoverState_ = 0;
  }

  const std::string& packageType() const { return packageType_; }
  int32_t failoverState() const { return failoverState_; }

  bool ServerUpdateRequest(const char* location, const char* checksum, const char* version);

 private:
  const hxPlugin& modules_;
  const Rights& rights_;
  RequestSender& requests_;
  const EventSink& events_;
  std::string packageType_;
  int32_t failoverState_ = 0;
};

}  // namespace hx
