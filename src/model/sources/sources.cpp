#include "model/sources/sources.h"

#include "model/devices/cameras.h"
#include "model/devices/devices.h"

namespace hx {

bool Sources::IsSourceValid(SourceId id, SourceKind mask) const {
  const SourceKind kind = GetPluginKind(id);
  if (!Includes(mask, kind)) return false;
  if (kind == SourceKind::kVideo) return cameras_.FindCamera(id) != nullptr;
  if (kind == SourceKind::kAudio) return devices_.FindDeviceInput(id) != nullptr;
  return IsInTable(kind, id);
}

std::string_view Sources::GetSourceName(SourceId id) const {
  const SourceKind kind = GetPluginKind(id);
  if (const auto* camera = kind == SourceKind::kVideo ? cameras_.FindCamera(id) : nullptr) return camera->name;
  if (const auto* input = kind == SourceKind::kAudio ? devices_.FindDeviceInput(id) : nullptr) return input->name;
  return "";
}

bool Sources::IsInTable(SourceKind kind, SourceId id) const {
  const auto table = tables_.find(kind);
  return table != tables_.end() && table->second(id);
}

}  // namespace hx
