#include "model/storage/archive_target.h"

#include "core/copy_out.h"
#include "model/records/record_form.h"

namespace hx {
namespace {

constexpr Form kStatusForm{"Archive",
                           Field{"UsedGB", &ArchiveTarget::usedGb},
                           Field{"TotalGB", &ArchiveTarget::totalGb},
                           Field{"FreeGB", &ArchiveTarget::freeGb},
                           Field{"ArchivedMB", &ArchiveTarget::archivedMb},
                           Field{"Oldest", &ArchiveTarget::oldest},
                           Field{"PrematureDelete", &ArchiveTarget::prematureDelete},
                           Field{"TaskBegin", &ArchiveTarget::taskBegin},
                           Field{"TaskEnd", &ArchiveTarget::taskEnd},
                           Field{"HourBegin", &ArchiveTarget::hourBegin},
                           Field{"HourEnd", &ArchiveTarget::hourEnd},
                           Field{"HourCurrent", &ArchiveTarget::hourCurrent}};

}  // namespace

std::optional<ArchiveTarget> ParseArchiveTarget(XmlElement element) {
  ArchiveTarget target;
  if (!ReadAttribute(element, "Address", target.address) || !ReadAttribute(element, "MountPoint", target.mountPoint) ||
      !ReadAttribute(element, "Type", target.type) || !ReadAttribute(element, "Enabled", target.enabled)) {
    return std::nullopt;
  }
  ReadAttribute(element, "Percent", target.percent);
  ReadAttribute(element, "ContentAge", target.contentAge);
  return target;
}

void ArchiveTarget::ReadStatus(XmlElement element) { kStatusForm.ReadFrom(*this, element); }

bool ArchiveTarget::CopyOut(HXAPI_TargetInfo& out) const {
  if (out.size < HX_END_OF(HXAPI_TargetInfo, archivedMb)) return false;
  out.enabled = enabled;
  out.type = type;
  out.percent = percent;
  CopyTextCutAndMeasure(address, out.address, out.addressSize);
  CopyTextCutAndMeasure(mountPoint, out.mountPoint, out.mountPointSize);
  out.usedGb = usedGb;
  out.totalGb = totalGb;
  out.freeGb = freeGb;
  out.oldest = oldest;
  out.prematureDelete = prematureDelete;
  out.taskBegin = taskBegin;
  out.taskEnd = taskEnd;
  out.hourBegin = hourBegin;
  out.hourEnd = hourEnd;
  out.hourCurrent = hourCurrent;
  out.archivedMb = archivedMb;
  if (out.size >= HX_END_OF(HXAPI_TargetInfo, contentAge)) out.contentAge = contentAge;
  return true;
}

}  // namespace hx
