/* The program of docs/guide.md: logs in, watches a camera live, finds what it recorded in the last hour, plays a frame
 * of that back, and exports it all to a movie. It writes live.jpg, recorded.jpg and recorded.mov.
 *
 *   HXAPI_PASSWORD=... guide HOST PORT USER [FOLDER]
 */
#include <hxapi/hxapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kPatienceSeconds = 10, kLivePictures = 25, kJpegQuality = 90 };

/* What the callback has seen. It runs inside HXAPI_Login, HXAPI_Select and the searches, on this thread. */
typedef struct Seen {
  intptr_t login;
  int livePictures;
  int searchFrames;
  int searchOver;
} Seen;

static int32_t OnEvent(int32_t code, intptr_t value, const void* data, int32_t size, void* user) {
  const HXAPI_FrameInfo* frame = data;
  Seen* seen = user;
  (void)size;
  switch (code) {
    case HXAPI_EVENT_LOGIN: seen->login = value; break;
    case HXAPI_EVENT_LIVE_FRAME: seen->livePictures += frame->hasPicture != 0; break;
    case HXAPI_EVENT_SEARCH_FRAME: ++seen->searchFrames; break;
    case HXAPI_EVENT_SEARCH_END: seen->searchOver = 1; break;
  }
  return 0;
}

/* Gives the handle time until `*count` reaches `wanted`. Returns 0 when the connection is lost or time runs out. */
static int PollUntil(HXAPI_Handle handle, const int* count, int wanted) {
  const time_t deadline = time(NULL) + kPatienceSeconds;
  while (*count < wanted) {
    if (time(NULL) > deadline || HXAPI_Select(handle, 100) < 0) return 0;
  }
  return 1;
}

/* Saves the camera's current picture, live or played back. */
static int SaveJpeg(HXAPI_Handle handle, uint32_t camera, const char* folder, const char* name) {
  char path[4096];
  snprintf(path, sizeof path, "%s/%s", folder, name);
  const int32_t room = HXAPI_GetJpegEx(handle, camera, NULL, 0, kJpegQuality);
  unsigned char* jpeg = room > 0 ? malloc((size_t)room) : NULL;
  const int32_t length = jpeg ? HXAPI_GetJpegEx(handle, camera, jpeg, (uint32_t)room, kJpegQuality) : -1;
  FILE* file = length > 0 ? fopen(path, "wb") : NULL;
  const int saved = file && fwrite(jpeg, (size_t)length, 1, file) == 1 && fclose(file) == 0;
  if (file && !saved) fclose(file);
  free(jpeg);
  if (saved) printf("saved %s\n", path);
  return saved;
}

/* Searches the last hour of the camera and waits for the frames. Returns the number found, or -1. */
static int32_t SearchLastHour(HXAPI_Handle handle, uint32_t camera, Seen* seen) {
  int32_t end = (int32_t)time(NULL);
  int32_t start = end - 3600;
  seen->searchFrames = 0;
  seen->searchOver = 0;
  const int32_t found = HXAPI_SearchCamera(handle, camera, &start, &end);
  if (found < 0 || !PollUntil(handle, &seen->searchOver, 1)) return -1;
  const time_t first = start, last = end;
  char from[32], to[32];
  strftime(from, sizeof from, "%H:%M:%S", localtime(&first));
  strftime(to, sizeof to, "%H:%M:%S", localtime(&last));
  printf("found %d frames from %s to %s\n", found, from, to);
  return found;
}

static const char* Run(HXAPI_Handle handle, Seen* seen, const char* folder) {
  if (HXAPI_NumCameras(handle) == 0) return "the server has no camera";
  const uint32_t camera = HXAPI_GetCameraId(handle, 0);
  char name[64];
  HXAPI_GetCameraName(handle, camera, name, sizeof name);
  printf("camera %08x: %s\n", camera, name);

  /* Live view */
  if (HXAPI_StreamCamera(handle, camera) != HXAPI_OK) return "may not watch live";
  if (!PollUntil(handle, &seen->livePictures, kLivePictures)) return "no live pictures";
  if (!SaveJpeg(handle, camera, folder, "live.jpg")) return "could not save the live picture";

  /* Search and playback */
  if (SearchLastHour(handle, camera, seen) <= 0 || seen->searchFrames == 0) return "found no recording";
  if (HXAPI_SetFrame(handle, (uint32_t)seen->searchFrames / 2) != HXAPI_OK) return "could not play back";
  if (!SaveJpeg(handle, camera, folder, "recorded.jpg")) return "could not save the recorded picture";

  /* Export: armed first, it takes the next search's frames and ends with that search. HXAPI_EndExport then tells
     whether all was written. */
  char path[4096];
  snprintf(path, sizeof path, "%s/recorded.mov", folder);
  if (HXAPI_Export(handle, path, HXAPI_EXPORT_MOVIE) != HXAPI_OK) return "may not export";
  if (SearchLastHour(handle, camera, seen) <= 0) return "could not export";
  if (HXAPI_EndExport(handle) != HXAPI_OK) return "could not write the movie";
  printf("saved %s\n", path);
  return NULL;
}

int main(int argc, char** argv) {
  const char* password = getenv("HXAPI_PASSWORD");
  if (argc < 4 || argc > 5 || !password) {
    fprintf(stderr, "usage: HXAPI_PASSWORD=... %s HOST PORT USER [FOLDER]\n", argv[0]);
    return 2;
  }

  Seen seen = {.login = -1};
  HXAPI_Handle handle = HXAPI_Init();
  if (!handle) return 1;
  HXAPI_SetCallbackEx(handle, OnEvent, &seen);
  const char* failure = NULL;
  if (HXAPI_Open(handle, argv[1], (uint16_t)atoi(argv[2])) != HXAPI_OK) {
    failure = "could not reach the server";
  } else if (HXAPI_Login(handle, argv[3], password) != HXAPI_OK) {
    /* No outcome at all means that the server could not be reached, or the login time-out passed. */
    if (seen.login >= 0) fprintf(stderr, "login outcome %ld (HXAPI_LOGIN_*)\n", (long)seen.login);
    failure = "could not log in";
  } else {
    failure = Run(handle, &seen, argc == 5 ? argv[4] : ".");
  }
  HXAPI_Cleanup(handle);

  if (failure) fprintf(stderr, "%s\n", failure);
  return failure ? 1 : 0;
}
