/*
 * A handle's life: connecting, logging in and keeping the connection moving.
 *
 * A loop of the host's own (examples/own_loop.c), each turn:
 *   - Ask HXAPI_GetSocket for the descriptor. It is -1 once the connection is closed, and each HXAPI_Open makes a new
 *     one, which may have the old one's number: ask every turn, or at least after each HXAPI_Open, and register it
 *     anew with a poller that keeps registrations (epoll). Never close it yourself.
 *   - Call HXAPI_IsWriting, which also runs the keep-alive, and wait for POLLIN, with POLLOUT while it is above 0.
 *     Nothing is queued while the connection is being made, so no POLLOUT is needed for it: the server speaks first,
 *     and a refused or failed connection shows as POLLERR or POLLHUP. Wait no longer than a second or so at a time,
 *     so that the keep-alive is kept.
 *   - On POLLIN, POLLHUP or POLLERR call HXAPI_Recv. It reads once and handles every whole packet that has arrived,
 *     keeping a partial one for the next read; it need not drain the socket, since what stays unread makes the next
 *     wait return at once. After an error or a hang-up it has closed the connection and returns -1.
 *   - On POLLOUT call HXAPI_Send.
 *
 * A non-blocking login (HXAPI_SetNonBlocking) is complete, as a blocking HXAPI_Login would return, at the first
 * HXAPI_EVENT_STATUS after HXAPI_EVENT_LOGIN with HXAPI_LOGIN_ACCEPTED (plus HXAPI_LOGIN_NEGOTIATED after a token or
 * single sign-on): the configuration and the status have then been applied. (A server that has no status to give says
 * so with HXAPI_EVENT_CONFIG and the value 0xFFFF.)
 *
 * When a blocking login fails with no event, the connection was not made or the server said nothing:
 *   - refused, or reset: the login returns within a round trip, and HXAPI_GetSocket is -1 afterwards;
 *   - unreachable: the login waits out its time-out, and HXAPI_GetSocket stays open but the descriptor is not
 *     writable (poll for POLLOUT with a time-out of 0), since the connection is still being made; a network that
 *     reports the host unreachable ends it sooner, as a refusal;
 *   - silent: the same wait, but the descriptor is writable: connected, and the server never introduced itself
 *     (no HXAPI_EVENT_CONNECTED).
 * With HXAPI_DEBUG=1 a debug line names what failed (connecting to, reading from or writing to the server's address)
 * and the system's own reason, such as "Connection refused"; a hang-up and a failed login say so, the login with what
 * its outcome means, and so does a peer whose bytes are no packet (another kind of server at the port). A login that
 * waits out its time-out says what it waited for: the connection (unreachable), the server's hello (silent), the
 * login's answer, or the documents; one that cannot be sent at all says why.
 */
#ifndef HXAPI_CONNECTION_H
#define HXAPI_CONNECTION_H

#include <hxapi/base.h>

/** Why a socket call failed. The numbers are the interface's own, not errno values. */
enum {
  HXAPI_SOCKET_OPERATION_ABORTED = 995,
  HXAPI_SOCKET_INTERRUPTED = 10004,
  HXAPI_SOCKET_ACCESS_DENIED = 10013,
  HXAPI_SOCKET_INVALID_ARGUMENT = 10022,
  HXAPI_SOCKET_TOO_MANY_FILES = 10024,
  HXAPI_SOCKET_WOULD_BLOCK = 10035,
  HXAPI_SOCKET_NOT_A_SOCKET = 10038,
  HXAPI_SOCKET_MESSAGE_TOO_LONG = 10040,
  HXAPI_SOCKET_FAMILY_NOT_SUPPORTED = 10047,
  HXAPI_SOCKET_ADDRESS_IN_USE = 10048,
  HXAPI_SOCKET_ADDRESS_NOT_AVAILABLE = 10049,
  HXAPI_SOCKET_NETWORK_DOWN = 10050,
  HXAPI_SOCKET_NETWORK_UNREACHABLE = 10051,
  HXAPI_SOCKET_CONNECTION_ABORTED = 10053,
  HXAPI_SOCKET_CONNECTION_RESET = 10054,
  HXAPI_SOCKET_NO_BUFFER_SPACE = 10055,
  HXAPI_SOCKET_NOT_CONNECTED = 10057,
  HXAPI_SOCKET_TIMED_OUT = 10060,
  HXAPI_SOCKET_CONNECTION_REFUSED = 10061,
  HXAPI_SOCKET_HOST_UNREACHABLE = 10065,
  HXAPI_SOCKET_OTHER_ERROR = 10107,
  HXAPI_SOCKET_HOST_NOT_FOUND = 11001,
  HXAPI_SOCKET_RESOLVER_TRY_AGAIN = 11002,
  HXAPI_SOCKET_RESOLVER_FAILED = 11003,
  HXAPI_SOCKET_HOST_HAS_NO_ADDRESS = 11004,
};

/** The outcome of a login: the value of HXAPI_EVENT_LOGIN and HXAPI_EVENT_LOGIN_RESULT. */
enum {
  HXAPI_LOGIN_ACCEPTED = 0,
  /** The server's own reasons for a refusal take the values from FIRST to LAST. */
  HXAPI_LOGIN_REFUSED_FIRST = 1,
  HXAPI_LOGIN_REFUSED_LAST = 5,
  /** The password exchange failed: the password is wrong, or the peer does not know it. */
  HXAPI_LOGIN_EXCHANGE_FAILED = 6,
  /** The server offered no way to log in that this connection may use. */
  HXAPI_LOGIN_NOT_SENT = 7,
  /** The server's answer was malformed or unknown. */
  HXAPI_LOGIN_UNKNOWN = 255,
  /** Added to the outcome in HXAPI_EVENT_LOGIN when the login used a token or single sign-on. */
  HXAPI_LOGIN_NEGOTIATED = 0x100,
};

/** The data of HXAPI_EVENT_LOGIN_RESULT. */
typedef struct HXAPI_LoginResult {
  int32_t loginType;   /**< 0 or less for the session's own login; -1 when the server named none. */
  uint32_t negotiated; /**< 1 for a token or single sign-on. */
} HXAPI_LoginResult;

/** One library or plug-in of the server. No text is NULL. */
typedef struct HXAPI_Module {
  const char* name;
  const char* fileName;
  const char* version;
  uint32_t opened;   /**< Non-zero when the server loaded it. */
  uint32_t openCode; /**< Why it did not. */
} HXAPI_Module;

/** The data of HXAPI_EVENT_MODULES. */
typedef struct HXAPI_ModuleList {
  const HXAPI_Module* modules;
  uint32_t count;
} HXAPI_ModuleList;

/** Makes a handle that is not connected yet. Returns NULL when memory is short. */
HXAPI_EXPORT HXAPI_Handle HXAPI_Init(void);

/**
 * Closes the connection and frees the handle, which must not be used again. No event follows, also when it is called
 * from the callback. Returns 1, or 0 for a NULL handle.
 */
HXAPI_EXPORT int32_t HXAPI_Cleanup(HXAPI_Handle handle);

/**
 * Starts connecting to `host` (a name or an IPv4 address), after closing any open connection. Blocks while a name is
 * resolved, but not for the connection itself: a refusal shows later, as a failed login or poll.
 * Returns 0, -1 for a missing host or port 0, or an HXAPI_SOCKET_* error.
 */
HXAPI_EXPORT int32_t HXAPI_Open(HXAPI_Handle handle, const char* host, uint16_t port);

/**
 * Closes the connection and drops what was not sent yet. The handle keeps its settings, and what the server's
 * documents told stays readable until the next connection's documents replace it; the rights stay until the next
 * login. What belongs to the connection alone ends here: a password exchange under way, a request for the server's
 * settings, the video-push identities and targets, the cases (<hxapi/cases.h>), the second reviewer's settings and
 * acceptance (<hxapi/users.h>), the audit record being collected (<hxapi/audit.h>), the search under way and an export
 * that has begun a file (<hxapi/search.h>, <hxapi/export.h>), the live streams (ask for them again; the next server is
 * asked to stop none of them) and the cameras' pictures (HXAPI_SetFrame draws a searched one again while the stored
 * frames last). The next connection's first configuration reports no additions, as a new handle's does, and leaves
 * nothing of another server's: a table whose section it lacks is empty, as on a new handle, and a search's stored
 * frames are gone. The handle can be opened again. Returns 0, also when nothing was open, or -1 when the socket could
 * not be closed.
 */
HXAPI_EXPORT int32_t HXAPI_Close(HXAPI_Handle handle);

/**
 * Logs in. Call it once after each HXAPI_Open, before polling. A user of the form name@domain tries single sign-on
 * first: a Kerberos ticket for the server, in the realm that the domain names in upper case, got with the password or,
 * for an empty password, from the user's ticket cache. Where that fails the password serves. Getting the ticket may
 * block while the Kerberos server is asked. A server that offers the password exchange gets a proof of the password,
 * never the password, and from then on the session takes nothing plain that has something to seal; any other server
 * gets the password in the login document, protected only by the first key exchange (the README says what each way
 * withstands). Blocks until the server's configuration and status have arrived or the login time-out has passed,
 * unless the handle is non-blocking; a non-blocking host may also log in from inside HXAPI_EVENT_CONNECTED.
 * HXAPI_EVENT_LOGIN gives the outcome.
 * Returns 0, or -1 for a missing user or password (an empty password is allowed), a refusal, a lost connection, the
 * time-out (the connection then stays open), a blocking call while a packet is being handled (<hxapi/hxapi.h>), or a
 * handle that is closed or whose connection has handled the server's hello already, where no login could be sent.
 * The password is kept only until the hello takes it, the login fails or the connection closes.
 */
HXAPI_EXPORT int32_t HXAPI_Login(HXAPI_Handle handle, const char* user, const char* password);

/**
 * As HXAPI_Login, with a session token. An empty token stands for single sign-on as the user whose tickets the process
 * holds. Where no ticket can be had, the login falls back to a password login with an empty password, under the user
 * name that the handle holds: one given to a login that was never sent, else the empty name. A server that offers the
 * password exchange receives its opening for that name, another server a login document with that name and an empty
 * password. On a handle that was never given a user name the call returns as soon as the token is queued: poll on, and
 * watch for HXAPI_EVENT_LOGIN. A NULL token with a length gives -1.
 */
HXAPI_EXPORT int32_t HXAPI_LoginWithToken(HXAPI_Handle handle, const void* token, uint32_t length);

/** Sets how long a login, and a search for recordings, may block: 10 seconds by default. */
HXAPI_EXPORT void HXAPI_SetTimeout(HXAPI_Handle handle, uint32_t seconds);

/**
 * With a non-zero `flag`, logins and the trigger searches return at once and complete while the host polls; the other
 * searches still wait for the server's first answer. Returns 0.
 */
HXAPI_EXPORT int32_t HXAPI_SetNonBlocking(HXAPI_Handle handle, int32_t flag);

/**
 * Waits up to `timeoutMs` for the socket, then reads, raises events and writes. Also keeps the connection alive.
 * Returns 0 when nothing happened, a positive number when something did, and -1 when the connection is closed or the
 * call comes from a callback while a packet is being handled (<hxapi/hxapi.h>).
 */
HXAPI_EXPORT int32_t HXAPI_Select(HXAPI_Handle handle, uint32_t timeoutMs);

/**
 * For a host that waits on HXAPI_GetSocket itself: reads once, without blocking, and raises the events of every whole
 * packet that arrived; a partial one waits for the next read. Returns 0, or -1 when the connection is closed (also by
 * this read: an error or the server's hang-up) or the call comes from a callback while a packet is being handled.
 */
HXAPI_EXPORT int32_t HXAPI_Recv(HXAPI_Handle handle);

/** Writes as much of what is queued as the socket takes without blocking. Returns 0, or -1 when it is closed. */
HXAPI_EXPORT int32_t HXAPI_Send(HXAPI_Handle handle);

/**
 * The heartbeat check, and the bytes waiting for HXAPI_Send. It queues the keep-alive when the heartbeat is due and
 * raises HXAPI_EVENT_SERVER_SILENT (HXAPI_SetDiscoverInterval), so a host with a loop of its own calls it before every
 * wait. Returns the number of bytes waiting to be sent, the keep-alive included.
 */
HXAPI_EXPORT int32_t HXAPI_IsWriting(HXAPI_Handle handle);

/** Returns the socket's descriptor, or the listening one's, which stays the handle's; -1 when it is closed. */
HXAPI_EXPORT int32_t HXAPI_GetSocket(HXAPI_Handle handle);

/**
 * Adopts a connected socket and makes it non-blocking. The password is never sent over such a socket, so the server
 * must offer the password exchange. Returns 0, and the handle owns the socket; or -1, and the caller still does, when
 * the handle is open already or `socket` is not a descriptor above 0.
 */
HXAPI_EXPORT int32_t HXAPI_SetSocket(HXAPI_Handle handle, int32_t socket);

/**
 * Turns a closed handle into one that waits for servers to connect in, on every address of the machine at `port`; 0
 * lets the system choose one, which getsockname on HXAPI_GetSocket tells. Each HXAPI_Select, which returns 1 when it
 * has tried to accept a connection, hands each new connection to the host in HXAPI_EVENT_ACCEPTED, as a handle that
 * is connected and needs only HXAPI_Login; without a callback the connection is closed at once. The listening handle
 * itself receives nothing. HXAPI_Close stops it, and it can then listen again or connect out.
 * Returns 0, -1 when the handle is open or listening already, or an HXAPI_SOCKET_* error, after which it is closed.
 */
HXAPI_EXPORT int32_t HXAPI_Listen(HXAPI_Handle handle, uint16_t port);

/** The data of HXAPI_EVENT_ACCEPTED. */
typedef struct HXAPI_AcceptedConnection {
  /** A handle of its own, which the host drives like any other and frees with HXAPI_Cleanup. NULL after a failure. */
  HXAPI_Handle handle;
  const char* address; /**< The server's dotted IPv4 address, until the callback returns; NULL when unknown. */
  uint16_t port;       /**< The server's port. */
  uint16_t reserved;
} HXAPI_AcceptedConnection;

/** The result of HXAPI_Discover when nothing could be queued. */
enum { HXAPI_KEEPALIVE_NOT_QUEUED = 1 };

/** The keep-alive: queues an empty hello now. Returns 0, or HXAPI_KEEPALIVE_NOT_QUEUED, also when it is closed. */
HXAPI_EXPORT int32_t HXAPI_Discover(HXAPI_Handle handle);

/**
 * The heartbeat interval: 30 seconds by default. After one silent interval the library sends a keep-alive, after the
 * second (or the first, on a handle that has heard nothing yet) it raises HXAPI_EVENT_SERVER_SILENT. The server learns
 * the value when the next connection opens. 0 does not switch it off: each millisecond without data is then an
 * interval. Seconds whose milliseconds 64 bits cannot hold give the longest interval, 2^64 - 1 milliseconds, instead
 * of wrapping round to a short one. Returns the low 32 bits of the interval in milliseconds.
 */
HXAPI_EXPORT uint32_t HXAPI_SetDiscoverInterval(HXAPI_Handle handle, uint64_t seconds);

/**
 * Sets how often a password exchange is repeated for a fresh key: hourly by default, never with 0. It repeats only
 * after a password exchange that this connection's server accepted. Each exchange runs to its end (the server's answer,
 * our proof, the server's result) before the next begins, and the interval counts from that end, so a host that polls
 * seldom only makes it later. One whose answer has not come an interval after it began, while nothing that the server
 * sent waits to be read, gives way to a new one; a late answer to it changes nothing. One that cannot start, for the
 * send queue is full, is tried again an interval later. An accepted exchange raises HXAPI_EVENT_LOGIN and
 * HXAPI_EVENT_LOGIN_RESULT with HXAPI_LOGIN_ACCEPTED again, as the first login did: a host that starts its streams at
 * the login starts them at the first one only. A refused exchange ends the connection (HXAPI_EVENT_LOGIN).
 * Seconds whose milliseconds 64 bits cannot hold give the longest interval, 2^64 - 1 milliseconds, instead of wrapping
 * round to a short one. Returns the low 32 bits of the interval in milliseconds.
 */
HXAPI_EXPORT uint32_t HXAPI_SetReauthenticationInterval(HXAPI_Handle handle, uint64_t seconds);

/** With `on` above 0, each login asks the server to leave this client's auditing to the client. Returns 1 or 0. */
HXAPI_EXPORT int32_t HXAPI_SetSelfAuditing(HXAPI_Handle handle, int32_t on);

#endif
