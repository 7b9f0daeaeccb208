/*
 * Live streams and their frames.
 *
 * Every frame raises an event whose data is an HXAPI_FrameInfo. During that event the frame itself can be fetched:
 * video with HXAPI_GetCompressedFrame, sound with HXAPI_GetAudioData. Video is decoded before its event, and the
 * functions of <hxapi/pictures.h> read the latest picture at any time.
 */
#ifndef HXAPI_STREAMING_H
#define HXAPI_STREAMING_H

#include <hxapi/base.h>

/** The type of a frame. Every other value is a video frame that depends on earlier ones. */
enum {
  HXAPI_FRAME_AUDIO = 0,
  /** Video that decodes alone. A camera's pictures begin with its first key frame. */
  HXAPI_FRAME_KEY = 1,
  /** Video that no other frame depends on. */
  HXAPI_FRAME_DISPOSABLE = 3,
  /** Neither picture nor sound. It raises HXAPI_EVENT_DATA_FRAME. */
  HXAPI_FRAME_DATA = 4,
};

/** The data of the frame events. It has the layout of HXAPI_EventRecord. */
typedef struct HXAPI_FrameInfo {
  uint32_t sourceId; /**< The camera, audio input or serial port. */
  uint32_t time;     /**< Seconds since 1970, UTC. */
  uint16_t milliseconds;
  uint8_t frameType; /**< HXAPI_FRAME_* */
  uint8_t info;      /**< As the server sent it. */
  /** Live video: 1 when the camera has a picture. It is this frame's, unless display order delays that. */
  uint32_t hasPicture;
  uint32_t endTime; /**< For what lasts, such as a point-of-sale text; else 0. */
  uint16_t endMilliseconds;
  uint8_t reserved[34];
} HXAPI_FrameInfo;

/**
 * Stops all streams, then streams these sources: cameras, audio inputs or serial ports. Unknown ones are left out.
 * Needs HXAPI_PRIVILEGE_ALLOW_LIVE, and that no second reviewer is required or one was accepted (<hxapi/users.h>).
 * Returns 0 when at least one stream was requested, else -1; so an empty list stops all streams and returns -1.
 * A NULL list, or one with a negative count, is empty.
 */
HXAPI_EXPORT int32_t HXAPI_StreamMultiCamera(HXAPI_Handle handle, const uint32_t* sources, int32_t count);

/** HXAPI_StreamMultiCamera with one source. */
HXAPI_EXPORT int32_t HXAPI_StreamCamera(HXAPI_Handle handle, uint32_t source);

/** Streams one more source, under the same conditions; one that runs already starts afresh. Returns 0 or -1. */
HXAPI_EXPORT int32_t HXAPI_StreamAddCamera(HXAPI_Handle handle, uint32_t source);

/**
 * Stops one stream and forgets its picture. In the handle's window its tile goes; a camera that another tile still
 * shows, itself or through a digital-PTZ view of it, keeps its stream. Returns 0.
 */
HXAPI_EXPORT int32_t HXAPI_StreamDelCamera(HXAPI_Handle handle, uint32_t source);

/**
 * Only asks the server to start or stop a source's stream, which is all that sound and point-of-sale text need. Video
 * is ignored unless the functions above asked for it. Returns 0 when the request was queued, else -1.
 */
HXAPI_EXPORT int32_t HXAPI_RecvStream(HXAPI_Handle handle, uint32_t source, int32_t on);

/**
 * Switches the decoding of live video, which starts on. While it is off, frames still raise their events, and each
 * discards its camera's picture. Decoding resumes with each camera's next key frame.
 */
HXAPI_EXPORT void HXAPI_EnableDecompression(HXAPI_Handle handle, int32_t on);

/**
 * Lists the codec numbers that video can be transcoded to; they are the same for every camera. Returns 0, or their
 * count when `capacity` is smaller (nothing is written then), or -1 for a missing array.
 */
HXAPI_EXPORT int32_t HXAPI_GetTranscodingFormats(HXAPI_Handle handle, uint32_t camera, int32_t* formats,
                                                 uint32_t capacity);

/**
 * Gives the video frame whose event is being raised, as it was received; it lives until the callback returns. At any
 * other time it gives NULL and 0. Returns 0, or -1 for a missing pointer.
 */
HXAPI_EXPORT int32_t HXAPI_GetCompressedFrame(HXAPI_Handle handle, const void** data, uint32_t* size);

/**
 * Returns the sound of the HXAPI_EVENT_AUDIO_FRAME being raised and stores its length in bytes: as it was received,
 * or `decoded` to mono, signed 16-bit samples. It lives until the callback returns. AAC and G.726 build on earlier
 * frames, so decode every frame of a stream. Returns NULL, leaving `size` alone, at any other time and when the frame
 * cannot be decoded.
 */
HXAPI_EXPORT const void* HXAPI_GetAudioData(HXAPI_Handle handle, int32_t decoded, int32_t* size);

/**
 * Sends one frame of sound to the loudspeaker that belongs to an audio input. `data` holds mono, signed 16-bit samples
 * at the input's rate, or when `raw` a frame that is encoded already. Samples are encoded in the input's codec, G.726
 * at the input's bit rate (code words of 2 bits from 16000 bit/s, 3 from 24000, 4 from 32000, 5 from 40000, and 4 for
 * a rate below 16000). Returns 0 when it was queued. Returns -1 for an input that is unknown or has no output, and for
 * samples that are none, an odd number of bytes, or meant for AAC.
 */
HXAPI_EXPORT int32_t HXAPI_SendAudio(HXAPI_Handle handle, uint32_t input, int32_t raw, const void* data, uint32_t size);

/** Returns the index of the recorded frame that was chosen last, or -1 when there is none. */
HXAPI_EXPORT int32_t HXAPI_GetFrame(HXAPI_Handle handle);

#endif
