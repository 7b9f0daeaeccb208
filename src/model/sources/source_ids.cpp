/*
 * Classifies a source id by the name of the module it belongs to, then by its context or audio
 * bit, and converts kinds to and from the consecutive ordinals of group items.
 */
#include "model/sources/source_ids.h"

#include <algorithm>
#include <array>

namespace hx {
namespace {

/// The kinds, each at its ordinal.
constexpr std::array SourceKindOrdinalTable{
    SourceKind::kNone,          SourceKind::kVideo,       SourceKind::kAudio,
    SourceKind::kSerialPort,    SourceKind::kGroup,       SourceKind::kSoftTrigger,
    SourceKind::kDeviceTrigger, SourceKind::kTimeTrigger, SourceKind::kAccessControl};

}  // namespace

SourceKind GetPluginKind(SourceId id, const hxPlugin& modules) {
  // Digital-PTZ cameras belong to no module.
  if (id.value != 0 && id.moduleId() == 0) return SourceKind::kVideo;
  const hxPlugin::Description* module = modules.Find(id.moduleId());
  if (!module) return SourceKind::kNone;

  const std::string_view name = module->name;
  if (name == kSerialModule) return SourceKind::kSerialPort;
  // The soft-trigger and stream modules are matched together with a context. An id of theirs with
  // another context falls through to the last line and counts as audio or video.
  if (name == kSoftTriggerModule && id.context() == 0) return SourceKind::kSoftTrigger;
  if (name == kSoftTriggerModule && id.context() == kTimeTriggerContext) return SourceKind::kTimeTrigger;
  if (name == kGroupsModule) return SourceKind::kGroup;
  if (name == kStreamModule && id.context() == 0) return SourceKind::kAutoConnection;
  if (name == kAccessControlModule) return SourceKind::kAccessControl;
  return id.isAudio() ? SourceKind::kAudio : SourceKind::kVideo;
}

// Ordinals follow the table, not the bit values: 6 is kDeviceTrigger (64) and 7 is kTimeTrigger
// (32).
SourceKind SourceKindFromOrdinal(uint32_t ordinal) {
  return ordinal < SourceKindOrdinalTable.size() ? SourceKindOrdinalTable[ordinal] : SourceKind::kNone;
}

uint32_t SourceKindToOrdinal(SourceKind kind) {
  const auto* found = std::find(SourceKindOrdinalTable.begin(), SourceKindOrdinalTable.end(), kind);
  return found == SourceKindOrdinalTable.end() ? 0 : static_cast<uint32_t>(found - SourceKindOrdinalTable.begin());
}

}  // namespace hx
