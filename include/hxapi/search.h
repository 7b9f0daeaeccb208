/*
 * Searching recordings, and playing back what was found.
 *
 * A search needs HXAPI_PRIVILEGE_ALLOW_SEARCH, and that no second reviewer is required or one was accepted
 * (<hxapi/users.h>). It stops all live streams, also when it is then refused. It blocks until the server says what it
 * found, at most for the time of HXAPI_SetTimeout, also on a non-blocking handle; without an answer it raises
 * HXAPI_EVENT_SEARCH_TIMED_OUT and fails. Events are raised meanwhile, and the first frames or even the end may come
 * before the function returns. From the callback of an event that a packet raised it fails, since the packet is still
 * being handled; from one that no packet raised (such as those of HXAPI_SetFrame) it runs whole.
 *
 * The frames follow while the host drives the handle, until HXAPI_EVENT_SEARCH_END. They are kept in a temporary file
 * and numbered from 0 as they arrive: video (of all cameras together), sound and text each by themselves. They can be
 * played from their arrival until the next search brings its results, or a live video frame arrives. Frames of a stream
 * that the results do not name belong to an earlier search that the server is still sending: they are dropped, and
 * count towards nothing. HXAPI_Close (or a lost connection) ends the search but leaves what it stored to be played,
 * which needs no server, until the first configuration of the next connection: the frames name the sources of the
 * server that sent them, and go with their file then.
 *
 * Paced playback (HXAPI_SetPlaySpeed of <hxapi/window.h>) runs only in the handle's window; without one the speed is
 * kept but plays nothing. A host without a window plays the frames itself: it steps with HXAPI_SetFrame, and waits
 * between two steps as long as the times of their HXAPI_EVENT_PLAYBACK_FRAME differ.
 *
 * Times are seconds since 1970, UTC. A search asks for whole seconds, its start and end second both included: a frame
 * of the end second is taken whatever its milliseconds, and one of a later second ends the search. Ids that name
 * nothing are left out; a search fails when none remains, and HXAPI_DEBUG=1 then says why in a debug line.
 */
#ifndef HXAPI_SEARCH_H
#define HXAPI_SEARCH_H

#include <hxapi/base.h>

/** The value of HXAPI_EVENT_SEARCH_END after a search for recordings. */
enum {
  HXAPI_SEARCH_COMPLETE = 0,
  /** The temporary file did not take every frame. Those that it took can be played. */
  HXAPI_SEARCH_CUT_SHORT = 1,
};

/** The value of HXAPI_EVENT_TEMPFILE_FAILED. */
enum { HXAPI_TEMPFILE_LIMIT_REACHED = 0, HXAPI_TEMPFILE_NOT_CREATED = 1 };

/** The value of HXAPI_EVENT_PLAYBACK_FRAME: which function chose the frame. */
enum { HXAPI_PLAYBACK_DECODED = 0, HXAPI_PLAYBACK_COMPRESSED = 1 };

enum { HXAPI_MEDIA_VIDEO = 1, HXAPI_MEDIA_AUDIO = 2 };

/** The data of HXAPI_EVENT_SEARCH_STREAM: a stretch of one source's recordings in one format. */
typedef struct HXAPI_SearchStreamRecord {
  uint32_t sourceId;
  uint32_t kind; /**< HXAPI_MEDIA_* */
  int64_t start;
  int64_t end;
  uint32_t count;   /**< Of frames. */
  uint32_t flags;   /**< As the server sent them; 8 bits. */
  int32_t standard; /**< The codec's number. */
  uint32_t width;   /**< Video only, like `height`. */
  uint32_t height;
  uint32_t sampleRate; /**< Sound only, like `bufferSamples`. */
  uint32_t bufferSamples;
  uint32_t reserved;
} HXAPI_SearchStreamRecord;

/**
 * The word that follows the 0 in front of a text. The library gives no source this id, so no list of ids holds a 0
 * followed by it: a 0 anywhere else is an id, which names nothing.
 */
#define HXAPI_SEARCH_TEXT_MARK 0xF000FFFFu

/** The items that HXAPI_PutSearchText writes. */
enum { HXAPI_SEARCH_TEXT_ITEMS = 2 + sizeof(const char*) / sizeof(uint32_t) };

/**
 * Not in the library, since it is static inline: a host in another language writes the same items itself.
 * Writes the text that serial ports are searched for into a list of items, anywhere among the ids: a 0,
 * HXAPI_SEARCH_TEXT_MARK, then the pointer, low word first. Only these items are read as a text. The text must live
 * until the search function returns; NULL is the empty text. Returns the place of the next item.
 */
static inline uint32_t* HXAPI_PutSearchText(uint32_t* items, const char* text) {
  uint64_t address = (uintptr_t)text;
  int i;
  items[0] = 0;
  items[1] = HXAPI_SEARCH_TEXT_MARK;
  for (i = 2; i < HXAPI_SEARCH_TEXT_ITEMS; ++i, address >>= 32) items[i] = (uint32_t)address;
  return items + HXAPI_SEARCH_TEXT_ITEMS;
}

/**
 * Fetches the recordings of cameras, audio inputs and serial ports from `*start` to `*end`. `items` holds their ids,
 * and may hold a text of HXAPI_PutSearchText. Returns the number of video and sound frames found, and stores the first
 * and last time found (0 without frames). Returns -1 for a missing pointer, an end before the start, a search that is
 * refused or cannot be sent, and a silent server.
 */
HXAPI_EXPORT int32_t HXAPI_SearchMultiCamera(HXAPI_Handle handle, const uint32_t* items, int32_t count, int32_t* start,
                                             int32_t* end);

/** The same for one source. */
HXAPI_EXPORT int32_t HXAPI_SearchCamera(HXAPI_Handle handle, uint32_t camera, int32_t* start, int32_t* end);

/** The same, passing the server a `resolution` if it is above 0. That fails on a server that makes no thumbnails. */
HXAPI_EXPORT int32_t HXAPI_SearchCameraEx(HXAPI_Handle handle, uint32_t camera, int32_t* start, int32_t* end,
                                          int32_t resolution);

/** The moments at which a picture of one camera is wanted. */
typedef struct HXAPI_SearchFrameRequest {
  uint32_t reserved;
  uint32_t cameraId;
  uint32_t count;
  const int64_t* times;
} HXAPI_SearchFrameRequest;

/**
 * Fetches single frames. Returns their number, or -1 as above, for a time that 32 bits do not hold (from -2^31 to
 * 2^32 - 1; each is sent as given), and on a server that does not offer this.
 */
HXAPI_EXPORT int32_t HXAPI_SearchFrames(HXAPI_Handle handle, const HXAPI_SearchFrameRequest* requests, int32_t count);

/**
 * Asks what was recorded, without fetching frames: cameras and audio inputs raise HXAPI_EVENT_RECORDING_FOUND, serial
 * ports HXAPI_EVENT_SERIAL_TEXT. `items` is as for HXAPI_SearchMultiCamera. It waits as the other searches do, and
 * since the answer holds all that was found, its events and HXAPI_EVENT_SEARCH_END come before it returns.
 * Returns 0 or -1.
 */
HXAPI_EXPORT int32_t HXAPI_SearchMetaData(HXAPI_Handle handle, const uint32_t* items, int32_t count, int32_t start,
                                          int32_t end);

/**
 * Ask when triggers were in alarm. The answer raises HXAPI_EVENT_INPUT_TRIGGER_FOUND or HXAPI_EVENT_SOFT_TRIGGER_FOUND,
 * then HXAPI_EVENT_SEARCH_END. These two leave live streams running, do not wait on a non-blocking handle, and raise no
 * event for a silent server. When no id names a trigger, the stored frames are discarded. Return 0 or -1.
 */
HXAPI_EXPORT int32_t HXAPI_SearchInputTriggers(HXAPI_Handle handle, const uint32_t* ids, int32_t count, int32_t start,
                                               int32_t end);
HXAPI_EXPORT int32_t HXAPI_SearchSoftTriggers(HXAPI_Handle handle, const uint32_t* ids, int32_t count, int32_t start,
                                              int32_t end);

/**
 * Sets the folder of later temporary files; NULL or "" keeps it. It starts as $TMPDIR, else the system's. A relative
 * folder is taken from the working folder of this call, or of HXAPI_Init for $TMPDIR. Only the user can read such a
 * file, and it goes with its frames or with the handle.
 * A negative `limit` is the most MiB that the file may take, a positive one the least that must stay free, and 0 none.
 * It is tested at the first frame, then again after each thousand frames or 64 MiB, whichever comes first, so the file
 * can pass it by up to that much.
 * Returns 0, or -1 when there is no such folder; the limit is taken either way.
 */
HXAPI_EXPORT int32_t HXAPI_SetTempfile(HXAPI_Handle handle, int32_t limit, const char* folder);

/** The result of HXAPI_SetFrame for a frame that is not stored. */
enum { HXAPI_NO_SUCH_FRAME = 1 };

/**
 * Gives each searched camera the picture that it had at video frame `index`, or none before its first frame, and raises
 * HXAPI_EVENT_PLAYBACK_FRAME. <hxapi/pictures.h> reads the pictures. A step forwards decodes one frame; any other move
 * decodes from a key frame. Returns 0 or HXAPI_NO_SUCH_FRAME.
 */
HXAPI_EXPORT int32_t HXAPI_SetFrame(HXAPI_Handle handle, uint32_t index);

/**
 * Raises HXAPI_EVENT_PLAYBACK_FRAME without decoding. During it HXAPI_GetCompressedFrame gives the frame followed by
 * four zero bytes, which its size includes; or nothing, when the file cannot be read. Returns 0 or -1.
 */
HXAPI_EXPORT int32_t HXAPI_SetCompressedFrame(HXAPI_Handle handle, uint32_t index);

/** Raises HXAPI_EVENT_AUDIO_FRAME for a stored frame of sound. Returns 0, or -1 when there is none or it is empty. */
HXAPI_EXPORT int32_t HXAPI_SetAudioFrame(HXAPI_Handle handle, uint32_t index);

/** Raises HXAPI_EVENT_SERIAL_TEXT for a stored text, which is empty when the file cannot be read. Returns 0 or -1. */
HXAPI_EXPORT int32_t HXAPI_SetSerialFrame(HXAPI_Handle handle, uint32_t index);

#endif
