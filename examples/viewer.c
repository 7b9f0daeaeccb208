/* Shows a server's cameras in a window. The wheel zooms, the left button pans a zoomed camera, dragging with Ctrl zooms
 * into a box, and Escape quits.
 *
 *   HXAPI_PASSWORD=... viewer HOST PORT USER
 */
#include <hxapi/hxapi.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>

/* Opens a window on the X display, lets the library draw the cameras in a child window, and runs
   one loop until Escape, a closed window or a lost connection. Run feeds two sources: X events,
   which resize the child through FitVideo, and library messages, which reach OnMessage. OnMessage
   answers by changing the Viewer, and the loop reads its quit and handle fields at the start of
   each turn. */
enum { kMaxCameras = 16, kWidth = 960, kHeight = 540, kNotification = HXPLAT_WM_USER + 1 };

typedef struct Viewer {
  xcb_connection_t* x;
  xcb_window_t frame;  /* Ours. */
  HXPLAT_Window video; /* The library's, inside it. */
  HXAPI_Handle handle; /* NULL once it has gone with its window. */
  int quit;
  char title[64];
} Viewer;

static void ShowTime(Viewer* viewer, const HXAPI_LocalTime* time) {
  char title[sizeof viewer->title];
  snprintf(title, sizeof title, "hxAPI viewer  %02d:%02d:%02d", time->hour, time->minute, time->second);
  /* Paints can come many times a second, but the title changes only with the second, so equal
     titles cost no request to the display. */
  if (strcmp(title, viewer->title) == 0) return;
  strcpy(viewer->title, title);
  xcb_change_property(viewer->x, XCB_PROP_MODE_REPLACE, viewer->frame, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      (uint32_t)strlen(title), title);
}

static void OnMessage(HXPLAT_Window parent, uint32_t message, uintptr_t wParam, intptr_t lParam, void* user) {
  (void)parent;
  Viewer* viewer = user;
  /* lParam is a pointer to a time only for this notification, so both tests must hold before it is
     used as one. */
  if (message == kNotification && wParam == HXAPI_WINDOW_PAINTED) ShowTime(viewer, (const HXAPI_LocalTime*)lParam);
  if (message == HXPLAT_WM_KEYDOWN && wParam == HXPLAT_VK_ESCAPE) viewer->quit = 1;
  if (message == HXPLAT_WM_DESTROY) viewer->handle = NULL;
}

static void FitVideo(const Viewer* viewer, uint32_t width, uint32_t height) {
  /* The display takes the values in the order of the mask bits, so width must stand before height. */
  const uint32_t size[] = {width, height};
  xcb_configure_window(viewer->x, viewer->video, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
}

static int OpenWindow(Viewer* viewer) {
  /* xcb_connect reports failure through the connection's error state and not by returning NULL, so
     this is where a missing display shows. */
  if (xcb_connection_has_error(viewer->x)) return 0;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(viewer->x)).data;
  /* Without this mask no configure events would reach Run, and the video would keep its first size
     when the frame is resized. */
  const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  viewer->frame = xcb_generate_id(viewer->x);
  xcb_create_window(viewer->x, XCB_COPY_FROM_PARENT, viewer->frame, screen->root, 0, 0, kWidth, kHeight, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  /* The check waits for the server, which must know the parent before the library names it. */
  free(xcb_request_check(viewer->x, xcb_map_window_checked(viewer->x, viewer->frame)));

  /* Registered before the video window exists, so that messages sent during its creation already
     find OnMessage. */
  HXPLAT_SetParentProc(viewer->frame, OnMessage, viewer);
  viewer->video = HXAPI_CreateWindow(viewer->handle, viewer->frame, kNotification);
  if (viewer->video) FitVideo(viewer, kWidth, kHeight);
  return viewer->video != 0;
}

static int StreamAll(HXAPI_Handle handle) {
  uint32_t cameras[kMaxCameras];
  int32_t count = 0;
  /* count is both the next index and the number stored. A server with 20 cameras gives 16. */
  for (; count < HXAPI_NumCameras(handle) && count < kMaxCameras; ++count) {
    cameras[count] = HXAPI_GetCameraId(handle, (uint32_t)count);
  }
  return HXAPI_StreamMultiCamera(handle, cameras, count) == HXAPI_OK;
}

/* One loop serves both our connection to the display and the library. */
static const char* Run(Viewer* viewer) {
  if (!OpenWindow(viewer)) return "could not open a window";
  if (!StreamAll(viewer->handle)) return "could not stream";
  struct pollfd sources[] = {{xcb_get_file_descriptor(viewer->x), POLLIN, 0}, {HXPLAT_GetMessageFd(), POLLIN, 0}};
  while (viewer->handle && !viewer->quit && !xcb_connection_has_error(viewer->x)) {
    if (HXAPI_GetSocket(viewer->handle) < 0) return "lost the server";
    /* Takes every event that is already there. XCB may have read several into its own queue, and
       poll() does not see those, so leaving one behind could delay it until new data arrives. */
    for (xcb_generic_event_t* event; (event = xcb_poll_for_event(viewer->x)); free(event)) {
      const xcb_configure_notify_event_t* resized = (const xcb_configure_notify_event_t*)event;
      if (event->response_type == XCB_CONFIGURE_NOTIFY) FitVideo(viewer, resized->width, resized->height);
    }
    /* Requests wait in a buffer, including a title set by the last pump. They must go out before
       poll(), which may block for long. */
    xcb_flush(viewer->x);
    /* There is no time-out: a display event or a library message ends the wait. An interrupted
       wait just leads to another turn. */
    poll(sources, 2, -1);
    /* Runs OnMessage on this thread. It may clear the handle, which is why the loop tests that
       before asking for the socket. */
    HXPLAT_PumpMessages(0);
  }
  return NULL;
}

int main(int argc, char** argv) {
  const char* password = getenv("HXAPI_PASSWORD");
  if (argc != 4 || !password) {
    fprintf(stderr, "usage: HXAPI_PASSWORD=... %s HOST PORT USER\n", argv[0]);
    return 2;
  }

  Viewer viewer = {.x = xcb_connect(NULL, NULL), .handle = HXAPI_Init()};
  const int loggedIn = HXAPI_Open(viewer.handle, argv[1], (uint16_t)atoi(argv[2])) == HXAPI_OK &&
                       HXAPI_Login(viewer.handle, argv[3], password) == HXAPI_OK;
  const char* failure = loggedIn ? Run(&viewer) : "could not log in";
  /* The handle is read from the viewer again, because it is NULL by now if it went with its
     window. */
  HXAPI_Cleanup(viewer.handle);
  xcb_disconnect(viewer.x);

  if (failure) fprintf(stderr, "%s\n", failure);
  return failure ? 1 : 0;
}
