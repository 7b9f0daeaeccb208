/*
 * Serial ports: the server's own UARTs, and serial streams that reach it over IP. A port carries point-of-sale text
 * (<hxapi/serial_profiles.h>) or drives PTZ cameras.
 *
 * A port's id is the serial module's id with the port number in bits 8 to 15. It is a source like a camera: its text
 * can be streamed and searched.
 *
 * A text's size gives the room and receives the room needed. Requests read none of the sizes. An update of a port
 * that the server sent keeps what the structures do not hold, such as the port's streams, as the server wrote it.
 */
#ifndef HXAPI_SERIAL_PORTS_H
#define HXAPI_SERIAL_PORTS_H

#include <hxapi/base.h>

/** What a port is used for. The server numbers the other uses; a port that has one of those names a profile. */
enum {
  /** In a request: remove this IP port. */
  HXAPI_SERIAL_USE_DELETE = -1,
  HXAPI_SERIAL_USE_NONE = 0,
  /** Only for a UART. */
  HXAPI_SERIAL_USE_PTZ = 2,
  /** Assigned by the server alone. Of such a UART only the name can be changed. */
  HXAPI_SERIAL_USE_RESERVED = 5,
};

enum { HXAPI_PARITY_NONE = 0, HXAPI_PARITY_ODD = 1, HXAPI_PARITY_EVEN = 2 };
enum { HXAPI_FLOW_NONE = 0, HXAPI_FLOW_XON_XOFF = 1, HXAPI_FLOW_RTS_CTS = 2 };

/** The server numbers the types of IP port from 0. The last is the only one that has a remote port. */
enum { HXAPI_IP_PORT_TYPE_REMOTE = 3 };

/** Of HXAPI_EVENT_SERIAL_STATUS: the value for a UART whose status is not stated, and the record's `kind`. */
enum { HXAPI_SERIAL_STATUS_DEFAULT = 2 };
enum { HXAPI_SERIAL_KIND_UART = 0, HXAPI_SERIAL_KIND_IP = 1 };

/** Results, besides 0 and -1. */
enum {
  HXAPI_PORT_NO_RIGHTS = -2,
  HXAPI_PORT_UNKNOWN = -3,
  HXAPI_PORT_WRONG_OVERVIEW_SIZE = -3,
  /** From a getter, a wrong `size`; from a request, a NULL structure. */
  HXAPI_PORT_BAD_INFO = -4,

  HXAPI_UART_CANNOT_DELETE = -5,
  HXAPI_UART_UNKNOWN_PROTOCOL = -6,
  HXAPI_UART_NO_NAME = -7,
  HXAPI_UART_RESERVED_USE = -8,
  /** The port is reserved and has this name already. */
  HXAPI_UART_NOTHING_TO_CHANGE = -9,

  HXAPI_IP_PORT_NO_PTZ = -5,
  HXAPI_IP_PORT_NO_NAME = -6,
  HXAPI_IP_PORT_NO_ADDRESS = -7,
  HXAPI_IP_PORT_NO_PORT = -8,
};

/* What every user may know */

typedef struct HXAPI_SerialInfo {
  uint32_t size; /**< Set by the caller. The structure may end before `profile`. */
  char* name;    /**< Cut to fit. */
  uint32_t nameSize;
  int32_t profile; /**< The id of the port's profile; the server's bare number when that is unknown; -1 for none. */
} HXAPI_SerialInfo;

/** The number of ports of both kinds. */
HXAPI_EXPORT int32_t HXAPI_NumSerials(HXAPI_Handle handle);

/** A port, in ascending order of ids. 0 for an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetSerialId(HXAPI_Handle handle, uint32_t index);

/** Returns 0, or -1 for an unknown port or a structure that is too small. */
HXAPI_EXPORT int32_t HXAPI_GetSerialInfo(HXAPI_Handle handle, uint32_t port, HXAPI_SerialInfo* info);

/** A port of one kind, in ascending order of ids. 0 for an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetUartPortId(HXAPI_Handle handle, int32_t index);
HXAPI_EXPORT uint32_t HXAPI_GetIPPortId(HXAPI_Handle handle, int32_t index);

/* Settings. These functions need configuration rights, and copy a text whole or not at all. */

typedef struct HXAPI_SerialOverview {
  uint32_t size;     /**< sizeof(HXAPI_SerialOverview), set by the caller. */
  int32_t maxUse;    /**< The highest use that the server offers. */
  int32_t maxIpType; /**< The highest type of IP port that it offers. */
  int32_t hasAdvanceLineEnding;
  uint32_t uartPortCount;
  uint32_t ipPortCount;
} HXAPI_SerialOverview;

typedef struct HXAPI_UartPortInfo {
  uint32_t size; /**< sizeof(HXAPI_UartPortInfo), set by the caller. */
  char* name;
  uint32_t nameSize;
  int32_t use; /**< HXAPI_SERIAL_USE_* */
  char* port;  /**< The device's name on the server. A request does not read it. */
  uint32_t portSize;
  /**
   * A profile's id, which the request names by the profile's number as the server does, and 0 for a number that
   * names no profile of the point-of-sale section; an update that leaves it alone sends the server's number as it
   * came. For HXAPI_SERIAL_USE_PTZ, the id of a serial PTZ protocol.
   */
  uint32_t profile;
  int32_t baud;
  int32_t dataBits; /**< 6 to 8. */
  int32_t stopBits; /**< 0 or 2, as the server numbers them. */
  int32_t parity;   /**< HXAPI_PARITY_* */
  int32_t flow;     /**< HXAPI_FLOW_* */
  int32_t maxLineLen;
  char* lineEnding; /**< May hold control characters. A request leaves out one that is NULL or empty. */
  uint32_t lineEndingSize;
  int32_t timeout; /**< A request leaves out one that is not above 0. */
} HXAPI_UartPortInfo;

/** Fields that a UART has too mean the same. */
typedef struct HXAPI_IpPortInfo {
  uint32_t size; /**< sizeof(HXAPI_IpPortInfo), set by the caller. */
  char* name;
  uint32_t nameSize;
  int32_t use;
  uint32_t profile;
  int32_t type;
  char* address;
  uint32_t addressSize;
  int32_t ipPort;
  int32_t remotePort; /**< Sent only for HXAPI_IP_PORT_TYPE_REMOTE. */
  int32_t maxLineLen;
  char* lineEnding;
  uint32_t lineEndingSize;
  int32_t timeout;
} HXAPI_IpPortInfo;

/** Returns 0, -1 for NULL, HXAPI_PORT_NO_RIGHTS or HXAPI_PORT_WRONG_OVERVIEW_SIZE. */
HXAPI_EXPORT int32_t HXAPI_GetSerialOverview(HXAPI_Handle handle, HXAPI_SerialOverview* overview);

/** The bits of a port getter's positive result: the texts that found no room, and are not copied. */
enum { HXAPI_PORT_MISSING_NAME = 1, HXAPI_PORT_MISSING_PORT_OR_ADDRESS = 2, HXAPI_PORT_MISSING_LINE_ENDING = 4 };

/** Each returns 0, -1 for NULL, an HXAPI_PORT_* result, or HXAPI_PORT_MISSING_* bits, with the rest filled. */
HXAPI_EXPORT int32_t HXAPI_GetUartPortInfo(HXAPI_Handle handle, uint32_t port, HXAPI_UartPortInfo* info);
HXAPI_EXPORT int32_t HXAPI_GetIPPortInfo(HXAPI_Handle handle, uint32_t port, HXAPI_IpPortInfo* info);

/** Asks the server to change a UART. Returns 0 when queued, -1, or an HXAPI_PORT_* or HXAPI_UART_* result. */
HXAPI_EXPORT int32_t HXAPI_UpdateUartPortInfo(HXAPI_Handle handle, uint32_t port, const HXAPI_UartPortInfo* info);

/**
 * Asks the server to change or remove an IP port, or with `port` 0 to add one, whose number follows the highest in use.
 * Wait for the configuration that lists one new port before adding the next, or both get the same number.
 * Returns 0 when queued; an HXAPI_PORT_* or HXAPI_IP_PORT_* result; or -1, also when port 255 is in use.
 */
HXAPI_EXPORT int32_t HXAPI_UpdateIPPortInfo(HXAPI_Handle handle, uint32_t port, const HXAPI_IpPortInfo* info);

#endif
