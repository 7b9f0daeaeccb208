#include "users/audit/audits.h"

#include <hxapi/audit.h>

#include "model/sources/sources.h"
#include "users/audit/audit_trail.h"

namespace hx {

int32_t Audits::Audit(SourceId source, int64_t time, uint32_t milliseconds, int32_t action) {
  using enum AuditRecord::PictureAction;
  if (!pending_) return HXAPI_FAILED;
  const auto ms = static_cast<uint16_t>(milliseconds);
  switch (action) {
    case HXAPI_AUDIT_EXPORT_SETTINGS: pending_->AuditExportSettings(); break;
    case HXAPI_AUDIT_SAVE_IMAGE: pending_->AuditPicture(source, kSaveImage, time, ms); break;
    case HXAPI_AUDIT_COPY_CLIPBOARD: pending_->AuditPicture(source, kCopyClipboard, time, ms); break;
    case HXAPI_AUDIT_PRINT_IMAGE: pending_->AuditPicture(source, kPrintImage, time, ms); break;
    default: return HXAPI_FAILED;
  }
  return HXAPI_OK;
}

void Audits::EndAuditRecord() {
  if (pending_) SendAuditDocument(*pending_);
  BeginAuditRecord();
}

bool Audits::SendAuditDocument(const AuditRecord& record) {
  return !record.empty() && requests_.SendRequest(packet::kAuditRecord, record.document(), "audit");
}

bool Audits::GetAuditTrail(int64_t start, int64_t end) {
  XmlDocument document(kRootElement);
  const XmlNode root = document.root().Set("Type", 0);
  root.Set("Start", static_cast<uint32_t>(start)).Set("End", static_cast<uint32_t>(end)).Set("Resolution", 0);
  const auto module = static_cast<int32_t>(sources_.modules().GetPluginId(kStreamModule));
  XmlAppendChild(XmlAppendChild(root, "Audit").Set("ID", module), "Audit").Set("ID", module);
  return requests_.SendRequest(packet::kQuery, document, "audit");
}

void Audits::OnAuditEntries(XmlElement audit) const { hx::OnAuditEntries(audit, cameras_, events_); }

}  // namespace hx
