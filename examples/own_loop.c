/* Drives a handle from the host's own poll() loop, as a program with other descriptors to watch would: connects, logs
 * in without blocking, streams the first two cameras and counts their frames.
 *
 *   HXAPI_PASSWORD=... own_loop HOST PORT USER
 *
 * The loop, each turn:
 *   1. HXAPI_GetSocket: the descriptor to wait on. It is -1 once the connection is closed, and a new one after each
 *      HXAPI_Open, so it is asked for every turn rather than kept.
 *   2. HXAPI_IsWriting: what waits to be sent. It also runs the keep-alive, so it is called before every wait, and
 *      the wait is short enough (here 100 ms) for the heartbeat to be kept.
 *   3. poll() for POLLIN, and for POLLOUT only while something waits to be sent. Nothing waits while the connection
 *      is being made: the server speaks first, and a refused or failed connection shows as POLLERR or POLLHUP.
 *   4. On POLLIN, POLLHUP or POLLERR, HXAPI_Recv: it reads once, raises the events of every whole packet and keeps
 *      a partial one for the next read, so the socket need not be drained; what stays unread wakes the next poll().
 *      On an error or a hang-up it closes the connection and returns -1.
 *   5. On POLLOUT, HXAPI_Send.
 */
#include <hxapi/hxapi.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kCameras = 2, kFramesWanted = 25, kPatienceSeconds = 10, kWaitMs = 100 };

typedef struct Session {
  intptr_t login; /* The HXAPI_EVENT_LOGIN outcome, without HXAPI_LOGIN_NEGOTIATED; -1 before it. */
  int ready;      /* The mirror is complete. */
  int32_t count;
  uint32_t cameras[kCameras];
  int frames[kCameras];
} Session;

static int32_t OnEvent(int32_t code, intptr_t value, const void* data, int32_t size, void* user) {
  Session* session = user;
  (void)size;
  if (code == HXAPI_EVENT_LOGIN) session->login = value & ~(intptr_t)HXAPI_LOGIN_NEGOTIATED;
  /* A non-blocking login is complete, as a blocking one returns, when the first status follows an accepted login, or
   * the configuration says that no status will come. */
  const int last = code == HXAPI_EVENT_STATUS || (code == HXAPI_EVENT_CONFIG && value == 0xFFFF);
  if (last && session->login == HXAPI_LOGIN_ACCEPTED) session->ready = 1;
  if (code == HXAPI_EVENT_LIVE_FRAME && value == 0) {
    const HXAPI_FrameInfo* frame = data;
    for (int32_t i = 0; i < session->count; ++i) session->frames[i] += session->cameras[i] == frame->sourceId;
  }
  return 0;
}

/* One turn of the loop. Returns 0 once the connection is closed. */
static int Turn(HXAPI_Handle handle) {
  const int32_t socket = HXAPI_GetSocket(handle);
  if (socket < 0) return 0;
  struct pollfd watched = {.fd = socket, .events = POLLIN};
  if (HXAPI_IsWriting(handle) > 0) watched.events |= POLLOUT;
  if (poll(&watched, 1, kWaitMs) < 0) return 1; /* A signal: try again. */
  if ((watched.revents & (POLLIN | POLLHUP | POLLERR)) && HXAPI_Recv(handle) < 0) return 0;
  if ((watched.revents & POLLOUT) && HXAPI_Send(handle) < 0) return 0;
  return 1;
}

static int Done(const Session* session) {
  if (!session->ready || session->count == 0) return 0;
  for (int32_t i = 0; i < session->count; ++i) {
    if (session->frames[i] < kFramesWanted) return 0;
  }
  return 1;
}

static const char* Run(HXAPI_Handle handle, Session* session) {
  const time_t deadline = time(NULL) + kPatienceSeconds;
  while (!Done(session)) {
    if (time(NULL) > deadline) return session->ready ? "too few frames" : "no login in time";
    const int wasReady = session->ready;
    if (!Turn(handle)) return session->login > 0 ? "login refused" : "connection closed";
    if (!wasReady && session->ready) {
      for (int32_t i = 0; i < kCameras && i < HXAPI_NumCameras(handle); ++i) {
        session->cameras[session->count++] = HXAPI_GetCameraId(handle, (uint32_t)i);
      }
      if (session->count == 0) return "the server has no camera";
      if (HXAPI_StreamMultiCamera(handle, session->cameras, session->count) != HXAPI_OK) return "may not watch live";
    }
  }
  for (int32_t i = 0; i < session->count; ++i) {
    char name[64] = "";
    HXAPI_GetCameraName(handle, session->cameras[i], name, sizeof name);
    printf("camera %08x  %-12s %d frames\n", session->cameras[i], name, session->frames[i]);
  }
  return NULL;
}

int main(int argc, char** argv) {
  const char* password = getenv("HXAPI_PASSWORD");
  if (argc != 4 || !password) {
    fprintf(stderr, "usage: HXAPI_PASSWORD=... %s HOST PORT USER\n", argv[0]);
    return 2;
  }
  Session session = {.login = -1};
  HXAPI_Handle handle = HXAPI_Init();
  if (!handle) return 1;
  HXAPI_SetCallbackEx(handle, OnEvent, &session);
  HXAPI_SetNonBlocking(handle, 1);
  const char* failure = NULL;
  if (HXAPI_Open(handle, argv[1], (uint16_t)atoi(argv[2])) != HXAPI_OK) {
    failure = "could not resolve the server";
  } else if (HXAPI_Login(handle, argv[3], password) != HXAPI_OK) {
    failure = "could not log in";
  } else {
    failure = Run(handle, &session);
  }
  if (failure && session.login > 0) fprintf(stderr, "login outcome %ld (HXAPI_LOGIN_*)\n", (long)session.login);
  HXAPI_Cleanup(handle);
  if (failure) fprintf(stderr, "%s\n", failure);
  return failure ? 1 : 0;
}
