#include "display/painter.h"

#include <algorithm>
#include <cstring>

#include "control/ptz/digital_ptz_cameras.h"
#include "display/tiles.h"
#include "media/pictures/composites.h"

namespace hx {

void Painter::PaintPictures() {
  // The tile list decides, as it does for the mouse: a list of one fills the window.
  const std::span<const SourceId> ids = tiles_.ids();
  if (ids.size() == 1 ? DrawCamera(ids.front()) : DrawTiles()) window_.ShowFrame();
}

void Painter::PaintSelection(Rect box) {
  constexpr ui::Colour kGreen = 0x00FF00;
  const int right = box.x + box.width;
  const int bottom = box.y + box.height;
  const ui::Point corners[] = {{box.x, box.y}, {right, box.y}, {right, bottom}, {box.x, bottom}, {box.x, box.y}};
  window_.DrawPolyline(corners, kGreen);
}

bool Painter::DrawCamera(SourceId id) {
  const std::optional<CameraView> shown = views_.Find(id);
  if (!shown) return false;
  const std::optional<CameraView> view = views_.FindWithPicture(ViewOf(shown->sourceCamera));
  return view && view->RenderDecodedFrame(BeginFrame()) == 0;
}

SourceId Painter::ViewOf(SourceId camera) const {
  for (const SourceId id : tiles_.ids()) {
    if (digitalPtzCameras_.GetDigitalPTZSourceCamera(id) == camera) return id;
  }
  // A host can zoom the window by making a digital-PTZ camera of what it streams already.
  return digitalPtzCameras_.FirstOf(camera).value_or(camera);
}

bool Painter::DrawTiles() {
  const Picture frame = BeginFrame();
  if (!frame.IsValid()) return false;
  const std::vector<Composites::Tile> tiles = composites_.LayOut(tiles_.ids(), frame.size);
  if (std::ranges::none_of(tiles, [](const Composites::Tile& tile) { return tile.view.decoder.HasPicture(); })) {
    return false;
  }
  std::memset(frame.planes[0], 0, static_cast<size_t>(frame.pitches[0]) * static_cast<size_t>(frame.size.height));
  // One that fails is black, and does not hold the others up.
  for (const Composites::Tile& tile : tiles) {
    if (tile.view.decoder.HasPicture()) tile.view.RenderDecodedFrame(frame.Part(tile.cell));
  }
  return true;
}

Picture Painter::BeginFrame() {
  const ui::Frame frame = window_.BeginFrame();
  if (frame.bytes.empty()) return {};
  return Picture::InBuffer(PixelFormat::kBgra, {frame.size.width, frame.size.height}, frame.bytes.data(),
                           static_cast<int32_t>(frame.pitch()));
}

}  // namespace hx
