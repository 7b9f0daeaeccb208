#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "media/pictures/camera_view.h"
#include "media/pictures/dib.h"

namespace hx {

class Rights;

/// Lays the pictures of several cameras out as the tiles of one bitmap.
class Composites {
 public:
  using CameraList = std::span<const SourceId>;

  /// A camera's tile.
  struct Tile {
    size_t index;  ///< The place of the camera's id in the list.
    CameraView view;
    Rect cell;  ///< Where the tile lies. The picture is fitted into it.

    /// Where the picture lies.
    Rect PictureRect() const;
  };

  struct TileHit {
    size_t index;
    SourceId sourceCamera;
  };

  /// All three must outlive this object.
  Composites(const CameraViews& views, const Decoders& decoders, const Rights& rights)
      : views_(views), decoders_(decoders), rights_(rights) {}

  /// Answers as its export does.
  int32_t GetDibMultiEx(CameraList cameras, DibTarget target, Size size, bool incremental);
  bool SaveDibMultiEx(CameraList cameras, const char* path, Size size) const;

  /// The one numbering of tiles, for bitmaps and the window alike: each id that names a camera takes the next tile of
  /// the layout for the whole list, and an id that names none takes no tile, so that the cameras after it move up.
  /// In tile order. Empty when no layout has that many tiles. Valid until the next event.
  std::vector<Tile> LayOut(CameraList cameras, Size size) const;

  // Both go by LayOut, and name a tile by the place of its id in the list.

  /// Where the picture of `cameras[index]` lies. Nothing when that is no camera, or has no tile.
  std::optional<Rect> GetMultiTileRect(CameraList cameras, size_t index, Size size) const;
  /// The tile whose picture lies under `point`.
  std::optional<TileHit> HitTestMultiTile(CameraList cameras, Size size, Point point) const;

 private:
  /// A host that offers more buffers than this gets some of them drawn in full.
  static constexpr size_t kMaxCachedBuffers = 64;

  /// What decides where the pictures of a composite lie, and which of them are still there.
  struct Arrangement {
    Size size;
    size_t listLength = 0;
    std::vector<SourceId> tiles;
    uint64_t decodersEpoch = 0;

    bool operator==(const Arrangement&) const = default;
  };

  /// What a buffer holds.
  struct Content {
    Arrangement arrangement;
    std::vector<std::optional<uint32_t>> pictureNumbers;  ///< By tile.
  };

  int32_t Begin(CameraList cameras, DibTarget target, Size size) const;
  int32_t Draw(CameraList cameras, DibTarget target, Content& content) const;

  const CameraViews& views_;
  const Decoders& decoders_;
  const Rights& rights_;
  std::map<std::pair<uintptr_t, uint32_t>, Content> multiPictureCache_;  // By a buffer's address and size.
};

}  // namespace hx
