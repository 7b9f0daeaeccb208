/* Prints a server's camera group tree with what each group holds, then asks for a new group with the first camera.
 *
 *   HXAPI_PASSWORD=... groups HOST PORT USER
 */
#include <hxapi/hxapi.h>
#include <stdio.h>
#include <stdlib.h>

/* Logs in, prints the group tree depth first, then requests a new group and waits until that
   request has been sent. PrintGroup prints a heading, passes each item to PrintItem and calls
   itself for the child groups, one level deeper. Both read through the handle that main has logged
   in. */
enum { kMaxChildren = 64, kMaxDepth = 16 };

/* The kind is the index, so the names must stay in the order of the kind numbers. Nine names cover
   0 to 8: 8 gives "door", while 9 or more gives "?" instead of reading past the table. */
static const char* KindName(uint32_t kind) {
  static const char* const names[] = {"?",     "camera",   "audio", "serial port", "map link", "soft trigger",
                                      "input", "schedule", "door"};
  return kind < sizeof names / sizeof names[0] ? names[kind] : "?";
}

static void PrintItem(HXAPI_Handle handle, uint32_t group, uint32_t index, int depth, int onMap) {
  HXAPI_GroupItemInfo item = {sizeof item};
  item.font.size = sizeof item.font;
  item.fieldOfView.size = sizeof item.fieldOfView;
  if (HXAPI_GetGroupItem(handle, group, index, &item) < 0) return;
  char name[64] = "";
  if (item.kind == HXAPI_GROUP_ITEM_VIDEO) HXAPI_GetCameraName(handle, item.target, name, sizeof name);
  printf("%*s- %s %08x %s", 2 * depth + 2, "", KindName(item.kind), item.target, name);
  if (onMap) printf(" at (%d, %d)", item.x, item.y);
  printf("\n");
}

static void PrintGroup(HXAPI_Handle handle, uint32_t group, int depth) {
  char name[128] = "";
  uint32_t children[kMaxChildren];
  HXAPI_GroupInfo info = {sizeof info};
  info.nameSize = sizeof name;
  info.name = name;
  /* Goes in as the room in children and is read below as the number of child groups. */
  info.childCount = kMaxChildren;
  info.childIds = children;
  if (HXAPI_GetGroupInfo(handle, group, &info) != HXAPI_OK) return;
  const int onMap = (info.flags & HXAPI_GROUP_HAS_MAP) != 0;
  printf("%*sgroup %08x %s%s\n", 2 * depth, "", group, name, onMap ? " (map)" : "");
  for (uint32_t i = 0; i < info.itemCount; ++i) PrintItem(handle, group, i, depth, onMap);
  /* Depths 0 to 15 are printed. A group at depth 15 still shows its items but not its children,
     which bounds the recursion. */
  if (depth + 1 >= kMaxDepth) return;
  for (uint32_t i = 0; i < info.childCount && i < kMaxChildren; ++i) PrintGroup(handle, children[i], depth + 1);
}

int main(int argc, char** argv) {
  const char* password = getenv("HXAPI_PASSWORD");
  if (argc != 4 || !password) {
    fprintf(stderr, "usage: HXAPI_PASSWORD=... %s HOST PORT USER\n", argv[0]);
    return 2;
  }

  HXAPI_Handle handle = HXAPI_Init();
  const int loggedIn = HXAPI_Open(handle, argv[1], (uint16_t)atoi(argv[2])) == HXAPI_OK &&
                       HXAPI_Login(handle, argv[3], password) == HXAPI_OK;
  if (!loggedIn) {
    fprintf(stderr, "could not log in to %s\n", argv[1]);
    HXAPI_Cleanup(handle);
    return 1;
  }

  const int32_t count = HXAPI_NumGroups(handle);
  printf("%d top-level groups\n", count);
  for (int32_t i = 0; i < count; ++i) PrintGroup(handle, HXAPI_GetGroupId(handle, (uint32_t)i), 0);

  /* A new top-level group. The tree shows it once the server sends its next configuration. */
  HXAPI_GroupItemInfo camera = {sizeof camera};
  camera.kind = HXAPI_GROUP_ITEM_VIDEO;
  camera.target = HXAPI_GetCameraId(handle, 0);
  camera.index = -1;
  char visitors[] = "Visitors";
  HXAPI_GroupInfo info = {sizeof info};
  info.name = visitors;
  info.index = -1;
  /* When there is no first camera its id is 0, and the item count of 0 then leaves the camera out. */
  const int32_t result = HXAPI_CreateGroup(handle, &info, &camera, camera.target ? 1 : 0);
  printf("asked for the group \"%s\": %d\n", visitors, (int)result);
  /* The request may still be queued, and HXAPI_Cleanup comes next. Each turn waits up to 100 ms,
     until nothing is left to send or the connection fails. */
  while (result == HXAPI_OK && HXAPI_IsWriting(handle) > 0 && HXAPI_Select(handle, 100) >= 0) {
  }

  HXAPI_Cleanup(handle);
  return result == HXAPI_OK ? 0 : 1;
}
