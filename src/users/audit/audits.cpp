#include "users/audit/audits.h"

#include <hxapi/audit.h>

#include "model/sources/sources.h"
#include "users/audit/audit_trail.h"

namespace hx {

namespace {

constexpr uint32_t kMillisecondsPerSecond = 1000;

std::optional<AuditRecord::PictureAction> PictureActionOf(int32_t action) {
  using enum AuditRecord::PictureAction;
  switch (action) {
    case HXAPI_AUDIT_SAVE_IMAGE: return kSaveImage;
    case HXAPI_AUDIT_COPY_CLIPBOARD: return kCopyClipboard;
    case HXAPI_AUDIT_PRINT_IMAGE: return kPrintImage;
    default: return std::nullopt;
  }
}

}  // namespace

int32_t Audits::Audit(SourceId source, int64_t time, uint32_t milliseconds, int32_t action) {
  if (!pending_) return HXAPI_FAILED;
  if (action == HXAPI_AUDIT_EXPORT_SETTINGS) {
    if (!pending_->Takes(AuditRecord::Action::kExportSettings)) SendEarly();
    pending_->AuditExportSettings();
    return HXAPI_OK;
  }
  const auto picture = PictureActionOf(action);
  if (!picture || !IsWireTime(time) || milliseconds >= kMillisecondsPerSecond) return HXAPI_FAILED;
  const auto kind = AuditRecord::ActionOf(*picture);
  // An entry that the record cannot hold beside the others sends them first.
  if (!pending_->Takes(kind, source)) SendEarly();
  pending_->AuditPicture(source, *picture, time, static_cast<uint16_t>(milliseconds));
  return HXAPI_OK;
}

bool Audits::EndAuditRecord() {
  const bool sent = !pending_ || pending_->empty() || SendAuditDocument(*pending_);
  const bool lost = unsent_ || !sent;
  BeginAuditRecord();
  return !lost;
}

void Audits::OnClosed() {
  unsent_ = unsent_ || (pending_ && !pending_->empty());
  pending_.reset();
}

void Audits::SendEarly() {
  // What could not be sent is reported by the end of the record.
  const bool lost = !EndAuditRecord();
  unsent_ = lost;
}

bool Audits::SendAuditDocument(const AuditRecord& record) {
  return !record.empty() && requests_.SendRequest(packet::kAuditRecord, record.document(), "audit");
}

bool Audits::GetAuditTrail(int64_t start, int64_t end) {
  if (!IsWireTime(start) || !IsWireTime(end)) return false;
  XmlDocument document(kRootElement);
  const XmlNode root = document.root().Set("Type", 0);
  root.Set("Start", start).Set("End", end).Set("Resolution", 0);
  const auto module = static_cast<int32_t>(sources_.modules().GetPluginId(kStreamModule));
  XmlAppendChild(XmlAppendChild(root, "Audit").Set("ID", module), "Audit").Set("ID", module);
  return requests_.SendRequest(packet::kQuery, document, "audit");
}

void Audits::OnAuditEntries(XmlElement audit) const { hx::OnAuditEntries(audit, cameras_, events_); }

}  // namespace hx
