/*
 * hxAPI: the client library of the Halvix video management system. This header includes the whole C interface.
 *
 * Handles
 *   One handle is one connection to one server. The library mirrors that server's configuration and status in the
 *   handle. Getters answer from the mirror and never touch the network. Setters queue a request and return: success
 *   means "queued", and the change shows in the mirror when the server reports it (HXAPI_EVENT_CONFIG).
 *   A NULL handle, or a shortage of memory, gives a function's failure value. No exception leaves the library.
 *
 * Threads
 *   The library starts no thread, installs no signal handler and prints nothing. Use a handle from one thread at a
 *   time; different handles may be used on different threads at once.
 *
 * Giving a handle time
 *   Nothing is sent or received unless the host drives the handle: with HXAPI_Select, or by waiting on HXAPI_GetSocket
 *   itself and calling HXAPI_IsWriting, HXAPI_Send and HXAPI_Recv.
 *
 * Window mode
 *   A handle that gets a window (HXAPI_CreateWindow) while it is open needs no polling: HXPLAT_PumpMessages receives,
 *   raises the events and keeps the connection alive, and requests leave as they are made. No event tells that the
 *   connection is lost; HXAPI_GetSocket returns -1 then. The handle stays on the window's thread, and the parent's
 *   procedure counts as a callback. A window that goes with its parent frees the handle (HXPLAT_WM_DESTROY).
 *
 * What blocks
 *   HXAPI_Open while it resolves a name; HXAPI_Select and HXPLAT_PumpMessages up to their time-outs; the logins
 *   up to the login time-out, unless HXAPI_SetNonBlocking is on; the searches up to the same time-out.
 *
 * Callbacks
 *   Events are raised on the driving thread, inside the call that caused them; their data lives until the callback
 *   returns. A callback may call anything on its handle, except that calls which would read the socket again (select,
 *   receive, a login or search that waits) fail while a packet is being handled. HXAPI_Close ends the handling of
 *   further packets. HXAPI_Cleanup closes at once and frees the handle when the outermost call returns.
 *   A callback must return normally: no exception, no longjmp.
 *
 * Losing the connection
 *   A malformed packet, a refused login or a socket error closes the connection; polling then returns -1. The library
 *   never reconnects by itself: call HXAPI_Open and HXAPI_Login again.
 *
 * Texts and structures
 *   Texts are zero-terminated bytes, passed on as the server holds them. The library keeps no pointer that it is
 *   given, other than the callback and its user pointer. Set a structure's leading `size` field to its sizeof.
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
