#pragma once

#include <optional>

#include "core/geometry.h"
#include "core/source_id.h"
#include "display/direction_cursors.h"

namespace hx {

class CameraViews;
class Composites;
class DigitalPTZCamera;
class DigitalPTZCameras;
class Tiles;

/// Turns the mouse into digital PTZ, tile by tile. Each handler passes its message on to the parent unless it has used
/// it up, and the host may do anything there.
class MouseControl {
 public:
  /// The window's timer that repeats a move while the button is held.
  static constexpr uintptr_t kRepeatTimer = 1025;

  /// All five must outlive this object.
  MouseControl(ui::Window& window, Tiles& tiles, const Composites& composites, const CameraViews& views,
               DigitalPTZCameras& digitalPtzCameras)
      : window_(window), tiles_(tiles), composites_(composites), views_(views), digitalPtzCameras_(digitalPtzCameras) {}

  void OnMouseMove(const ui::Message& message);
  void OnLButtonDown(const ui::Message& message);
  void OnLButtonUp(const ui::Message& message);
  void OnMouseWheel(const ui::Message& message);
  void OnRepeatTimer();

  /// The box that is being drawn.
  std::optional<Rect> selectionBox() const;

 private:
  struct Hit {
    size_t tile;
    DigitalPTZCamera* view;  ///< Null for a plain camera.
    PanTilt direction;       ///< The edge zone. A plain camera has none.
  };

  struct Selection {
    size_t tile;
    ui::Point from;
    ui::Point to;
  };

  std::optional<Hit> HitTest(ui::Point point) const;
  /// Where the tile's picture lies.
  std::optional<Rect> PictureRect(size_t tile) const;
  ui::Cursor CursorFor(const ui::Message& message);
  void ZoomIntoSelection();

  ui::Window& window_;
  Tiles& tiles_;
  const Composites& composites_;
  const CameraViews& views_;
  DigitalPTZCameras& digitalPtzCameras_;

  DirectionCursors cursors_{window_};
  ui::Cursor cursor_ = ui::Cursor::kNone;
  std::optional<Selection> selection_;
  SourceId repeatCamera_;
  PanTilt repeatDirection_;
};

}  // namespace hx
