/*
 * hxAPI: the client library of the Halvix video management system. This header includes the whole C interface and
 * states the rules that hold for all of it. Each family's header says what its functions do, what each returns, and
 * how long the pointers that it takes and gives live. docs/guide.md walks a host through a first program.
 *
 * Handles
 *   One handle is one connection to one server. The library mirrors that server's configuration and status in the
 *   handle. Getters answer from the mirror and never touch the network. Setters queue a request and return: success
 *   means "queued", and the change shows in the mirror when the server reports it (HXAPI_EVENT_CONFIG).
 *   A NULL handle, or a shortage of memory, gives a function's failure value. No exception leaves the library.
 *
 * Threads
 *   The library starts no thread, installs no signal handler and prints nothing (but see HXAPI_DEBUG below). Use a
 *   handle from one thread at a time; different handles may be used on different threads at once, and share nothing
 *   but locked or constant tables. A handle with a window belongs to the window's thread. The functions that take no
 *   handle, or ignore it (HXAPI_GetVersion, HXAPI_GetUnmanagedOwnershipName, the id helpers of <hxapi/cameras.h>,
 *   HXAPI_GetInputTriggerId, HXAPI_GetUserGroupForRole, HXAPI_CheckFailoverCompatibility), may be called from any
 *   thread. A discovery object (<hxapi/discovery.h>) is apart from all handles.
 *
 * Giving a handle time
 *   Nothing is sent or received unless the host drives the handle: with HXAPI_Select, or by waiting on HXAPI_GetSocket
 *   itself and calling HXAPI_IsWriting, HXAPI_Send and HXAPI_Recv. <hxapi/connection.h> says how such a loop goes, and
 *   examples/own_loop.c is one.
 *
 * Window mode
 *   A handle that gets a window (HXAPI_CreateWindow) while it is open needs no polling: HXPLAT_PumpMessages receives,
 *   raises the events and keeps the connection alive, and requests leave as they are made. No event tells that the
 *   connection is lost; HXAPI_GetSocket returns -1 then. The handle stays on the window's thread, and the parent's
 *   procedure counts as a callback. A window that goes with its parent frees the handle (HXPLAT_WM_DESTROY).
 *
 * What blocks, and for how long
 *   - HXAPI_Open resolves the host's name with the system's resolver (getaddrinfo), which blocks for as long as the
 *     resolver takes: the hosts file, DNS, and their time-outs when a name server does not answer. A dotted IPv4
 *     address is not looked up. The connection itself does not block: a refusal shows later, as a failed login or poll.
 *   - HXAPI_Login and HXAPI_LoginWithToken wait until the server's configuration and status have been applied, or for
 *     the login time-out (HXAPI_SetTimeout, 10 seconds by default), polling in slices of at most a second and raising
 *     events meanwhile. With HXAPI_SetNonBlocking they return at once. A single sign-on may also block while the
 *     Kerberos library asks its own server for a ticket.
 *   - The searches of <hxapi/search.h> wait for the server's first answer for up to the same time-out, also on a
 *     non-blocking handle; the two trigger searches wait only on a blocking one.
 *   - HXAPI_Select and HXPLAT_PumpMessages wait up to their time-outs; a discovery's run until it is stopped.
 *   - Files are written on the thread that drives the handle: an export's as its frames arrive, a search's temporary
 *     file, and the pictures of HXAPI_SaveDib and its kin. libavcodec and the plug-ins load the first time that they
 *     are needed.
 *   Everything else returns without waiting.
 *
 * Callbacks
 *   Events are raised on the driving thread, inside the call that caused them: mostly HXAPI_Select, HXAPI_Recv,
 *   HXPLAT_PumpMessages and the calls that wait, but also calls such as HXAPI_IsWriting (the keep-alive) and
 *   HXAPI_SetFrame. An event's data, and all that it or its value points to, lives until the callback returns.
 *   A callback may call anything on its handle, and on the other handles of its thread, except that the calls which
 *   would read the socket again fail while a packet is being handled: HXAPI_Select, HXAPI_Recv, a login that waits,
 *   a search that waits, and HXPLAT_PumpMessages inside a pump. An event that no packet raised (those of
 *   HXAPI_SetFrame, of the keep-alive in HXAPI_IsWriting or HXAPI_Select before it reads) leaves them free: from its
 *   callback HXAPI_Select reads and raises events, and a search runs whole. HXAPI_Close from a callback closes the
 *   connection at once: the packet in hand raises nothing more, and no further packet is handled, while the calls that
 *   the callback goes on to make (HXAPI_SetFrame, say) raise their own events; events of packets come again from the
 *   next connection. HXAPI_Cleanup closes at once, raises nothing more, and frees the handle when the outermost call
 *   returns. A call from the callback may replace what the event's data points into, so read the data before making
 *   it. A callback must return normally: no exception, no longjmp. Its result is ignored.
 *
 * Losing the connection, and reconnecting
 *   A malformed packet, a refused login, a socket error or the server's hang-up closes the connection; HXAPI_Select,
 *   HXAPI_Recv and HXAPI_Send then return -1, and HXAPI_GetSocket -1. A silent server is not a lost one: after two
 *   heartbeat intervals without data (HXAPI_SetDiscoverInterval) HXAPI_EVENT_SERVER_SILENT comes with 1, and with 0
 *   when data comes again; whether to give up is the host's choice (HXAPI_Close).
 *   The library never reconnects by itself. To reconnect, call HXAPI_Open and HXAPI_Login on the same handle, with the
 *   password again: the library wipes it once it has been used. The handle keeps its callback and settings, and its
 *   mirror until the new configuration replaces it. Streams must be asked for again, and searches made again. A window
 *   goes on driving only the connection that was open when it was made, so a new one is polled. Wait between attempts:
 *   each costs the server a key exchange and a login.
 *
 * Texts, structures and pointers
 *   Texts are zero-terminated bytes, passed on as the server holds them: UTF-8 when HXAPI_IsServerUTF8 returns 1, and
 *   otherwise in the server's own code page, except that a character reference in a server's document (&#233;) arrives
 *   in UTF-8. The library neither checks nor converts: a host's text goes to the server byte for byte, so give it in
 *   the server's encoding. Getters copy texts in three ways. With `size` passed by pointer, it receives the size that
 *   the text needs, also when the buffer is NULL or too small (HXAPI_GetSoftTriggerGuid takes it by value and returns
 *   that size instead); the function's header gives the result. A structure's
 *   text field has a size field of its own, or a bit in the result, as its header says. The rest take `size` by value
 *   and cut the text to fit, always terminated, with no way to learn its length: HXAPI_GetServerModel,
 *   HXAPI_GetServerSerial, HXAPI_GetServerDescription, HXAPI_GetServerVersion, HXAPI_GetServerPackageType,
 *   HXAPI_GetCameraName, HXAPI_GetDeviceName, HXAPI_GetType, HXAPI_GetDeviceModel, HXAPI_GetDeviceIP,
 *   HXAPI_GetDeviceSerial, HXAPI_GetDeviceSerialCanonical, HXAPI_GetStorageName, HXAPI_GetStorageType,
 *   HXAPI_GetStorageMessage, HXAPI_GetStorageDrive, HXAPI_GetDriveName, HXAPI_GetDriveMessage, HXAPI_GetTargetAddress,
 *   HXAPI_GetTargetMountPoint, HXAPI_GetSoftTriggerName, HXAPI_GetInputTriggerName, HXAPI_GetInputTriggerNameEx,
 *   HXAPI_GetUserName, HXAPI_GetPTZPresetName, HXAPI_GetViewDescription and HXAPI_GetViewDescriptionEx. Set a
 *   structure's leading `size` field to its sizeof. The library keeps no pointer that it is given, other than the
 *   callbacks and their user pointers; texts and lists are copied, or read only during the call. What it hands out
 *   lives as its header says, and never beyond the handle: event data until the callback returns, pointers into the
 *   mirror until it changes.
 *
 * Other languages
 *   Everything of this header is C99: functions of the library with the C calling convention, structures, and
 *   constants as enums and macros, with a few macros that unpack message parameters. One function is not in the
 *   library: HXAPI_PutSearchText of <hxapi/search.h>, which is static inline. Two headers are C++ only and not part of
 *   this one: <hxapi/discovery.h> (server discovery) and <hxapi/audio_codecs.h> (two audio codecs as classes).
 *   <hxapi/plugins/> is for those who write plug-ins.
 *
 * Settings
 *   The library reads no configuration file. Environment variables set what a deployment shares: HXAPI_DEBUG=1 sends
 *   debug lines to standard error, among them one that says why a connection, a login, a stream, a search, an export
 *   or a saved picture failed. Each is one line of at most 255 bytes: a control character in it, which a server's
 *   text may bring, is written as \xHH. HXAPI_SPAKE2_M, HXAPI_SPAKE2_N, HXAPI_SETTINGS_KEY, HXAPI_CONTAINER_KEY and
 *   HXAPI_DISCOVERY_NAMESPACE hold what the servers and files agree on (README.md). A malformed value fails the
 *   operation that needs it.
 */
#ifndef HXAPI_HXAPI_H
#define HXAPI_HXAPI_H

#include <hxapi/access_control.h>
#include <hxapi/analytics.h>
#include <hxapi/associations.h>
#include <hxapi/audit.h>
#include <hxapi/auto_connections.h>
#include <hxapi/base.h>
#include <hxapi/binary_data.h>
#include <hxapi/callback.h>
#include <hxapi/cameras.h>
#include <hxapi/cases.h>
#include <hxapi/connection.h>
#include <hxapi/device_templates.h>
#include <hxapi/devices.h>
#include <hxapi/event_kinds.h>
#include <hxapi/event_links.h>
#include <hxapi/export.h>
#include <hxapi/failover.h>
#include <hxapi/groups.h>
#include <hxapi/indicators.h>
#include <hxapi/monitoring.h>
#include <hxapi/network.h>
#include <hxapi/ownership.h>
#include <hxapi/pictures.h>
#include <hxapi/platform.h>
#include <hxapi/poe.h>
#include <hxapi/profiles.h>
#include <hxapi/ptz.h>
#include <hxapi/rights.h>
#include <hxapi/schedules.h>
#include <hxapi/search.h>
#include <hxapi/sensors.h>
#include <hxapi/serial_ports.h>
#include <hxapi/serial_profiles.h>
#include <hxapi/server.h>
#include <hxapi/server_log.h>
#include <hxapi/storage.h>
#include <hxapi/streaming.h>
#include <hxapi/triggers.h>
#include <hxapi/users.h>
#include <hxapi/video_push.h>
#include <hxapi/views.h>
#include <hxapi/window.h>

#endif
