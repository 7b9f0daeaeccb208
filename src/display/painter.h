#pragma once

#include <optional>

#include "core/geometry.h"
#include "core/source_id.h"
#include "platform/ui/window.h"

namespace hx {

class CameraViews;
class Composites;
class DigitalPTZCameras;
struct Picture;
class Tiles;

/// Draws into a window. Pictures go straight into the memory that the display reads, with no copy between.
class Painter {
 public:
  /// All five must outlive this object.
  Painter(ui::Window& window, const Tiles& tiles, const Composites& composites, const CameraViews& views,
          const DigitalPTZCameras& digitalPtzCameras)
      : window_(window), tiles_(tiles), composites_(composites), views_(views), digitalPtzCameras_(digitalPtzCameras) {}

  /// One tile fills the window; more are laid out as in a bitmap. Without any picture, the window keeps its contents.
  void PaintPictures();
  /// Outlines the box, its right and bottom edges included.
  void PaintSelection(Rect box);

 private:
  // Both return whether the frame is fit to be shown.
  bool DrawCamera(SourceId id);
  bool DrawTiles();

  /// The id through which the only camera in the window is seen.
  SourceId ViewOf(SourceId camera) const;
  /// Not valid when there is no memory for it.
  Picture BeginFrame();

  ui::Window& window_;
  const Tiles& tiles_;
  const Composites& composites_;
  const CameraViews& views_;
  const DigitalPTZCameras& digitalPtzCameras_;
};

}  // namespace hx
