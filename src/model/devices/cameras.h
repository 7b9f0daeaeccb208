#pragma once

#include <map>
#include <optional>
#include <vector>

#include "core/id_map.h"
#include "core/source_id.h"
#include "model/devices/camera_record.h"

namespace hx {

/// The server's cameras and its streams. Every configuration replaces the records, so keep ids and not pointers.
class Cameras {
 public:
  /// Where a camera's video comes from, which is how a status names it.
  struct Channel {
    uint32_t pluginId;
    uint32_t deviceNumber;
    uint32_t context;
    int32_t encoder;
    int32_t channel;

    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 takes the defaulted comparison for a null pointer constant.
    auto operator<=>(const Channel&) const = default;
  };

  /// The camera with exactly this id, or null.
  const CameraRecord* Find(SourceId id) const { return records_.Find(id.value); }
  CameraRecord* Find(SourceId id) { return records_.Find(id.value); }

  /// The same, where a digital-PTZ camera stands for its source camera.
  const CameraRecord* FindCamera(SourceId id) const { return Find(Resolve(id)); }
  CameraRecord* FindCamera(SourceId id) { return Find(Resolve(id)); }

  /// A digital-PTZ camera can move whether or not its source can.
  bool IsPTZEnabled(SourceId id) const;

  std::optional<SourceId> FindOnChannel(const Channel& channel) const;
  /// The first camera whose live video has this stream id.
  std::optional<SourceId> FindOnStream(uint32_t streamId) const;

  /// The camera or audio input that a stream carries; 0 for an unknown stream. A camera's own id counts as a stream.
  SourceId GetSourceIdForStream(uint32_t streamId) const;

  /// Every camera, by module, device and input, with the contexts of one input side by side.
  const std::vector<SourceId>& ids() const { return ids_; }
  /// Those of context 0.
  const std::vector<SourceId>& primaryIds() const { return primaryIds_; }

  // Digital-PTZ cameras: further ids for a camera, which the host makes. They outlast configurations.
  void AddAlias(SourceId alias, SourceId camera) { aliases_[alias] = camera; }
  void RemoveAlias(SourceId alias) { aliases_.erase(alias); }
  bool IsAlias(SourceId id) const { return aliases_.contains(id); }
  /// The source camera of a digital-PTZ camera; any other id stays as it is.
  SourceId Resolve(SourceId id) const;

  // For the parser. The lists of ids and the FindOn functions see new cameras after CollectCameraIds.
  void Clear();
  /// A record with its defaults, in place of any that had the id.
  CameraRecord& Add(SourceId id) { return records_.FindOrAdd(id.value) = CameraRecord(); }
  void MapStream(uint32_t streamId, SourceId source) { streams_.FindOrAdd(streamId) = source; }
  void CollectCameraIds();

 private:
  IdMap<CameraRecord> records_;
  IdMap<SourceId> streams_;
  IdMap<SourceId> videoStreams_;
  std::map<SourceId, SourceId> aliases_;
  std::vector<SourceId> ids_;
  std::vector<SourceId> primaryIds_;
  std::vector<std::pair<Channel, SourceId>> channels_;  // Sorted by channel, then as ids_.
};

}  // namespace hx
