/*
 * Keeps the list of ids on the tiles in step with the set of views made here. MakeDigital puts a
 * view in both; Replace, Remove and MakePlain take it out of both and delete it. ToSourceCameras
 * turns ids into what the server is asked for and changes neither.
 */
#include "display/tiles.h"

#include <hxapi/ptz.h>

#include <algorithm>
#include <utility>

#include "control/ptz/digital_ptz_cameras.h"
#include "model/sources/sources.h"

namespace hx {

bool Tiles::Contains(SourceId id) const { return std::ranges::find(ids_, id) != ids_.end(); }

bool Tiles::ShowsCamera(SourceId camera) const {
  return std::ranges::any_of(ids_, [&](SourceId id) { return cameras_.Resolve(id) == camera; });
}

void Tiles::Replace(std::span<const SourceId> ids) {
  ids_.assign(ids.begin(), ids.end());
  for (const SourceId id : std::exchange(madeHere_, {})) digitalPtzCameras_.DeleteDigitalPTZCamera(id);
}

void Tiles::Remove(SourceId id) {
  // With camera 5 shown through view 900 made here, Remove(5) finds the tile that holds 900.
  const auto tile = std::ranges::find_if(ids_, [&](SourceId shown) {
    return shown == id || (madeHere_.contains(shown) && cameras_.Resolve(shown) == id);
  });
  if (tile == ids_.end()) return;
  // A view that was not made here only leaves the list.
  if (madeHere_.erase(*tile) != 0) digitalPtzCameras_.DeleteDigitalPTZCamera(*tile);
  ids_.erase(tile);
}

// The list is left as it is, so Replace must follow.
void Tiles::DeleteDigitalPTZCameras() {
  for (const SourceId id : ids_) digitalPtzCameras_.DeleteDigitalPTZCamera(id);
}

std::optional<SourceId> Tiles::MakeDigital(size_t index) {
  SourceId& id = ids_.at(index);
  if (cameras_.IsAlias(id)) return id;
  const bool dewarps = (digitalPtzCameras_.GetDigitalPTZTypes(id) & HXAPI_DIGITAL_PTZ_DEWARP_1) != 0;
  const SourceId view =
      digitalPtzCameras_.CreateDigitalPTZCamera(id, dewarps ? HXAPI_DIGITAL_PTZ_DEWARP_1 : HXAPI_DIGITAL_PTZ_CROP);
  // On failure the tile keeps its plain camera.
  if (view.value == 0) return std::nullopt;
  madeHere_.insert(view);
  return id = view;
}

void Tiles::MakePlain(size_t index) {
  const SourceId view = std::exchange(ids_.at(index), cameras_.Resolve(ids_.at(index)));
  digitalPtzCameras_.DeleteDigitalPTZCamera(view);
  madeHere_.erase(view);
}

std::vector<SourceId> Tiles::ToSourceCameras(std::span<const SourceId> ids) const {
  std::vector<SourceId> sources;
  for (const SourceId id : ids) {
    const bool isUnknownCamera = sources_.GetPluginKind(id) == SourceKind::kVideo && !cameras_.FindCamera(id);
    if (!isUnknownCamera) sources.push_back(cameras_.Resolve(id));
  }
  return sources;
}

}  // namespace hx
