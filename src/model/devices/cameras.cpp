/*
 * Looks cameras up by id, alias, channel or stream. The parser fills the records and stream
 * mappings, and CollectCameraIds then derives the sorted lists and indexes from them; until it
 * runs, those show nothing of new cameras. Aliases are kept apart from all this.
 */
#include "model/devices/cameras.h"

#include <algorithm>
#include <bit>

namespace hx {

bool Cameras::IsPTZEnabled(SourceId id) const {
  const CameraRecord* camera = FindCamera(id);
  return camera && (camera->ptz.enabled || IsAlias(id));
}

std::optional<SourceId> Cameras::FindOnChannel(const Channel& channel) const {
  // A binary search, which needs channels_ sorted; it lands on the first of several equal
  // channels.
  const auto found = std::partition_point(channels_.begin(), channels_.end(),
                                          [&](const auto& entry) { return entry.first < channel; });
  if (found == channels_.end() || found->first != channel) return std::nullopt;
  return found->second;
}

std::optional<SourceId> Cameras::FindOnStream(uint32_t streamId) const {
  const SourceId* camera = videoStreams_.Find(streamId);
  return camera ? std::optional(*camera) : std::nullopt;
}

SourceId Cameras::GetSourceIdForStream(uint32_t streamId) const {
  const SourceId* source = streams_.Find(streamId);
  return source ? *source : SourceId{};
}

// Follows a single step: an alias of an alias is not resolved further.
SourceId Cameras::Resolve(SourceId id) const {
  const auto alias = aliases_.find(id);
  return alias == aliases_.end() ? id : alias->second;
}

// aliases_ stays, so an alias may lead to an id without a record.
void Cameras::Clear() {
  records_.Clear();
  streams_.Clear();
  videoStreams_.Clear();
  ids_.clear();
  primaryIds_.clear();
  channels_.clear();
}

void Cameras::CollectCameraIds() {
  constexpr int kContextBits = 32 - SourceId::kContextShift;
  ids_.clear();
  for (const uint32_t id : records_.ids()) ids_.push_back({id});
  // The rotation moves the context to the lowest bits, where it weighs least: input 1 in contexts
  // 0 and 1 comes before input 2 in context 0.
  std::sort(ids_.begin(), ids_.end(),
            [](SourceId a, SourceId b) { return std::rotl(a.value, kContextBits) < std::rotl(b.value, kContextBits); });

  primaryIds_.clear();
  channels_.clear();
  videoStreams_.Clear();
  for (const SourceId id : ids_) {
    if (id.context() == 0) primaryIds_.push_back(id);
    const CameraRecord& camera = *Find(id);
    channels_.emplace_back(
        Channel{camera.pluginId, camera.deviceNumber, camera.context, camera.encoder, camera.channel}, id);
    // The first camera in the order of ids_ keeps a shared stream.
    if (camera.streamId != kNoStream && !FindOnStream(camera.streamId)) videoStreams_.FindOrAdd(camera.streamId) = id;
  }
  std::stable_sort(channels_.begin(), channels_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

}  // namespace hx
