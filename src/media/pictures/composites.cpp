/*
 * Draws several cameras into one bitmap and tells which tile lies where. LayOut serves the drawing
 * as well as the two lookups, so they agree on the tiles. Begin must prepare the target before
 * Draw fills it. The cache remembers what each buffer holds, so that an incremental call can skip
 * tiles whose picture number has not changed.
 */
#include "media/pictures/composites.h"

#include <algorithm>
#include <cstring>

#include "core/rights.h"
#include "media/decoders.h"
#include "media/pictures/tile_layout.h"

namespace hx {

int32_t Composites::GetDibMultiEx(CameraList cameras, DibTarget target, Size size, bool incremental) {
  if (const int32_t refusal = Begin(cameras, target, size)) return refusal;
  // An incremental call trusts that the host left this buffer as the last call filled it.
  const std::pair key{reinterpret_cast<uintptr_t>(target.buffer.data), target.buffer.size};
  if (multiPictureCache_.size() >= kMaxCachedBuffers && !multiPictureCache_.contains(key)) multiPictureCache_.clear();
  Content& content = multiPictureCache_[key];
  // An emptied record has list length 0, which no list that passed Begin has, so Draw blackens the
  // buffer and starts over.
  if (!incremental) content = {};
  return Draw(cameras, target, content);
}

bool Composites::SaveDibMultiEx(CameraList cameras, const char* path, Size size) const {
  return MaySaveImages(rights_, path) && SaveBmp(path, [&](DibTarget target) {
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

  const std::vector<Tile> tiles = LayOut(cameras, pixels.size);
  // A difference in any of these repaints everything. The list's length counts too, since ids that
  // name no camera still shape the layout.
  Arrangement arrangement{pixels.size, cameras.size(), {}, decoders_.epoch()};
  for (const Tile& tile : tiles) arrangement.tiles.push_back(cameras[tile.index]);
  if (content.arrangement != arrangement) {
    std::memset(target.buffer.data, 0, target.buffer.size);
    // The pictures are gone from the buffer, so their numbers must go too, or the loop would skip
    // tiles that are now black.
    content.pictureNumbers.assign(arrangement.tiles.size(), std::nullopt);
    content.arrangement = std::move(arrangement);
  }

  int32_t result = HXAPI_OK;
  for (size_t tile = 0; tile < tiles.size(); ++tile) {
    const CameraView& view = tiles[tile].view;
    // A target a pixel or two thin leaves some tiles without a pixel: they show nothing.
    if (!view.decoder.HasPicture() || tiles[tile].cell.size().empty()) continue;
    const std::optional<uint32_t> number = decoders_.pictureNumber(view.sourceCamera);
    if (number && number == content.pictureNumbers[tile]) continue;

    const int32_t drawn = view.RenderDecodedFrame(pixels.Part(tiles[tile].cell));
    // A failed tile forgets its number and is tried again next time. The other tiles are still
    // drawn, and the last failure is returned.
    content.pictureNumbers[tile] = drawn == HXAPI_OK ? number : std::nullopt;
    if (drawn != HXAPI_OK) result = drawn;
  }
  target.Finish();
  return result;
}

std::vector<Composites::Tile> Composites::LayOut(CameraList cameras, Size size) const {
  std::vector<Tile> tiles;
  for (size_t index = 0; index < cameras.size(); ++index) {
    const std::optional<CameraView> view = views_.Find(cameras[index]);
    if (!view) continue;
    // If the second of three ids names no camera, the third gets tile 1 of a layout for three but
    // keeps index 2.
    const std::optional<Rect> cell = ComputeTileRect(cameras.size(), tiles.size(), size);
    if (!cell) return {};
    tiles.push_back({index, *view, *cell});
  }
  return tiles;
}

Rect Composites::Tile::PictureRect() const {
  // The fit is relative to the cell, hence the offsets. It also sets a digital-PTZ crop's output
  // size to the cell's.
  const Rect placed = view.FitPictureRect(cell.size()).destination;
  return {cell.x + placed.x, cell.y + placed.y, placed.width, placed.height};
}

std::optional<Rect> Composites::GetMultiTileRect(CameraList cameras, size_t index, Size size) const {
  for (const Tile& tile : LayOut(cameras, size)) {
    if (tile.index == index) return tile.PictureRect();
  }
  return std::nullopt;
}

std::optional<Composites::TileHit> Composites::HitTestMultiTile(CameraList cameras, Size size, Point point) const {
  for (const Tile& tile : LayOut(cameras, size)) {
    const Rect rect = tile.PictureRect();
    // Right and bottom are exclusive: a picture at x 10 that is 20 wide takes 10 to 29. The black
    // around a picture hits nothing.
    if (point.x >= rect.x && point.x < rect.right() && point.y >= rect.y && point.y < rect.bottom()) {
      return TileHit{tile.index, tile.view.sourceCamera};
    }
  }
  return std::nullopt;
}

}  // namespace hx
