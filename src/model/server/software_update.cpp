#include "model/server/software_update.h"

namespace hx {

void SoftwareUpdate::ParseUpdateStatus(DocumentKind kind, XmlElement section) {
  if (!section) return;
  ReadAttribute(section, "PackageType", packageType_);
  if (kind == DocumentKind::kConfig) {
    const bool hasFailover = IntAttributeOrZero(section, "HasFailover") != 0;
    failoverState_ = hasFailover ? section.Int("FailoverState").value_or(failoverState_) : kNoFailover;
    return;
  }
  const int32_t time = IntAttributeOrZero(section, "Time");
  events_.OnEventRecord({}, time, 0, HXAPI_EVENT_UPDATE_STATUS, IntAttributeOrZero(section, "Status"));
  if (failoverState_ != kNoFailover && ReadAttribute(section, "FailoverStatus", failoverState_)) {
    events_.OnEventRecord({}, time, 0, HXAPI_EVENT_FAILOVER_STATUS, failoverState_);
  }
}

bool SoftwareUpdate::ServerUpdateRequest(const char* location, const char* checksum, const char* version) {
  if (!location || !checksum || !version || !modules_.HasPlugin(kUpdateModule) || !rights_.fullAdmin()) return false;
  XmlDocument document(kRootElement);
  XmlAppendChild(document.root(), "Update")
      .Set("ID", static_cast<int32_t>(modules_.GetPluginId(kUpdateModule)))
      .Set("Location", location)
      .Set("Checksum", checksum)
      .Set("Version", version);
  return requests_.SendRequest(packet::kImmediateAction, document, "update");
}

}  // namespace hx
