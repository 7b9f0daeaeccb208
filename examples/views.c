/* Prints a server's views with where their panes lie in a full-HD panel, its custom layouts and its tours. Then a
 * second handle offers itself as a push target, and the first pushes it the first view's cameras, which it reports.
 *
 *   HXAPI_PASSWORD=... views HOST PORT USER
 */
#include <hxapi/hxapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Two handles log in to one server with the same account: the first lists and sends, the second
   only receives. The listing goes from each kind of view to its panes, then to layouts and tours.
   For the push, the receiver's callback is set before either handle is offered, and both are then
   driven in turn with HXAPI_Select until the targets show and the push arrives. A Wall on the
   stack of Push carries the count from the callback back to the waiting loop. The exit status is 0
   for a delivered push or a server without support, 1 for a failure and 2 for wrong usage. */
enum { kPanelWidth = 1920, kPanelHeight = 1080, kMaxPanes = 48, kPatienceSlices = 100 };

/* Folders are divided by newlines; show them as slashes. */
static const char* Printable(const char* name, char* buffer, size_t size) {
  /* Works on a copy cut to the buffer, so the caller's name keeps its newlines for later lookups:
     "Site\nDoor" prints as "Site/Door". */
  snprintf(buffer, size, "%s", name);
  for (char* c = buffer; *c; ++c) {
    if (*c == '\n') *c = '/';
  }
  return buffer;
}

/* `view` may be a listed name or the session GUID of a pushed view. A negative or zero layout
   result prints nothing, because the loop then has no pane to visit. */
static void PrintPanes(HXAPI_Handle handle, const char* view, uint32_t kind) {
  const int32_t panes = HXAPI_GetViewLayoutEx(handle, view, kind);
  for (int32_t pane = 0; pane < panes && pane < kMaxPanes; ++pane) {
    int32_t x = 0, y = 0, w = 0, h = 0;
    int32_t what = HXAPI_VIEW_ITEM_CAMERA;
    const uint32_t source = HXAPI_GetViewItemEx(handle, view, (uint32_t)pane, &what, kind);
    /* A pane without a position is left out but keeps its number, so the printed numbers can have
       gaps. */
    if (HXAPI_GetPositionInViewEx(handle, view, kPanelWidth, kPanelHeight, pane, &x, &y, &w, &h, kind) != HXAPI_OK) {
      continue;
    }
    char name[64] = "";
    /* Only a camera's source is looked up by name; for groups and other items the empty text above
       is printed. */
    if (what == HXAPI_VIEW_ITEM_CAMERA) HXAPI_GetCameraName(handle, source, name, sizeof name);
    printf("    pane %2d at %4d,%4d %4dx%4d: %s %08x %s\n", pane, x, y, w, h,
           what == HXAPI_VIEW_ITEM_CAMERA  ? "camera"
           : what == HXAPI_VIEW_ITEM_GROUP ? "group"
                                           : "-",
           source, name);
  }
}

static void PrintViews(HXAPI_Handle handle) {
  static const char* const kinds[] = {"server", "user", "user group"};
  /* `kind` both selects the list in the calls and indexes `kinds`, so the order of those texts
     must follow the values of the constants. */
  for (uint32_t kind = HXAPI_VIEWS_SERVER; kind <= HXAPI_VIEWS_USER_GROUP; ++kind) {
    for (uint32_t i = 0; i < HXAPI_GetNumViewsEx(handle, kind); ++i) {
      char view[256];
      /* Set anew for each view, since the call takes the size by pointer and may change it. */
      uint32_t size = sizeof view;
      if (HXAPI_GetViewNameEx(handle, i, view, &size, kind) != HXAPI_OK) continue;
      char shown[256];
      char description[128] = "";
      HXAPI_GetViewDescriptionEx(handle, view, description, sizeof description, kind);
      /* Only the printed name goes through Printable; the layout call and PrintPanes get `view` as
         the server gave it. */
      printf("%s view \"%s\" (%s), %d panes\n", kinds[kind], Printable(view, shown, sizeof shown), description,
             (int)HXAPI_GetViewLayoutEx(handle, view, kind));
      PrintPanes(handle, view, kind);
    }
  }
}

static void PrintLayoutsAndTours(HXAPI_Handle handle) {
  for (uint32_t i = 0; i < (uint32_t)HXAPI_GetNumCustomLayouts(handle); ++i) {
    const char* layout = HXAPI_GetCustomLayoutName(handle, i);
    int32_t columns = 0, rows = 0;
    const int32_t slots = HXAPI_GetCustomLayoutSize(handle, layout, &columns, &rows);
    printf("layout \"%s\": %d slots on %d x %d cells\n", layout, (int)slots, (int)columns, (int)rows);
  }
  for (uint32_t i = 0; i < HXAPI_NumTours(handle); ++i) {
    /* The first member receives the structure's size and the others start as zero. */
    HXAPI_TourInfo tour = {sizeof tour};
    if (HXAPI_GetTourInfo(handle, i, &tour) != HXAPI_OK) continue;
    printf("tour \"%s\":", tour.name);
    for (uint32_t step = 0; step < tour.stepCount; ++step) {
      char shown[256];
      printf(" %s (%lld s)", Printable(tour.steps[step]->view, shown, sizeof shown),
             (long long)tour.steps[step]->dwell);
    }
    printf("\n");
  }
}

/* What the receiving handle saw. */
typedef struct Wall {
  /* The callback gets no handle of its own, so it finds here the one to read the pushed view with. */
  HXAPI_Handle handle;
  /* Counts views and messages alike, so either one ends the wait in Push. */
  int pushes;
} Wall;

static int32_t OnWallEvent(int32_t code, intptr_t value, const void* data, int32_t size, void* user) {
  Wall* wall = user;
  (void)size;
  /* Has to come before `data` is used, because only this event is known here to carry an
     HXAPI_VideoPushEvent. */
  if (code != HXAPI_EVENT_VIDEO_PUSH) return 0;
  const HXAPI_VideoPushEvent* pushed = data;
  ++wall->pushes;
  printf("the wall was pushed a %s\n", value == HXAPI_PUSHED_VIEW ? "view" : "message");
  /* The pushed view can be read only here, under its session GUID. */
  if (value == HXAPI_PUSHED_VIEW) PrintPanes(wall->handle, pushed->text, HXAPI_VIEWS_SERVER);
  return 0;
}

/* Gives the caller a handle that is open and logged in, or NULL after cleaning up, so a failed
   attempt leaves nothing to release. */
static HXAPI_Handle LogIn(const char* host, const char* port, const char* user, const char* password) {
  HXAPI_Handle handle = HXAPI_Init();
  if (HXAPI_Open(handle, host, (uint16_t)atoi(port)) == HXAPI_OK && HXAPI_Login(handle, user, password) == HXAPI_OK) {
    return handle;
  }
  HXAPI_Cleanup(handle);
  return NULL;
}

/* Offers the handle as a push target under a new identity, whose GUID lands in `guid`. */
static int32_t Offer(HXAPI_Handle handle, char* name, char guid[HXAPI_GUID_TEXT_SIZE]) {
  /* The callers pass uninitialised arrays; this keeps stale bytes out of the request. */
  memset(guid, 0, HXAPI_GUID_TEXT_SIZE);
  HXAPI_VideoPushClientInfo info = {sizeof info};
  info.name = name;
  info.guid = guid;
  info.guidSize = HXAPI_GUID_TEXT_SIZE;
  info.type = HXAPI_VIDEO_PUSH_DEFAULT_TYPE;
  info.maxPanels = kMaxPanes;
  return HXAPI_UpdateVideoPushClient(handle, &info);
}

static int Push(HXAPI_Handle desk, HXAPI_Handle wallHandle) {
  char deskName[] = "Desk", wallName[] = "Wall";
  char deskGuid[HXAPI_GUID_TEXT_SIZE], wallGuid[HXAPI_GUID_TEXT_SIZE];
  Wall wall = {wallHandle, 0};
  /* Set before the wall is offered, so that no push can come in ahead of the callback. */
  HXAPI_SetCallbackEx(wallHandle, OnWallEvent, &wall);
  const int32_t offered = Offer(desk, deskName, deskGuid);
  if (offered == HXAPI_VIDEO_PUSH_UNSUPPORTED) {
    printf("the server does not support video push\n");
    return 0;
  }
  if (offered != HXAPI_OK || Offer(wallHandle, wallName, wallGuid) != HXAPI_OK) return 1;
  /* Waits for both offers, the desk's own and the wall's, to show at the desk. After 100 rounds it
     goes on with whatever count there is. */
  for (int slice = 0; slice < kPatienceSlices && HXAPI_GetNumVideoPushTargets(desk) < 2; ++slice) {
    HXAPI_Select(desk, 10);
    HXAPI_Select(wallHandle, 10);
  }
  printf("the desk sees %d push targets\n", (int)HXAPI_GetNumVideoPushTargets(desk));

  uint32_t cameras[kMaxPanes];
  uint32_t count = 0;
  char view[256];
  uint32_t size = sizeof view;
  if (HXAPI_GetViewName(desk, 0, view, &size) == HXAPI_OK) {
    for (uint32_t pane = 0; pane < kMaxPanes && (int32_t)pane < HXAPI_GetViewLayout(desk, view); ++pane) {
      const uint32_t camera = HXAPI_GetCameraInView(desk, view, pane);
      /* Panes without a camera give 0 and are closed up: 7, 0, 9 become two cameras, 7 and 9. The
         pane limit above also keeps `count` within the array. */
      if (camera) cameras[count++] = camera;
    }
  }
  char session[HXAPI_GUID_TEXT_SIZE] = "";
  HXAPI_VideoPushMessage message = {session, sizeof session, wallGuid, deskGuid, 1};
  const int32_t pushed = HXAPI_VideoPushLiveView(desk, &message, cameras, count, (uint32_t)-1);
  printf("the desk pushed %u cameras in session %s: %d\n", count, session, (int)pushed);
  /* Skipped when the push was refused; otherwise it ends with the first push that OnWallEvent
     counts. */
  for (int slice = 0; pushed == HXAPI_OK && slice < kPatienceSlices && wall.pushes == 0; ++slice) {
    HXAPI_Select(desk, 10);
    HXAPI_Select(wallHandle, 10);
  }
  return pushed == HXAPI_OK && wall.pushes > 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  const char* password = getenv("HXAPI_PASSWORD");
  if (argc != 4 || !password) {
    fprintf(stderr, "usage: HXAPI_PASSWORD=... %s HOST PORT USER\n", argv[0]);
    return 2;
  }
  HXAPI_Handle desk = LogIn(argv[1], argv[2], argv[3], password);
  /* The second login is tried only after the first worked, so the one test below covers both
     failures. */
  HXAPI_Handle wall = desk ? LogIn(argv[1], argv[2], argv[3], password) : NULL;
  if (!wall) {
    fprintf(stderr, "could not log in to %s\n", argv[1]);
    HXAPI_Cleanup(desk);
    return 1;
  }
  PrintViews(desk);
  PrintLayoutsAndTours(desk);
  const int result = Push(desk, wall);
  HXAPI_Cleanup(wall);
  HXAPI_Cleanup(desk);
  return result;
}
