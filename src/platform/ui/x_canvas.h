#pragma once

#include "platform/ui/drawing.h"
#include "platform/ui/x_display.h"

namespace hx::ui {

/// Draws into one window. Frames lie in memory that the server shares, where it can; else they go over the connection.
///
/// Nothing waits for the server to read a shared frame: each wait would cost a round trip and an allocation. Two frames
/// take turns instead, so only a server that is two frames behind reads one that is being drawn, and the next paint
/// puts that right.
class XCanvas {
 public:
  static constexpr uint8_t kDepth = 24;

  /// A visual of kDepth whose pixels are those of a Frame, or 0.
  static xcb_visualid_t FindVisual(const xcb_setup_t& setup, const xcb_screen_t& screen);

  XCanvas(XDisplay& display, WindowId window);
  XCanvas(const XCanvas&) = delete;
  XCanvas& operator=(const XCanvas&) = delete;
  ~XCanvas();

  Frame BeginFrame(Size size);
  void ShowFrame();
  void DrawPolyline(std::span<const Point> points, Colour colour);

 private:
  bool Allocate(size_t size);
  void Free();
  void SendFrame();

  XDisplay& display_;
  WindowId window_;
  xcb_gcontext_t context_;
  std::span<uint8_t> memory_;  ///< A mapping of our own, with room for two frames.
  uint32_t segment_ = 0;       ///< The server's name for it, if shared.
  bool inSecondHalf_ = false;
  Frame frame_;
};

}  // namespace hx::ui
