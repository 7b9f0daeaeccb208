/* Logs in to a server and lists the modules that it runs.
 *
 *   HXAPI_PASSWORD=... login HOST PORT USER
 */
#include <hxapi/hxapi.h>
#include <stdio.h>
#include <stdlib.h>

/* Logs in and turns the outcome into a message and an exit status. OnEvent does the reporting in
   between: it prints the reason for a refusal, or one line for each module, and reads data as a
   module list only for the event that carries one. */
static int32_t OnEvent(int32_t code, intptr_t value, const void* data, int32_t size) {
  (void)size;
  if (code == HXAPI_EVENT_LOGIN && value != HXAPI_LOGIN_ACCEPTED && value != HXAPI_LOGIN_NEGOTIATED) {
    fprintf(stderr, "the login was refused (%d)\n", (int)value);
  } else if (code == HXAPI_EVENT_MODULES) {
    const HXAPI_ModuleList* list = data;
    for (uint32_t i = 0; i < list->count; ++i) printf("%s %s\n", list->modules[i].name, list->modules[i].version);
  }
  return 0;
}

int main(int argc, char** argv) {
  const char* password = getenv("HXAPI_PASSWORD");
  if (argc != 4 || !password) {
    fprintf(stderr, "usage: HXAPI_PASSWORD=... %s HOST PORT USER\n", argv[0]);
    return 2;
  }

  HXAPI_Handle handle = HXAPI_Init();
  /* Set before the login, because events arrive while that call runs and no loop follows to
     deliver later ones. */
  HXAPI_SetCallback(handle, OnEvent);
  const int loggedIn = HXAPI_Open(handle, argv[1], (uint16_t)atoi(argv[2])) == HXAPI_OK &&
                       HXAPI_Login(handle, argv[3], password) == HXAPI_OK;
  HXAPI_Cleanup(handle);

  fprintf(loggedIn ? stdout : stderr, "%s to %s\n", loggedIn ? "logged in" : "could not log in", argv[1]);
  return loggedIn ? 0 : 1;
}
