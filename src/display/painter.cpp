#include "display/painter.h"

#include <algorithm>
#include <cstring>

#include "control/ptz/digital_ptz_cameras.h"
#include "display/tiles.h"
#include "media/pictures/camera_view.h"
#include "media/pictures/tile_layout.h"
#include "media/source_selection.h"

namespace hx {

void Painter::PaintPictures() {
  const std::vector<SourceId>& requested = selection_.requestedSources();
  if (requested.size() == 1 ? DrawCamera(requested.front()) : DrawTiles()) window_.ShowFrame();
}

void Painter::PaintSelection(Rect box) {
  constexpr ui::Colour kGreen = 0x00FF00;
  const int right = box.x + box.width;
  const int bottom = box.y + box.height;
  const ui::Point corners[] = {{box.x, box.y}, {right, box.y}, {right, bottom}, {box.x, bottom}, {box.x, box.y}};
  window_.DrawPolyline(corners, kGreen);
}

bool Painter::DrawCamera(SourceId camera) {
  const std::optional<CameraView> view = views_.FindWithPicture(ViewOf(camera));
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
  const std::span<const SourceId> ids = tiles_.ids();
  if (std::ranges::none_of(ids, [&](SourceId id) { return views_.FindWithPicture(id).has_value(); })) return false;
  const Picture frame = BeginFrame();
  if (!frame.IsValid()) return false;
  std::memset(frame.planes[0], 0, static_cast<size_t>(frame.pitches[0]) * static_cast<size_t>(frame.size.height));

  // As in a bitmap, what is no camera takes no tile. One that fails is black, and does not hold the others up.
  size_t index = 0;
  for (const SourceId id : ids) {
    const std::optional<CameraView> view = views_.Find(id);
    if (!view) continue;
    const std::optional<Rect> tile = ComputeTileRect(ids.size(), index++, frame.size);
    if (tile && view->decoder.HasPicture()) view->RenderDecodedFrame(frame.Part(*tile));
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
