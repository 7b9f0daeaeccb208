/*
 * Exporting video and sound to files, as it arrives.
 *
 * HXAPI_Export arms an export; the next HXAPI_StreamCamera, HXAPI_StreamMultiCamera or search gives it its sources: the
 * cameras and audio inputs that it streams or searches, and only their frames of that stream set or search. Arming
 * writes nothing, also before HXAPI_Open: the first stream set or search after the login feeds the export. Before a
 * login the user's rights are not known, so an export is held to them again when it takes its sources: one that the
 * user may not make then (no HXAPI_PRIVILEGE_EXPORT_VIDEO, or a second reviewer wanted) ends there, writes nothing and
 * fails, as HXAPI_EndExport tells. Each frame is written before its event (HXAPI_EVENT_LIVE_FRAME,
 * HXAPI_EVENT_AUDIO_FRAME, HXAPI_EVENT_SEARCH_FRAME, HXAPI_EVENT_SEARCH_AUDIO_FRAME), so a host that ends the export
 * from that event has that frame in the file too; the last frame of a search has ended the export by its event. Frames
 * that playback shows again (HXAPI_SetFrame and its kin) are never written, so an export armed after a search waits for
 * the next stream set or search. Each file begins at a key frame of one of these cameras; frames before it are dropped,
 * and a file that cannot be created is tried again at the camera's next key frame. Files are regular files: a FIFO or a
 * device in the way of one is neither written nor removed, and counts as a file that cannot be created. The export ends
 * with HXAPI_EndExport, with the search whose frames it takes, with the next stream set or search or the connection
 * once it has begun a file, and at once when a frame cannot be written (a full disk, say). What was written before
 * stays playable. HXAPI_EndExport tells whether anything failed; with HXAPI_DEBUG=1 a debug line names each file that
 * failed and the system's error, once in each export, and one says why an export ended without writing a frame. The
 * server is told of every export that wrote a frame: one audit entry for each source that had a frame written, from its
 * first time to the time of its last frame written. HXAPI_Close, or the loss of the connection, ends an export that has
 * begun a file: it completes its files but cannot tell the server, and HXAPI_EndExport reports that. No later server
 * is told of it, and no frame of a later server goes into its files. An export that has begun no file waits, as one
 * armed before HXAPI_Open does, for the first stream set or search after the next login. Destroying the handle
 * completes the files too, without telling the server.
 *
 * Files keep what the cameras sent. A camera that changes its picture size goes on in the same file or stream: every
 * frame keeps the headers it came with (a movie keeps each key frame's MPEG-4 headers and H.264 parameter sets in its
 * sample, and describes the size it began with), so players follow the change. A camera that changes its codec cannot
 * go on under the first one's label: its stream of the container, or its file with the sound paired with it, ends
 * where its frames in the new codec begin, and the export reports that with a debug line naming the camera. So with
 * an audio input that changes its codec or sample rate: its sound ends there, while the pictures go on. Sound
 * keeps its input's sample rate and is timed by the samples its frames hold, whatever frame size the input states; in
 * an AVI file or movie it begins as long after the first picture as it came. Pictures play at their most frequent
 * interval (of two as frequent, the one nearer to the mean); where that is 0, as with times in whole seconds, at the
 * camera's rate. A container holds 16 cameras and 16 audio inputs: further sources are left out, and the export
 * reports that with a debug line naming them. So is an audio input whose numbers the file's headers cannot state: a
 * movie has 16 bits for the sample rate, the container 16 for the rate and 16 for the frame size; the camera's pictures
 * go on without that sound.
 *
 * The kinds of file:
 *   HXAPI_EXPORT_CONTAINER  the recording container: the data file under the name, its index under the name with "i"
 *                           appended, and a side file with the cameras' captions and the layout, under the name with
 *                           its extension replaced by ".xml". Frames are kept exactly as the server sent them.
 *   HXAPI_EXPORT_AVI        one AVI file for each camera, with the sound of the audio input paired with it.
 *   HXAPI_EXPORT_MOVIE      one QuickTime movie for each camera, likewise. Movies may be larger than 4 GiB; an export
 *                           to AVI ends at the frame that would take a file beyond 4 GiB.
 *   HXAPI_EXPORT_PACKAGE    the three files of a container, joined into one under the name when the export ends. Until
 *                           then they are written under the name with ".tmp" appended, and they stay when the package
 *                           cannot be written, while what was written of it is removed.
 * With several cameras, each AVI file or movie is named with "-" and the camera's id in decimal before the extension.
 * The n-th audio input among the sources is paired with the n-th camera. README.md says which players play what.
 */
#ifndef HXAPI_EXPORT_H
#define HXAPI_EXPORT_H

#include <hxapi/base.h>

/** The `type` of HXAPI_Export. HXAPI_EXPORT_NONE only ends the export that is running. */
enum {
  HXAPI_EXPORT_NONE = 0,
  HXAPI_EXPORT_CONTAINER = 1,
  HXAPI_EXPORT_AVI = 2,
  HXAPI_EXPORT_MOVIE = 3,
  HXAPI_EXPORT_PACKAGE = 4,
};

/** The further results of HXAPI_Export. */
enum {
  /** The user lacks HXAPI_PRIVILEGE_EXPORT_VIDEO. */
  HXAPI_EXPORT_NOT_ALLOWED = 1,
  /** The server wants a second reviewer for exports, and none was accepted (<hxapi/users.h>). */
  HXAPI_EXPORT_NEEDS_REVIEWER = 2,
};

/**
 * Arms an export to `name`, a path of the host's file system; the text is copied, and a relative path is taken from the
 * working folder of this call. An export that is running ends first.
 * Any type but those above arms an export that ends at its first frame without writing anything.
 * Returns 0 when armed, HXAPI_EXPORT_NOT_ALLOWED or HXAPI_EXPORT_NEEDS_REVIEWER with nothing armed and nothing ended,
 * and -1 for a NULL name.
 */
HXAPI_EXPORT int32_t HXAPI_Export(HXAPI_Handle handle, const char* name, uint32_t type);

/** The failure result of HXAPI_EndExport. */
enum { HXAPI_EXPORT_FAILED = 3 };

/**
 * Finishes and closes the export's files, sends its audit entries and disarms it. Returns HXAPI_EXPORT_FAILED when the
 * export that it ends, or one that ended since the last call, could not create a file for a camera that sent it a key
 * frame, could not write a frame or complete a file, or could not write its package, or when the user could not make it
 * once it took its sources (an export armed before the login); also when it left out a source that the container had no
 * room for or sound that the file cannot state, ended a camera's file or stream at a change of codec or an input's
 * sound at a change of codec or rate, or could not send its audit record. 0 otherwise, also when none is armed and for
 * an export that received no frame, which has written no file and sends no audit entry; -1 for a NULL handle. Each
 * failure is reported once, by the next call.
 */
HXAPI_EXPORT int32_t HXAPI_EndExport(HXAPI_Handle handle);

#endif
