#include "support/desktop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstring>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/ui/x_reply.h"
#include "support/process.h"
#include "support/video_stream.h"

namespace hx::test {
namespace {

using ui::Own;

void Check(xcb_connection_t* connection, xcb_void_cookie_t request) {
  if (const auto error = Own(xcb_request_check(connection, request))) {
    throw std::runtime_error("X error " + std::to_string(error->error_code));
  }
}

auto GeometryOf(xcb_connection_t* connection, ui::WindowId window) {
  return Own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
}

std::string SizeText(ui::Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

}  // namespace

void Screenshot::Save(const std::string& path) const {
  const TempFolder folder;
  WriteWholeFile(folder / "raw", {reinterpret_cast<const char*>(pixels.data()), 4 * pixels.size()});
  RunFfmpeg(
      {"-y", "-f", "rawvideo", "-pixel_format", "bgr0", "-video_size", SizeText(size), "-i", folder / "raw", path});
}

Desktop::Desktop(const std::vector<std::string>& arguments) {
  // The server picks a free display and writes its number when it is ready. It ends with its last client, so it does
  // not outlive a test that crashes.
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0 || fcntl(ends[1], F_SETFD, 0) != 0) throw std::runtime_error("no pipe");
  std::vector<std::string> command{
      "Xvfb",    "-displayfd", std::to_string(ends[1]),      "-terminate", "-nolisten", "tcp", "-extension", "GLX",
      "-screen", "0",          SizeText(kScreenSize) + "x24"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  server_ = StartProgram(command);
  close(ends[1]);
  std::string name = ":";
  for (char digit = 0; TEMP_FAILURE_RETRY(read(ends[0], &digit, 1)) == 1 && digit != '\n';) name += digit;
  close(ends[0]);

  display_.emplace("DISPLAY", name.c_str());
  connection_ = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection_)) {
    Stop();
    throw std::runtime_error("Xvfb did not start");
  }
}

void Desktop::Stop() {
  if (server_ == 0) return;
  kill(server_, SIGTERM);
  TEMP_FAILURE_RETRY(waitpid(server_, nullptr, 0));
  server_ = 0;
  xcb_disconnect(connection_);
}

ui::WindowId Desktop::MakeParent(ui::Point origin, ui::Size size) {
  const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  const ui::WindowId window = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen.root, origin.x, origin.y, size.width, size.height,
                    0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &screen.black_pixel);
  Show(window, true);
  return window;
}

void Desktop::Place(ui::WindowId window, ui::Point origin, ui::Size size) {
  const int32_t values[] = {origin.x, origin.y, size.width, size.height};
  const uint16_t fields =
      XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
  Check(connection_, xcb_configure_window_checked(connection_, window, fields, values));
}

void Desktop::Show(ui::WindowId window, bool shown) {
  Check(connection_, (shown ? xcb_map_window_checked : xcb_unmap_window_checked)(connection_, window));
}

void Desktop::Reparent(ui::WindowId window, ui::WindowId parent) {
  Check(connection_, xcb_reparent_window_checked(connection_, window, parent, 0, 0));
}

void Desktop::Destroy(ui::WindowId window) { Check(connection_, xcb_destroy_window_checked(connection_, window)); }

bool Desktop::Exists(ui::WindowId window) { return GeometryOf(connection_, window) != nullptr; }

void Desktop::Xdotool(const std::string& words) {
  std::istringstream command("xdotool " + words);
  RunProgram({std::istream_iterator<std::string>(command), {}});
}

void Desktop::XdotoolAt(ui::WindowId window, ui::Point point, const std::string& words) {
  Xdotool("mousemove --window " + std::to_string(window) + " -- " + std::to_string(point.x) + " " +
          std::to_string(point.y) + " " + words);
}

Screenshot Desktop::Capture(ui::WindowId window) {
  const auto geometry = GeometryOf(connection_, window);
  if (!geometry) throw std::runtime_error("no such window");
  const auto request =
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, 0xFFFFFF);
  const auto image = Own(xcb_get_image_reply(connection_, request, nullptr));
  if (!image) throw std::runtime_error("the window is not wholly on the screen");
  Screenshot shot{{geometry->width, geometry->height}, std::vector<uint32_t>(image->length)};
  std::memcpy(shot.pixels.data(), xcb_get_image_data(image.get()), 4 * shot.pixels.size());
  return shot;
}

Screenshot Desktop::CaptureCursor() {
  // The extension answers only a client that has named its version.
  Own(xcb_xfixes_query_version_reply(connection_, xcb_xfixes_query_version(connection_, 4, 0), nullptr));
  const auto image =
      Own(xcb_xfixes_get_cursor_image_reply(connection_, xcb_xfixes_get_cursor_image(connection_), nullptr));
  if (!image) return {};
  const uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(image.get());
  return {{image->width, image->height}, {pixels, pixels + image->width * image->height}};
}

ParentLog::ParentLog(ui::WindowId parent) : parent_(parent) {
  const HXPLAT_ParentProc record = [](HXPLAT_Window, uint32_t id, uintptr_t wParam, intptr_t lParam, void* user) {
    ParentLog& log = *static_cast<ParentLog*>(user);
    const ui::Message message{id, wParam, lParam};
    log.messages.push_back(message);
    if (log.onMessage) log.onMessage(message);
  };
  HXPLAT_SetParentProc(parent, record, this);
}

ParentLog::~ParentLog() { HXPLAT_SetParentProc(parent_, nullptr, nullptr); }

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline || HXPLAT_PumpMessages(5) < 0) return false;
  }
  return true;
}

}  // namespace hx::test
