#pragma once

#include <hxapi/server.h>

#include <string>

#include "connection/request_sender.h"
#include "core/event_sink.h"

namespace hx {

/// The server's clock, time zone and time servers.
class ServerTime {
 public:
  ServerTime(RequestSender& requests, const EventSink& events) : requests_(requests), events_(events) {}

  // Each takes an element below `Servers`, which may be absent.
  void ParseTime(XmlElement server);
  /// A new connection's first configuration is about to be applied: nothing of another server's remains.
  void OnNewServer();
  void ParseTimezones(XmlElement timezones) const;

  int32_t zoneOffset() const { return zoneOffset_; }
  bool daylightSaving() const { return daylightSaving_; }

  // These return the results of the exports of the same names.
  int32_t GetServerTimezoneInfo(HXAPI_TimezoneInfo& info) const;
  int32_t GetTimeServers(HXAPI_TimeServers& servers) const;
  int32_t SetTimeServers(const HXAPI_TimeServers& servers);

  bool SetServerTime(int64_t utcTime, const HXAPI_TimezoneInfo* zone);

 private:
  static constexpr int32_t kUnknownOffset = -1;

  RequestSender& requests_;
  const EventSink& events_;
  int32_t zoneOffset_ = 0;
  bool daylightSaving_ = false;
  std::string zoneName_;
  std::string timeServer_;
  bool timeServerEnabled_ = false;
  std::string cameraTimeServer_;
};

}  // namespace hx
