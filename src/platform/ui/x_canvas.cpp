#include "platform/ui/x_canvas.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>

#include <algorithm>
#include <utility>

#include "platform/ui/poller.h"

namespace hx::ui {
namespace {

/// Offsets into a shared segment have 32 bits. This is also more than any screen shows.
constexpr size_t kMaxFrameBytes = size_t{1} << 30;
/// Frames grow in these steps, so that dragging a window's edge seldom allocates.
constexpr size_t kGrowthStep = size_t{1} << 20;

bool CanShareMemory(XDisplay& display) {
  // Only a local socket carries a descriptor.
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(display.descriptor(), reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  if (address.ss_family != AF_UNIX || !display.HasExtension(xcb_shm_id)) return false;
  xcb_connection_t* connection = display.connection();
  const auto version = Own(xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
  return version && std::pair<int, int>(version->major_version, version->minor_version) >= std::pair(1, 2);
}

bool TakesFramePixels(const xcb_setup_t& setup) {
  const std::span formats(xcb_setup_pixmap_formats(&setup), setup.pixmap_formats_len);
  return setup.image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST &&
         std::ranges::any_of(formats, [](const xcb_format_t& format) {
           return format.depth == XCanvas::kDepth && format.bits_per_pixel == 8 * Frame::kBytesPerPixel;
         });
}

xcb_point_t ToX(Point point) {
  const auto clamp = [](int value) { return static_cast<int16_t>(std::clamp(value, INT16_MIN, INT16_MAX)); };
  return {clamp(point.x), clamp(point.y)};
}

}  // namespace

xcb_visualid_t XCanvas::FindVisual(const xcb_setup_t& setup, const xcb_screen_t& screen) {
  if (!TakesFramePixels(setup)) return 0;
  xcb_visualid_t found = 0;
  for (auto depth = xcb_screen_allowed_depths_iterator(&screen); depth.rem; xcb_depth_next(&depth)) {
    if (depth.data->depth != kDepth) continue;
    for (const xcb_visualtype_t& visual : std::span(xcb_depth_visuals(depth.data), depth.data->visuals_len)) {
      const bool fits =
          visual._class == XCB_VISUAL_CLASS_TRUE_COLOR && visual.red_mask == 0xFF0000 && visual.blue_mask == 0xFF;
      if (fits && (found == 0 || visual.visual_id == screen.root_visual)) found = visual.visual_id;
    }
  }
  return found;
}

XCanvas::XCanvas(XDisplay& display, WindowId window)
    : display_(display), window_(window), context_(xcb_generate_id(display.connection())) {
  xcb_create_gc(display_.connection(), context_, window_, 0, nullptr);
}

XCanvas::~XCanvas() {
  Free();
  xcb_free_gc(display_.connection(), context_);
}

Frame XCanvas::BeginFrame(Size size) {
  frame_ = {};
  const size_t needed = Frame{.size = size}.pitch() * static_cast<size_t>(size.height);
  if (needed > kMaxFrameBytes) return {};
  if (2 * needed > memory_.size() && !Allocate(2 * (needed / kGrowthStep + 1) * kGrowthStep)) return {};
  frame_ = {memory_.subspan(inSecondHalf_ ? memory_.size() / 2 : 0, needed), size};
  return frame_;
}

void XCanvas::ShowFrame() {
  if (frame_.bytes.empty()) return;
  if (segment_ == 0) return SendFrame();
  const auto width = static_cast<uint16_t>(frame_.size.width);
  const auto height = static_cast<uint16_t>(frame_.size.height);
  const auto offset = static_cast<uint32_t>(frame_.bytes.data() - memory_.data());
  xcb_shm_put_image(display_.connection(), window_, context_, width, height, 0, 0, width, height, 0, 0, kDepth,
                    XCB_IMAGE_FORMAT_Z_PIXMAP, false, segment_, offset);
  inSecondHalf_ = offset == 0;
}

void XCanvas::SendFrame() {
  // In bands, because a request that is too long breaks the connection.
  constexpr size_t kRequestOverhead = sizeof(xcb_put_image_request_t) + sizeof(uint32_t);
  xcb_connection_t* connection = display_.connection();
  const size_t longest = size_t{xcb_get_maximum_request_length(connection)} * sizeof(uint32_t);
  const size_t pitch = frame_.pitch();
  if (longest < kRequestOverhead + pitch) return;
  const size_t bandBytes = (longest - kRequestOverhead) / pitch * pitch;
  for (size_t at = 0; at < frame_.bytes.size(); at += bandBytes) {
    const size_t bytes = std::min(bandBytes, frame_.bytes.size() - at);
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, context_, static_cast<uint16_t>(frame_.size.width),
                  static_cast<uint16_t>(bytes / pitch), 0, static_cast<int16_t>(at / pitch), 0, kDepth,
                  static_cast<uint32_t>(bytes), &frame_.bytes[at]);
  }
}

void XCanvas::DrawPolyline(std::span<const Point> points, Colour colour) {
  xcb_change_gc(display_.connection(), context_, XCB_GC_FOREGROUND, &colour);
  for (size_t i = 1; i < points.size(); ++i) {
    const xcb_point_t ends[] = {ToX(points[i - 1]), ToX(points[i])};
    xcb_poly_line(display_.connection(), XCB_COORD_MODE_ORIGIN, window_, context_, std::size(ends), ends);
  }
}

bool XCanvas::Allocate(size_t size) {
  Free();
  const Descriptor file(CanShareMemory(display_) ? memfd_create("hxAPI frames", MFD_CLOEXEC) : -1);
  const bool shared = file.get() >= 0 && ftruncate(file.get(), static_cast<off_t>(size)) == 0;
  void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, shared ? MAP_SHARED : MAP_PRIVATE | MAP_ANONYMOUS,
                       shared ? file.get() : -1, 0);
  if (mapping == MAP_FAILED) return false;
  memory_ = {static_cast<uint8_t*>(mapping), size};

  // XCB closes the descriptor that it sends.
  const int sent = shared ? fcntl(file.get(), F_DUPFD_CLOEXEC, 0) : -1;
  if (sent >= 0) {
    const uint32_t segment = xcb_generate_id(display_.connection());
    if (display_.Succeeded(xcb_shm_attach_fd_checked(display_.connection(), segment, sent, true))) segment_ = segment;
  }
  return true;
}

void XCanvas::Free() {
  if (segment_ != 0) xcb_shm_detach(display_.connection(), std::exchange(segment_, 0));
  if (!memory_.empty()) munmap(memory_.data(), memory_.size());
  memory_ = {};
}

}  // namespace hx::ui
