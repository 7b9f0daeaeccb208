#include "users/audit/audit_record.h"

#include <algorithm>

#include "connection/request_sender.h"
#include "model/sources/source_lists.h"
#include "model/sources/sources.h"

namespace hx {
namespace {

constexpr const char* kPictureAttributes[] = {"SaveImage", "CopyClipboard", "PrintImage"};

}  // namespace

AuditRecord::AuditRecord(const Sources& sources) : sources_(&sources), document_(kRootElement) {}

bool AuditRecord::Takes(Action action, SourceId source) const {
  if (!action_) return true;
  return action == *action_ && action != Action::kExportSettings &&
         std::ranges::find(heldSources_, source) == heldSources_.end();
}

void AuditRecord::AuditPicture(SourceId source, PictureAction action, int64_t time, uint16_t milliseconds) {
  action_ = ActionOf(action);
  Input(source)
      .Set(kPictureAttributes[static_cast<size_t>(action)], 1)
      .Set("Time", time)
      .Set("Milliseconds", int32_t{milliseconds});
}

void AuditRecord::AuditExportSettings() {
  action_ = Action::kExportSettings;
  XmlGetOrCreateChild(document_.root(), "ExportSettings").Set("Audit", 1);
}

void AuditRecord::AuditExport(SourceId source, int64_t start, uint16_t startMs, int64_t end, uint16_t endMs) {
  action_ = Action::kExport;
  Input(source)
      .Set("Export", 1)
      .Set("StartTime", start)
      .Set("StartMilliseconds", int32_t{startMs})
      .Set("EndTime", end)
      .Set("EndMilliseconds", int32_t{endMs});
}

XmlNode AuditRecord::Input(SourceId source) {
  heldSources_.push_back(source);
  return AddSourceElement(source, document_.root(), sources_->modules()).Set("Name", sources_->GetSourceName(source));
}

}  // namespace hx
