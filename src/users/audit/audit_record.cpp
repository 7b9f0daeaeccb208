#include "users/audit/audit_record.h"

#include "connection/request_sender.h"
#include "model/sources/source_lists.h"
#include "model/sources/sources.h"

namespace hx {
namespace {

constexpr const char* kPictureAttributes[] = {"SaveImage", "CopyClipboard", "PrintImage"};

int32_t Low32(int64_t time) { return static_cast<int32_t>(time); }

}  // namespace

AuditRecord::AuditRecord(const Sources& sources) : sources_(&sources), document_(kRootElement) {}

void AuditRecord::AuditPicture(SourceId source, PictureAction action, int64_t time, uint16_t milliseconds) {
  Input(source)
      .Set(kPictureAttributes[static_cast<size_t>(action)], 1)
      .Set("Time", Low32(time))
      .Set("Milliseconds", int32_t{milliseconds});
}

void AuditRecord::AuditExportSettings() { XmlGetOrCreateChild(document_.root(), "ExportSettings").Set("Audit", 1); }

void AuditRecord::AuditExport(SourceId source, int64_t start, uint16_t startMs, int64_t end, uint16_t endMs) {
  Input(source)
      .Set("Export", 1)
      .Set("StartTime", Low32(start))
      .Set("StartMilliseconds", int32_t{startMs})
      .Set("EndTime", Low32(end))
      .Set("EndMilliseconds", int32_t{endMs});
}

XmlNode AuditRecord::Input(SourceId source) {
  return AddSourceElement(source, document_.root(), sources_->modules()).Set("Name", sources_->GetSourceName(source));
}

}  // namespace hx
