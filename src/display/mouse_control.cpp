/*
 * Translates mouse messages into pans, zooms and selections on the tile under the pointer. HitTest
 * finds the tile, its digital view and the edge zone, and the handlers act on that. A press in a
 * zone moves the view and starts a timer that repeats the move until the release. A press with
 * Control starts a selection instead, which moves stretch and the release turns into a new source
 * rectangle. The wheel makes a plain tile digital when zooming in, and plain again once it cannot
 * zoom out further.
 */
#include "display/mouse_control.h"

#include <hxapi/ptz.h>

#include <algorithm>
#include <cstdlib>

#include "control/ptz/digital_ptz_cameras.h"
#include "display/tiles.h"
#include "media/pictures/composites.h"

namespace hx {
namespace {

constexpr uint32_t kRepeatMs = 250;
/// The edge zones begin this many pixels from a picture's middle.
constexpr int32_t kZoneDistance = 50;

Size SizeOf(const ui::Window& window) { return {window.size().width, window.size().height}; }

/// -1, 0 or +1, as `position` lies in the zone at the start of a side, between the zones or in that at its end.
int32_t ZoneOf(int32_t position, int32_t start, int32_t length) {
  // For a picture from 100 with length 400 the middle is 300: position 250 gives -1, 251 to 349
  // give 0, and 350 gives +1. Inside a picture less than 100 pixels long there is no zone.
  const int32_t offset = position - start - length / 2;
  return offset <= -kZoneDistance ? -1 : offset >= kZoneDistance ? 1 : 0;
}

// The far edges are included, so that a drag can span the full width and height. The rectangle's
// size must not be negative, as std::clamp needs ordered bounds.
ui::Point Clamp(ui::Point point, Rect rect) {
  return {std::clamp(point.x, rect.x, rect.x + rect.width), std::clamp(point.y, rect.y, rect.y + rect.height)};
}

// The corners may come in any order: (80, 60) and (20, 90) give x 20, y 60, width 60 and height
// 30.
Rect Spanning(ui::Point a, ui::Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

/// The part of `source` that lies under `box`, when `source` is drawn at `drawn`, which is not empty and holds the box.
Rect SourceUnder(Rect box, Rect drawn, Rect source) {
  const auto scale = [](int32_t start, int32_t length, int32_t to, int32_t from) {
    // The product is formed in 64 bits, as it can exceed 32. A box 160 pixels into a picture drawn
    // 640 wide, from a source 1920 wide at 0, starts at 160 * 1920 / 640 = 480.
    return static_cast<int32_t>(std::clamp<int64_t>(start + int64_t{length} * to / from, INT32_MIN, INT32_MAX));
  };
  return {scale(source.x, box.x - drawn.x, source.width, drawn.width),
          scale(source.y, box.y - drawn.y, source.height, drawn.height), scale(0, box.width, source.width, drawn.width),
          scale(0, box.height, source.height, drawn.height)};
}

void Move(DigitalPTZCamera& view, PanTilt direction) {
  if (direction.pan != 0) view.Pan(direction.pan);
  if (direction.tilt != 0) view.Tilt(direction.tilt);
}

// One free axis is enough: at the top of the picture, up and left still pans left. No direction at
// all gives false.
bool CanMoveAtAll(DigitalPTZCamera& view, PanTilt direction) {
  return (direction.pan != 0 && view.CanMove(direction.pan, 0, 0) == HXAPI_OK) ||
         (direction.tilt != 0 && view.CanMove(0, direction.tilt, 0) == HXAPI_OK);
}

}  // namespace

void MouseControl::OnMouseMove(const ui::Message& message) {
  // Comes before the selection may be dropped below, so that a box that has ended is also painted
  // over.
  if (selection_) window_.Invalidate();
  if (selection_ && message.holds(HXPLAT_MK_CONTROL | HXPLAT_MK_LBUTTON)) {
    if (const std::optional<Rect> drawn = PictureRect(selection_->tile))
      selection_->to = Clamp(message.point(), *drawn);
    cursor_ = cursors_.For({});
  } else {
    selection_.reset();
    cursor_ = CursorFor(message);
    window_.SendToParent(message);
  }
  // cursor_ is kept because the press, release and wheel handlers set it again without working it
  // out anew.
  window_.SetCursor(cursor_);
}

void MouseControl::OnLButtonDown(const ui::Message& message) {
  window_.SetCursor(cursor_);
  const std::optional<Hit> hit = HitTest(message.point());
  if (hit && message.holds(HXPLAT_MK_CONTROL)) {
    // The press ends here, so the parent does not see it; nor does it see the release that
    // completes the selection.
    selection_ = {hit->tile, message.point(), message.point()};
    return;
  }
  // HitTest sets a direction only together with a view, so `view` is not null inside.
  if (hit && hit->direction != PanTilt{}) {
    Move(*hit->view, hit->direction);
    // The id is kept rather than the index or the pointer, as tiles and views can change between
    // two ticks.
    repeatCamera_ = tiles_.ids()[hit->tile];
    repeatDirection_ = hit->direction;
    window_.SetTimer(kRepeatTimer, kRepeatMs);
    window_.Invalidate();
  }
  window_.SendToParent(message);
  window_.SetCapture(true);
}

void MouseControl::OnLButtonUp(const ui::Message& message) {
  window_.SetCapture(false);
  window_.SetCursor(cursor_);
  window_.KillTimer(kRepeatTimer);
  const std::span<const SourceId> ids = tiles_.ids();
  // The tile list may have become shorter since the drag began, so the index is checked before
  // use.
  if (selection_ && selection_->tile < ids.size() && views_.Find(ids[selection_->tile])) {
    ZoomIntoSelection();
    selection_.reset();
    window_.Invalidate();
  } else {
    window_.SendToParent(message);
  }
}

void MouseControl::OnMouseWheel(const ui::Message& message) {
  window_.SetCursor(cursor_);
  const int32_t direction = message.wheelDelta() > 0 ? HXAPI_PTZ_IN : HXAPI_PTZ_OUT;
  // Wheel messages carry screen coordinates, unlike the other mouse messages, which are used as
  // they come.
  const std::optional<Hit> hit = HitTest(window_.ScreenToClient(message.point()));
  // Zooming out of a plain tile stops here, before MakeDigital could create a digital camera for
  // it.
  if (!hit || (!hit->view && direction == HXAPI_PTZ_OUT)) return;

  if (const std::optional<SourceId> id = tiles_.MakeDigital(hit->tile)) {
    DigitalPTZCamera& view = *digitalPtzCameras_.Find(*id);
    // A new crop knows only the size in the configuration. Placing it gives it that of the picture.
    PictureRect(hit->tile);
    view.Zoom(direction);
    if (direction == HXAPI_PTZ_OUT && view.CanMove(0, 0, direction) != HXAPI_OK) tiles_.MakePlain(hit->tile);
    window_.Invalidate();
  }
  window_.SendToParent(message);
}

void MouseControl::OnRepeatTimer() {
  DigitalPTZCamera* view = digitalPtzCameras_.Find(repeatCamera_);
  // The timer ends itself once the camera is gone or no longer shown, even if the button is still
  // held.
  if (!view || !tiles_.Contains(repeatCamera_)) return window_.KillTimer(kRepeatTimer);
  Move(*view, repeatDirection_);
  window_.Invalidate();
}

std::optional<Rect> MouseControl::selectionBox() const {
  return selection_ ? std::optional(Spanning(selection_->from, selection_->to)) : std::nullopt;
}

std::optional<MouseControl::Hit> MouseControl::HitTest(ui::Point point) const {
  const auto found = composites_.HitTestMultiTile(tiles_.ids(), SizeOf(window_), {point.x, point.y});
  if (!found) return std::nullopt;
  Hit hit{found->index, digitalPtzCameras_.Find(tiles_.ids()[found->index]), {}};
  if (const std::optional<Rect> drawn = PictureRect(hit.tile); drawn && hit.view) {
    // Window y grows downwards while tilt +1 is up, hence the minus: 60 pixels above the middle is
    // zone -1 and tilt +1.
    hit.direction = {ZoneOf(point.x, drawn->x, drawn->width), -ZoneOf(point.y, drawn->y, drawn->height)};
  }
  return hit;
}

std::optional<Rect> MouseControl::PictureRect(size_t tile) const {
  return composites_.GetMultiTileRect(tiles_.ids(), tile, SizeOf(window_));
}

ui::Cursor MouseControl::CursorFor(const ui::Message& message) {
  const std::optional<Hit> hit = HitTest(message.point());
  // An arrow appears only where a press would move something. A zone whose view is at its limit
  // falls through to the next line.
  if (hit && hit->view && CanMoveAtAll(*hit->view, hit->direction)) return cursors_.For(hit->direction);
  return hit && message.holds(HXPLAT_MK_CONTROL) ? cursors_.For({}) : ui::Cursor::kNone;
}

void MouseControl::ZoomIntoSelection() {
  const std::optional<SourceId> id = tiles_.MakeDigital(selection_->tile);
  // Has to follow MakeDigital, since placing the tile also gives a new crop the picture's size, on
  // which the source rectangle read below depends.
  const std::optional<Rect> drawn = PictureRect(selection_->tile);
  Rect source;
  // An empty `drawn` would make SourceUnder divide by zero.
  if (!id || !drawn || drawn->size().empty() || views_.GetDigitalPTZSourceRect(*id, source) != HXAPI_OK) return;
  // The picture may have changed its place since the drag began.
  const Rect box = Spanning(Clamp(selection_->from, *drawn), Clamp(selection_->to, *drawn));
  Rect chosen = SourceUnder(box, *drawn, source);
  // A click with Control but without a drag ends here, as its box has no size.
  if (chosen.size().empty()) return;
  // A crop is painted across the letterbox bars, so the box is fitted to what will be painted.
  if (NormalDigitalPTZ* crop = digitalPtzCameras_.Find(*id)->GetCrop()) chosen = crop->CropShowing(chosen);
  views_.SetDigitalPTZSourceRect(*id, chosen);
}

}  // namespace hx
