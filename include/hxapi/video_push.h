/*
 * Video push: one client drives what another shows, through the server. A client offers itself as a push target under
 * identities of its own (HXAPI_UpdateVideoPushClient); the server lists the targets that it knows in each status, and
 * a user with HXAPI_PRIVILEGE_ALLOW_REMOTE pushes a live view, a tour or display settings to them. The receiving
 * handle raises HXAPI_EVENT_VIDEO_PUSH, and may answer with HXAPI_VideoPushAcknowledgement.
 *
 * All of it needs a server that supports remote clients. Identities and targets are named by GUID texts, compared
 * exactly. Both belong to one connection: HXAPI_Close forgets them, and the next connection starts without any, as a
 * new handle does. Client types, flags and message counts are the hosts' own: the library carries the numbers.
 */
#ifndef HXAPI_VIDEO_PUSH_H
#define HXAPI_VIDEO_PUSH_H

#include <hxapi/base.h>

/** A client type that the server does not state. */
enum { HXAPI_VIDEO_PUSH_DEFAULT_TYPE = 3 };

/** As `type` in HXAPI_UpdateVideoPushClient: remove the identity. */
enum { HXAPI_VIDEO_PUSH_REMOVE = -1 };

/** An identity of this client, or a push target. */
typedef struct HXAPI_VideoPushClientInfo {
  uint32_t size; /**< sizeof(HXAPI_VideoPushClientInfo), for HXAPI_GetVideoPushTarget. */
  /** The client's name. A target's is copied whole or not at all; NULL in an update is the empty name. */
  char* name;
  uint32_t nameSize; /**< In, the room at `name`; out, the room needed. */
  /**
   * The GUID text. An update whose buffer is NULL or holds the empty text gets a new identity, whose text is written
   * here when the buffer has room for it; otherwise the identity is named by the text up to its first zero, or by its
   * first `guidSize` bytes when they hold none.
   */
  char* guid;
  uint32_t guidSize; /**< As `nameSize`. */
  int32_t type;      /**< HXAPI_VIDEO_PUSH_REMOVE in an update removes the identity. */
  uint32_t flags;
  int32_t maxPanels; /**< The most panes that the client shows. */
} HXAPI_VideoPushClientInfo;

/**
 * The number of push targets of the last status. They stay until the next status that lists users or HXAPI_Close, and
 * are read before the directory's events of that status.
 */
HXAPI_EXPORT int32_t HXAPI_GetNumVideoPushTargets(HXAPI_Handle handle);

enum { HXAPI_VIDEO_PUSH_BAD_INFO = -2 };

/**
 * Copies push target `index`. Returns 0, -1 for an index out of range, HXAPI_VIDEO_PUSH_BAD_INFO for a NULL `info` or
 * a `size` below its sizeof, or else the larger room needed by a text that was not copied.
 */
HXAPI_EXPORT int32_t HXAPI_GetVideoPushTarget(HXAPI_Handle handle, uint32_t index, HXAPI_VideoPushClientInfo* info);

/** The refusals of HXAPI_UpdateVideoPushClient. Only a refused send (-1) changes the identities all the same. */
enum {
  /** The server does not support remote clients. */
  HXAPI_VIDEO_PUSH_UNSUPPORTED = -2,
  /** Flags without a name. */
  HXAPI_VIDEO_PUSH_FLAGS_WITHOUT_NAME = -3,
  /** A new GUID was made, but `guidSize` is below HXAPI_GUID_TEXT_SIZE. It receives that. */
  HXAPI_VIDEO_PUSH_GUID_NO_ROOM = -4,
  /** Another client has the GUID. */
  HXAPI_VIDEO_PUSH_GUID_TAKEN = -5,
  /** A removal without a GUID. */
  HXAPI_VIDEO_PUSH_REMOVE_WITHOUT_GUID = -6,
  /** A removal of a GUID that is no identity of this client. */
  HXAPI_VIDEO_PUSH_NOT_OWN = -7,
};

/**
 * Adds, changes or removes an identity under which this client is a push target, and sends the whole list of them.
 * Returns 0 when queued, -1 for a NULL `info` or when the send queue refused it (the change then stays, for the next
 * update to send), or a refusal.
 */
HXAPI_EXPORT int32_t HXAPI_UpdateVideoPushClient(HXAPI_Handle handle, HXAPI_VideoPushClientInfo* info);

/** The header of a push, and of the event that reports one. */
typedef struct HXAPI_VideoPushMessage {
  /**
   * Ties a push to its acknowledgement. A push whose buffer holds the empty text gets a new GUID text here, and
   * `sessionGuidSize` becomes HXAPI_GUID_TEXT_SIZE; otherwise the text up to its first zero, or its first
   * `sessionGuidSize` bytes when they hold none, is sent. In an acknowledgement, a zero-terminated text.
   */
  char* sessionGuid;
  uint32_t sessionGuidSize; /**< The room at `sessionGuid`. */
  const char* toGuids;      /**< The receivers, in whatever form the hosts agree on. Passed on as it is. */
  const char* fromGuid;     /**< One of this client's identities. */
  uint32_t messageCount;    /**< Passed on as it is. */
} HXAPI_VideoPushMessage;

/** What is shown full screen, and what is hidden. */
enum { HXAPI_PUSH_FULL_SCREEN = 1, HXAPI_PUSH_HIDE_TOOLBAR = 2, HXAPI_PUSH_HIDE_NAV_PANEL = 4 };

/** The data of HXAPI_EVENT_VIDEO_PUSH. It, and all it points to, lives until the callback returns. */
typedef struct HXAPI_VideoPushEvent {
  const HXAPI_VideoPushMessage* message; /**< Its texts are empty where the sender gave none. */
  /** By the event's value: the tour's name, the view's name (its session GUID), the acknowledgement's text, or NULL. */
  const char* text;
  uint32_t displayFlags; /**< HXAPI_PUSH_* */
} HXAPI_VideoPushEvent;

/** The value of HXAPI_EVENT_VIDEO_PUSH: what was pushed. */
enum {
  HXAPI_PUSHED_OTHER = 0,
  HXAPI_PUSHED_DISPLAY_SETTINGS = 1,
  /** A live view. While the callback runs, the view getters know it under its session GUID, as a view of
   * HXAPI_VIEWS_SERVER, in place of any view of that name. */
  HXAPI_PUSHED_VIEW = 2,
  HXAPI_PUSHED_TOUR = 3,
  HXAPI_PUSHED_ACKNOWLEDGEMENT = 4,
};

/** The refusals of the pushes and of the acknowledgement. None of them sends anything. */
enum {
  /** The server does not support remote clients, or the user lacks HXAPI_PRIVILEGE_ALLOW_REMOTE. */
  HXAPI_PUSH_NOT_ALLOWED = -2,
  /** `message`, or a text that the push needs, is NULL. */
  HXAPI_PUSH_MISSING_ARGUMENT = -3,
  /** `fromGuid` is no identity of this client. */
  HXAPI_PUSH_NOT_OWN = -4,
  /** The session GUID buffer is NULL, or would take a new GUID and is too small: `sessionGuidSize` receives the room
   * needed. */
  HXAPI_PUSH_SESSION_NO_ROOM = -5,
  /** The server has no tour of that name. */
  HXAPI_PUSH_NO_TOUR = -6,
};

/**
 * Pushes a live view of `count` sources: cameras (digital-PTZ cameras as their source camera, with their position),
 * camera groups with a map, point-of-sale ports and one audio input. Each source but the audio input takes the next
 * pane, as does an id of 0. With `layout` below HXAPI_GetNumCustomLayouts the panes lie in that custom layout, else in
 * the standard one for their number. Returns 0 when queued, -1 when not, or a refusal.
 */
HXAPI_EXPORT int32_t HXAPI_VideoPushLiveView(HXAPI_Handle handle, HXAPI_VideoPushMessage* message,
                                             const uint32_t* sources, uint32_t count, uint32_t layout);

/** Pushes one of the server's tours (HXAPI_VIEWS_SERVER). Returns as HXAPI_VideoPushLiveView does. */
HXAPI_EXPORT int32_t HXAPI_VideoPushLiveTour(HXAPI_Handle handle, HXAPI_VideoPushMessage* message, const char* tour);

/** Pushes HXAPI_PUSH_* flags. Returns as HXAPI_VideoPushLiveView does. */
HXAPI_EXPORT int32_t HXAPI_VideoPushDisplaySettings(HXAPI_Handle handle, HXAPI_VideoPushMessage* message,
                                                    uint32_t flags);

/**
 * Answers a push, with its session GUID, and a text that the hosts agree on (NULL for none). Needs neither the
 * server's support nor the right. Returns 1 when queued, 0 when not, HXAPI_PUSH_MISSING_ARGUMENT (a NULL message or
 * header text) or HXAPI_PUSH_NOT_OWN.
 */
HXAPI_EXPORT int32_t HXAPI_VideoPushAcknowledgement(HXAPI_Handle handle, HXAPI_VideoPushMessage* message,
                                                    const char* result);

#endif
