#pragma once

#include <optional>

#include "core/geometry.h"
#include "core/source_id.h"
#include "platform/ui/window.h"

namespace hx {

class CameraViews;
class DigitalPTZCameras;
struct Picture;
class SourceSelection;
class Tiles;

/// Draws into a window. Pictures go straight into the memory that the display reads, without any allocation.
class Painter {
 public:
  /// All five must outlive this object.
  Painter(ui::Window& window, const Tiles& tiles, const SourceSelection& selection, const CameraViews& views,
          const DigitalPTZCameras& digitalPtzCameras)
      : window_(window), tiles_(tiles), selection_(selection), views_(views), digitalPtzCameras_(digitalPtzCameras) {}

  /// Without any picture, the window keeps its contents.
  void PaintPictures();
  /// Outlines the box, its right and bottom edges included.
  void PaintSelection(Rect box);

 private:
  // Both return whether the frame is fit to be shown.
  bool DrawCamera(SourceId camera);
  bool DrawTiles();

  /// The id through which the only camera in the window is seen.
  SourceId ViewOf(SourceId camera) const;
  /// Not valid when there is no memory for it.
  Picture BeginFrame();

  ui::Window& window_;
  const Tiles& tiles_;
  const SourceSelection& selection_;
  const CameraViews& views_;
  const DigitalPTZCameras& digitalPtzCameras_;
};

}  // namespace hx
