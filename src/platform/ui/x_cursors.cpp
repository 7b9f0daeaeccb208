#include "platform/ui/x_cursors.h"

#include <xcb/render.h>

#include <string_view>

namespace hx::ui {
namespace {

constexpr std::string_view kCursorFont = "cursor";

/// Each SystemCursor's glyph in that font. The glyph after it is its mask.
constexpr std::array<uint16_t, kSystemCursorCount> kGlyphs = {
    68,   // left_ptr
    34,   // crosshair
    24,   // circle
    108,  // sb_h_double_arrow
    116,  // sb_v_double_arrow
    14,   // bottom_right_corner
    12,   // bottom_left_corner
};

constexpr uint8_t kArgbDepth = 32;

xcb_render_pictformat_t FindArgbFormat(XDisplay& display) {
  if (!display.HasExtension(xcb_render_id)) return 0;
  xcb_connection_t* connection = display.connection();
  const auto reply =
      Own(xcb_render_query_pict_formats_reply(connection, xcb_render_query_pict_formats(connection), nullptr));
  if (!reply) return 0;
  for (const auto& format : std::span(xcb_render_query_pict_formats_formats(reply.get()), reply->num_formats)) {
    const xcb_render_directformat_t& direct = format.direct;
    if (format.depth == kArgbDepth && direct.alpha_shift == 24 && direct.alpha_mask == 0xFF && direct.red_shift == 16)
      return format.id;
  }
  return 0;
}

}  // namespace

XCursors::~XCursors() {
  for (const xcb_cursor_t cursor : owned_) xcb_free_cursor(display_.connection(), cursor);
}

Cursor XCursors::Load(SystemCursor shape) {
  const auto index = static_cast<size_t>(shape);
  if (system_[index] != Cursor::kNone) return system_[index];

  constexpr uint16_t kFull = 0xFFFF;
  xcb_connection_t* connection = display_.connection();
  const xcb_cursor_t cursor = owned_.emplace_back(xcb_generate_id(connection));
  const xcb_font_t font = xcb_generate_id(connection);
  xcb_open_font(connection, font, kCursorFont.size(), kCursorFont.data());
  xcb_create_glyph_cursor(connection, cursor, font, font, kGlyphs[index], static_cast<uint16_t>(kGlyphs[index] + 1), 0,
                          0, 0, kFull, kFull, kFull);
  xcb_close_font(connection, font);
  return system_[index] = Cursor{cursor};
}

Cursor XCursors::Load(const CursorImage& image) {
  const xcb_render_pictformat_t format = FindArgbFormat(display_);
  if (format == 0) return Cursor::kNone;

  xcb_connection_t* connection = display_.connection();
  const xcb_cursor_t cursor = owned_.emplace_back(xcb_generate_id(connection));
  const xcb_pixmap_t pixmap = xcb_generate_id(connection);
  const xcb_gcontext_t context = xcb_generate_id(connection);
  const xcb_render_picture_t picture = xcb_generate_id(connection);
  xcb_create_pixmap(connection, kArgbDepth, pixmap, window_, image.width, image.height);
  xcb_create_gc(connection, context, pixmap, 0, nullptr);
  xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, context, image.width, image.height, 0, 0, 0, kArgbDepth,
                static_cast<uint32_t>(std::span(image.pixels).size_bytes()),
                reinterpret_cast<const uint8_t*>(image.pixels.data()));
  xcb_render_create_picture(connection, picture, pixmap, format, 0, nullptr);
  const xcb_void_cookie_t made = xcb_render_create_cursor_checked(connection, cursor, picture, image.hotX, image.hotY);
  xcb_render_free_picture(connection, picture);
  xcb_free_gc(connection, context);
  xcb_free_pixmap(connection, pixmap);
  return display_.Succeeded(made) ? Cursor{cursor} : Cursor::kNone;
}

void XCursors::Apply() {
  if (chosen_ == shown_) return;
  shown_ = chosen_;
  xcb_change_window_attributes(display_.connection(), window_, XCB_CW_CURSOR, &shown_);
}

}  // namespace hx::ui
