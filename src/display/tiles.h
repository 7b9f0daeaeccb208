#pragma once

#include <optional>
#include <set>
#include <span>
#include <vector>

#include "core/source_id.h"

namespace hx {

class Cameras;
class DigitalPTZCameras;
class Sources;

/// What a window's tiles show: the ids that the host asked for, and the digital-PTZ cameras that the mouse has put in
/// their place. The host never learns the ids of the latter, so they are deleted when they leave the list.
class Tiles {
 public:
  /// All three must outlive this object.
  Tiles(const Sources& sources, const Cameras& cameras, DigitalPTZCameras& digitalPtzCameras)
      : sources_(sources), cameras_(cameras), digitalPtzCameras_(digitalPtzCameras) {}

  /// In tile order. Valid until the next event.
  std::span<const SourceId> ids() const { return ids_; }
  bool Contains(SourceId id) const;
  /// Whether a tile shows this camera, itself or through a view of it.
  bool ShowsCamera(SourceId camera) const;

  void Replace(std::span<const SourceId> ids);
  void Add(SourceId id) { ids_.push_back(id); }
  /// Removes the first tile for which the host gave this id.
  void Remove(SourceId id);
  /// Deletes every digital-PTZ camera in the list, the host's too.
  void DeleteDigitalPTZCameras();

  /// The tile's digital-PTZ camera, which is made when it shows a plain one. Nothing when it can have none.
  std::optional<SourceId> MakeDigital(size_t index);
  /// Deletes the tile's digital-PTZ camera, and shows the source camera instead.
  void MakePlain(size_t index);

  /// What the server must be asked for: source cameras in place of digital-PTZ cameras, and no unknown camera.
  std::vector<SourceId> ToSourceCameras(std::span<const SourceId> ids) const;

 private:
  const Sources& sources_;
  const Cameras& cameras_;
  DigitalPTZCameras& digitalPtzCameras_;
  std::vector<SourceId> ids_;
  std::set<SourceId> madeHere_;
};

}  // namespace hx
