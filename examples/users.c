/* Logs in to a server and lists its users and user groups, with the rights of the user who logged in.
 *
 *   HXAPI_PASSWORD=... users HOST PORT USER
 */
#include <hxapi/hxapi.h>
#include <stdio.h>
#include <stdlib.h>

static void ListUsers(HXAPI_Handle handle) {
  const int32_t count = HXAPI_GetNumUsers(handle);
  for (int32_t i = 0; i < count; ++i) {
    char name[128], role[128];
    HXAPI_UserInfo info = {.size = sizeof info, .name = name, .nameSize = sizeof name};
    info.description.size = sizeof info.description;
    info.description.name = role;
    info.description.nameSize = sizeof role;
    /* The passwords have no room, so the result asks for it; the rest is there. */
    if (HXAPI_GetUserInfo(handle, (uint32_t)i, &info) < 0 || info.nameSize > sizeof name ||
        info.description.nameSize > sizeof role) {
      continue;
    }
    printf("user %s%s: %s\n", name, info.directory ? " (directory)" : "", role);
  }
}

static void ListGroups(HXAPI_Handle handle) {
  const int32_t count = HXAPI_GetNumUserGroups(handle);
  for (int32_t i = 0; i < count; ++i) {
    char name[128];
    HXAPI_UserGroupInfo info = {.size = sizeof info};
    info.description.size = sizeof info.description;
    info.description.name = name;
    info.description.nameSize = sizeof name;
    /* The lists have no room either: only their counts come back. */
    if (HXAPI_GetUserGroup(handle, (uint32_t)i, &info) < 0 || info.description.nameSize > sizeof name) continue;
    printf("group %s: privileges %06x, %u cameras\n", name, (unsigned)info.description.privileges,
           (unsigned)info.videoInputCount);
  }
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
  if (loggedIn) {
    printf("privileges %06x, administration %d\n", (unsigned)HXAPI_GetUserPermissions(handle),
           (int)HXAPI_GetAdminAccess(handle));
    ListUsers(handle);
    ListGroups(handle);
  } else {
    fprintf(stderr, "could not log in to %s\n", argv[1]);
  }
  HXAPI_Cleanup(handle);
  return loggedIn ? 0 : 1;
}
