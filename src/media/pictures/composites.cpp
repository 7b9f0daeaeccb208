#include "media/pictures/composites.h"

#include <algorithm>
#include <cstring>

#include "core/rights.h"
#include "media/decoders.h"
#include "media/pictures/tile_layout.h"

namespace hx {

int32_t Composites::GetDibMultiEx(CameraList cameras, DibTarget target, Size size, bool incremental) {
  if (const int32_t refusal = Begin(cameras, target, size)) return refusal;
  const std::pair key{reinterpret_cast<uintptr_t>(target.buffer.data), target.buffer.size};
  if (multiPictureCache_.size() >= kMaxCachedBuffers && !multiPictureCache_.contains(key)) multiPictureCache_.clear();
  Content& content = multiPictureCache_[key];
  if (!incremental) content = {};
  return Draw(cameras, target, content);
}

bool Composites::SaveDibMultiEx(CameraList cameras, const char* path, Size size) const {
  return rights_.Allows(HXAPI_PRIVILEGE_SAVE_IMAGE) && SaveBmp(path, [&](DibTarget target) {
           Content content;
           const int32_t refusal = Begin(cameras, target, size);
           return refusal != 0 ? refusal : Draw(cameras, target, content);
         });
}

int32_t Composites::Begin(CameraList cameras, DibTarget target, Size size) const {
  const auto hasPicture = [&](SourceId id) { return views_.FindWithPicture(id).has_value(); };
  return std::any_of(cameras.begin(), cameras.end(), hasPicture) ? target.Begin(size) : HXAPI_PICTURE_NONE;
}

int32_t Composites::Draw(CameraList cameras, DibTarget target, Content& content) const {
  const Picture pixels = target.pixels();
  if (!pixels.IsValid()) return HXAPI_PICTURE_BAD_SIZE;

  Arrangement arrangement{pixels.size, cameras.size(), {}, decoders_.epoch()};
  std::copy_if(cameras.begin(), cameras.end(), std::back_inserter(arrangement.tiles),
               [&](SourceId id) { return views_.Find(id).has_value(); });
  if (content.arrangement != arrangement) {
    std::memset(target.buffer.data, 0, target.buffer.size);
    content.pictureNumbers.assign(arrangement.tiles.size(), std::nullopt);
    content.arrangement = std::move(arrangement);
  }

  int32_t result = HXAPI_OK;
  for (size_t tile = 0; tile < content.pictureNumbers.size(); ++tile) {
    const std::optional<CameraView> view = views_.FindWithPicture(content.arrangement.tiles[tile]);
    const std::optional<Rect> rect = ComputeTileRect(cameras.size(), tile, pixels.size);
    if (!view || !rect) continue;
    const std::optional<uint32_t> number = decoders_.pictureNumber(view->sourceCamera);
    if (number && number == content.pictureNumbers[tile]) continue;

    const int32_t drawn = view->RenderDecodedFrame(pixels.Part(*rect));
    content.pictureNumbers[tile] = drawn == HXAPI_OK ? number : std::nullopt;
    if (drawn != HXAPI_OK) result = drawn;
  }
  target.Finish();
  return result;
}

std::optional<Rect> Composites::GetMultiTileRect(CameraList cameras, size_t index, Size size) const {
  if (index >= cameras.size()) return std::nullopt;
  const std::optional<CameraView> view = views_.Find(cameras[index]);
  const std::optional<Rect> tile = ComputeTileRect(cameras.size(), index, size);
  if (!view || !tile) return std::nullopt;
  const Rect placed = view->FitPictureRect(tile->size()).destination;
  return Rect{tile->x + placed.x, tile->y + placed.y, placed.width, placed.height};
}

std::optional<Composites::TileHit> Composites::HitTestMultiTile(CameraList cameras, Size size, Point point) const {
  for (size_t index = 0; const std::optional<Rect> rect = GetMultiTileRect(cameras, index, size); ++index) {
    if (point.x >= rect->x && point.x < rect->right() && point.y >= rect->y && point.y < rect->bottom()) {
      return TileHit{index, views_.Find(cameras[index])->sourceCamera};
    }
  }
  return std::nullopt;
}

}  // namespace hx
