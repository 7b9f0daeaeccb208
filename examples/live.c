/* Streams a server's cameras, then saves the first one's picture as snapshot.jpg and all of them as tiles.bmp, and
 * exports two seconds of the first one as clip.mov.
 *
 *   HXAPI_PASSWORD=... live HOST PORT USER [FOLDER]
 */
#include <hxapi/hxapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

/* Streams the cameras, waits for pictures, then writes a snapshot, a tiled picture and a short
   movie. The waiting loops in Watch and SaveClip call HXAPI_Select, during which OnEvent counts
   pictures in the shared Cameras structure; the loops end when those counts are high enough or
   time runs out. ListCameras has to fill the structure first, since OnEvent ignores frames from
   cameras that are not in it. */
enum { kMaxCameras = 16, kPicturesWanted = 25, kClipFrames = 50, kPatienceSeconds = 10, kJpegQuality = 90 };

/* ids and pictures run in parallel: pictures[i] counts for ids[i], and only the first count
   entries are in use. main zeroes it all before the callback can see it. */
typedef struct Cameras {
  int32_t count;
  uint32_t ids[kMaxCameras];
  int pictures[kMaxCameras];
} Cameras;

static int32_t OnEvent(int32_t code, intptr_t value, const void* data, int32_t size, void* user) {
  (void)value;
  (void)size;
  /* What data points to depends on the event, so the code is tested before data is read as a
     frame. */
  if (code != HXAPI_EVENT_LIVE_FRAME) return 0;
  const HXAPI_FrameInfo* frame = data;
  Cameras* cameras = user;
  for (int32_t i = 0; i < cameras->count; ++i) {
    /* Frames without a picture are not counted, so the totals say how many pictures there were to
       show. */
    if (cameras->ids[i] == frame->sourceId && frame->hasPicture) ++cameras->pictures[i];
  }
  return 0;
}

static void ListCameras(HXAPI_Handle handle, Cameras* cameras) {
  for (int32_t i = 0; i < HXAPI_NumCameras(handle); ++i) {
    const uint32_t id = HXAPI_GetCameraId(handle, (uint32_t)i);
    char name[64] = "";
    uint32_t width = 0, height = 0;
    HXAPI_GetCameraName(handle, id, name, sizeof name);
    HXAPI_GetCameraResolution(handle, id, &width, &height);
    printf("camera %08x  %-12s %ux%u\n", id, name, width, height);
    /* Every camera is printed, but only the first 16 are kept for streaming. */
    if (cameras->count < kMaxCameras) cameras->ids[cameras->count++] = id;
  }
}

/* Gives the handle time until every camera has shown enough pictures. One that is offline only costs patience. */
static int Watch(HXAPI_Handle handle, const Cameras* cameras) {
  if (HXAPI_StreamMultiCamera(handle, cameras->ids, cameras->count) != HXAPI_OK) return 0;
  /* One deadline covers all cameras together, not 10 seconds for each. Waiting for them in turn
     loses nothing, because each HXAPI_Select can raise the counts of the others too. */
  const time_t deadline = time(NULL) + kPatienceSeconds;
  for (int32_t i = 0; i < cameras->count; ++i) {
    while (cameras->pictures[i] < kPicturesWanted && time(NULL) < deadline) {
      if (HXAPI_Select(handle, 100) < 0) return 0;
    }
  }
  for (int32_t i = 0; i < cameras->count; ++i)
    printf("camera %08x  %d frames\n", cameras->ids[i], cameras->pictures[i]);
  return 1;
}

static int SaveJpeg(HXAPI_Handle handle, uint32_t camera, const char* path) {
  /* The first call has no buffer and asks only for the room needed. The second returns the length
     to write. */
  const int32_t room = HXAPI_GetJpegEx(handle, camera, NULL, 0, kJpegQuality);
  void* jpeg = room > 0 ? malloc((size_t)room) : NULL;
  const int32_t length = jpeg ? HXAPI_GetJpegEx(handle, camera, jpeg, (uint32_t)room, kJpegQuality) : 0;
  FILE* file = length > 0 ? fopen(path, "wb") : NULL;
  const int written = file && fwrite(jpeg, (size_t)length, 1, file) == 1;
  free(jpeg);
  /* fclose comes before the test of written, so the file is closed even after a short write. Its
     own failure counts too, as buffered data may reach the disk only then. */
  return file && fclose(file) == 0 && written;
}

/* Exports what the camera sends while it shows kClipFrames pictures. */
static int SaveClip(HXAPI_Handle handle, Cameras* cameras, int32_t camera, const char* path) {
  if (HXAPI_Export(handle, path, HXAPI_EXPORT_MOVIE) != HXAPI_OK) return 0;
  /* Watch has already counted pictures. If 25 were left here, the clip would end after 25 more
     instead of 50. */
  cameras->pictures[camera] = 0;
  if (HXAPI_StreamCamera(handle, cameras->ids[camera]) != HXAPI_OK) return 0;
  const time_t deadline = time(NULL) + kPatienceSeconds;
  while (cameras->pictures[camera] < kClipFrames && time(NULL) < deadline) {
    if (HXAPI_Select(handle, 100) < 0) return 0;
  }
  /* HXAPI_EndExport comes first in the condition, so the export is ended even when time ran out
     with too few pictures. The clip then still counts as failed. */
  return HXAPI_EndExport(handle) == HXAPI_OK && cameras->pictures[camera] >= kClipFrames;
}

static const char* Run(HXAPI_Handle handle, Cameras* cameras, const char* folder) {
  ListCameras(handle, cameras);
  if (!Watch(handle, cameras)) return "could not stream";

  /* Looks for the first camera that has shown a picture: counts of 0, 0 and 25 give index 2. If
     none has, it stops at the last one. */
  int32_t first = 0;
  while (first + 1 < cameras->count && cameras->pictures[first] == 0) ++first;
  char path[4096];
  snprintf(path, sizeof path, "%s/snapshot.jpg", folder);
  if (!SaveJpeg(handle, cameras->ids[first], path)) return "could not save the snapshot";
  printf("saved %s\n", path);

  snprintf(path, sizeof path, "%s/tiles.bmp", folder);
  if (HXAPI_SaveDibMulti(handle, path, 1280, 720) != 0) return "could not save the tiles";
  printf("saved %s\n", path);

  snprintf(path, sizeof path, "%s/clip.mov", folder);
  if (!SaveClip(handle, cameras, first, path)) return "could not save the clip";
  printf("saved %s\n", path);
  return NULL;
}

int main(int argc, char** argv) {
  const char* password = getenv("HXAPI_PASSWORD");
  if (argc < 4 || argc > 5 || !password) {
    fprintf(stderr, "usage: HXAPI_PASSWORD=... %s HOST PORT USER [FOLDER]\n", argv[0]);
    return 2;
  }

  Cameras cameras = {0};
  HXAPI_Handle handle = HXAPI_Init();
  HXAPI_SetCallbackEx(handle, OnEvent, &cameras);
  const int loggedIn = HXAPI_Open(handle, argv[1], (uint16_t)atoi(argv[2])) == HXAPI_OK &&
                       HXAPI_Login(handle, argv[3], password) == HXAPI_OK;
  const char* failure = loggedIn ? Run(handle, &cameras, argc == 5 ? argv[4] : ".") : "could not log in";
  HXAPI_Cleanup(handle);

  if (failure) fprintf(stderr, "%s\n", failure);
  return failure ? 1 : 0;
}
