#include "model/server/server_time.h"

#include "core/copy_out.h"
#include "model/server/system_request.h"
#include "platform/clock.h"

namespace hx {
namespace {

/// A zone's bias with the sign turned. Unsigned arithmetic, because the lowest number has no opposite.
std::optional<int32_t> ReadOffset(XmlElement element, const char* attribute) {
  const auto bias = element.UInt(attribute);
  return bias ? std::optional(static_cast<int32_t>(0 - *bias)) : std::nullopt;
}

/// Whether the stated room holds the text. Here a null buffer is no fault: it only gets no copy.
bool CopyIfRoom(std::string_view text, char* buffer, uint32_t& size) {
  const bool fits = size >= NeededSize(text);
  CopyTextWhole(text, buffer, size);
  return fits;
}

}  // namespace

void ServerTime::OnNewServer() {
  zoneOffset_ = 0;
  daylightSaving_ = false;
  zoneName_.clear();
  timeServer_.clear();
  timeServerEnabled_ = false;
  cameraTimeServer_.clear();
}

void ServerTime::ParseTime(XmlElement server) {
  if (!server) return;
  if (const XmlElement timeServer = server.Child("TimeServer")) {
    timeServer_ = timeServer.Text("Server");
    ReadAttribute(timeServer, "Enabled", timeServerEnabled_);
  }
  if (const XmlElement globals = server.Child("Globals")) cameraTimeServer_ = globals.Text("IPCameraNTPAddress");

  const XmlElement time = server.Child("Time");
  zoneOffset_ = ReadOffset(time, "TimeZoneDelta").value_or(kUnknownOffset);
  if (!time) return;
  if (const auto dst = time.Int("IsDST")) daylightSaving_ = *dst != 0;
  zoneName_ = time.Text("TimeZoneName");
  if (const auto now = time.Int("UTCTime")) events_.OnEventRecord({}, *now, 0, HXAPI_EVENT_SERVER_TIME, 0);
  if (const auto uptime = time.Int("Uptime")) events_.OnEventRecord({}, *uptime, 0, HXAPI_EVENT_SERVER_UPTIME, 0);
}

void ServerTime::ParseTimezones(XmlElement timezones) const {
  std::vector<HXAPI_TimezoneInfo> zones;
  for (const XmlElement zone : timezones.Children("Timezone")) {
    const std::string_view name = zone.Text("Name");
    zones.push_back({.size = sizeof(HXAPI_TimezoneInfo),
                     .name = const_cast<char*>(name.data()),
                     .nameSize = NeededSize(name),
                     .offset = ReadOffset(zone, "Bias").value_or(0),
                     .daylightSaving = IntAttributeOrZero(zone, "UsesDST")});
  }
  if (zones.empty()) return;
  events_.NotifyRecord(HXAPI_EVENT_TIMEZONES, 0, HXAPI_TimezoneList{zones.data(), static_cast<uint32_t>(zones.size())});
}

int32_t ServerTime::GetServerTimezoneInfo(HXAPI_TimezoneInfo& info) const {
  if (info.size != sizeof info) return HXAPI_TIMEZONE_BAD_SIZE;
  info.offset = zoneOffset_;
  info.daylightSaving = daylightSaving_;
  return CopyIfRoom(zoneName_, info.name, info.nameSize) ? HXAPI_OK : HXAPI_FAILED;
}

int32_t ServerTime::GetTimeServers(HXAPI_TimeServers& servers) const {
  if (servers.size != sizeof servers) return HXAPI_FAILED;
  servers.serverEnabled = timeServerEnabled_;
  servers.cameraServerEnabled = !cameraTimeServer_.empty();
  uint32_t needed = 0;
  if (!CopyIfRoom(timeServer_, servers.server, servers.serverSize)) needed = servers.serverSize;
  if (!CopyIfRoom(cameraTimeServer_, servers.cameraServer, servers.cameraServerSize)) needed = servers.cameraServerSize;
  return static_cast<int32_t>(needed);
}

int32_t ServerTime::SetTimeServers(const HXAPI_TimeServers& servers) {
  if ((servers.serverEnabled > 0 && !servers.server) || (servers.cameraServerEnabled > 0 && !servers.cameraServer)) {
    return HXAPI_TIME_SERVER_NULL;
  }
  const Request request = BuildSystemRequest(requests_);
  if (servers.serverEnabled >= 0) {
    XmlAppendChild(request.body, "TimeServer")
        .Set("Server", servers.server ? servers.server : timeServer_.c_str())
        .Set("Enabled", servers.serverEnabled > 0);
  }
  if (servers.cameraServerEnabled >= 0) {
    XmlAppendChild(request.body, "Globals")
        .Set("IPCameraNTPAddress", servers.cameraServerEnabled > 0 ? servers.cameraServer : "");
  }
  return requests_.SendRequest(packet::kConfigChange, request, "time servers") ? HXAPI_OK : HXAPI_FAILED;
}

bool ServerTime::SetServerTime(int64_t utcTime, const HXAPI_TimezoneInfo* zone) {
  if (utcTime <= 0) utcTime = UtcSeconds();
  // The field is unsigned: a time past it is refused, not cut to one long ago.
  if (utcTime > UINT32_MAX) return false;
  const Request request = BuildSystemRequest(requests_);
  XmlAppendChild(request.body, "Time")
      .Set("UTCTime", static_cast<uint32_t>(utcTime))
      .Set("TimeZoneName", zone && zone->name ? zone->name : zoneName_.c_str())
      .Set("IsDST", zone ? zone->daylightSaving != 0 : daylightSaving_);
  return requests_.SendRequest(packet::kConfigChange, request, "time");
}

}  // namespace hx
