/*
 * The server's network adapters and its limit on bandwidth. Each text's size field gives the room and receives the room
 * needed. The requests are sent for any user, and the server decides.
 */
#ifndef HXAPI_NETWORK_H
#define HXAPI_NETWORK_H

#include <hxapi/base.h>

typedef struct HXAPI_NetworkInfo {
  uint32_t size; /**< sizeof(HXAPI_NetworkInfo), set by the caller. */
  int32_t hasBonding;
  int32_t rate; /**< The limit on bandwidth: 0, or one of HXAPI_GetAvailableNetworkRates. */
  uint32_t adapterCount;
  int32_t adaptersAllowed;
  int32_t maxAdapters;
} HXAPI_NetworkInfo;

typedef struct HXAPI_NetworkRate {
  uint32_t size; /**< sizeof(HXAPI_NetworkRate), set by the caller. */
  int32_t rate;
  char* name;
  uint32_t nameSize;
} HXAPI_NetworkRate;

/** One of the adapters that make up a bond. */
typedef struct HXAPI_NetworkBondMember {
  uint32_t size; /**< sizeof(HXAPI_NetworkBondMember), set by the caller. */
  char* handle;
  uint32_t handleSize;
  char* displayName;
  uint32_t displayNameSize;
  char* macAddress;
  uint32_t macAddressSize;
  int32_t primary;
} HXAPI_NetworkBondMember;

typedef struct HXAPI_NetworkAdapter {
  uint32_t size; /**< sizeof(HXAPI_NetworkAdapter), or offsetof(servesDhcp) to leave that out. Set by the caller. */
  char* handle;  /**< The server's name for the adapter. */
  uint32_t handleSize;
  char* displayName;
  uint32_t displayNameSize;
  char* macAddress;
  uint32_t macAddressSize;
  char* ipAddress;
  uint32_t ipAddressSize;
  char* netmask;
  uint32_t netmaskSize;
  char* gateway;
  uint32_t gatewaySize;
  char* dns;
  uint32_t dnsSize;
  int32_t connected;
  int32_t linkSpeed; /**< -1 when unknown. */
  int32_t isBond;
  int32_t bondType; /**< -1 for an adapter that is no bond. */
  int32_t usesDhcp;
  HXAPI_NetworkBondMember* members;
  uint32_t memberCount; /**< In: the room at `members`. Out: their number. */
  int32_t servesDhcp;   /**< Negative when unknown. */
} HXAPI_NetworkAdapter;

/** Results of the getters, beside -1 for NULL. */
enum {
  HXAPI_NETWORK_RATES_NOT_COPIED = 1,
  HXAPI_NETWORK_RATE_NAME_NOT_COPIED = 2,
  HXAPI_NETWORK_BAD_SIZE = -2,
  HXAPI_NETWORK_BAD_INDEX = -3,
  HXAPI_NETWORK_BAD_MEMBER_SIZE = -4,
};

/** Returns 0, -1 or HXAPI_NETWORK_BAD_SIZE. */
HXAPI_EXPORT int32_t HXAPI_GetNetworkInfo(HXAPI_Handle handle, HXAPI_NetworkInfo* info);

/**
 * Lists the limits that the server offers. `count` gives the room and receives their number. Returns 0, -1,
 * HXAPI_NETWORK_RATES_NOT_COPIED when `rates` is NULL or too short, HXAPI_NETWORK_RATE_NAME_NOT_COPIED, or
 * HXAPI_NETWORK_BAD_SIZE at the first element of a wrong size.
 */
HXAPI_EXPORT int32_t HXAPI_GetAvailableNetworkRates(HXAPI_Handle handle, HXAPI_NetworkRate* rates, uint32_t* count);

/** The bits of what HXAPI_GetNetworkAdapter found no room for. */
enum {
  HXAPI_ADAPTER_HANDLE = 0x001,
  HXAPI_ADAPTER_DISPLAY_NAME = 0x002,
  HXAPI_ADAPTER_MAC_ADDRESS = 0x004,
  HXAPI_ADAPTER_IP_ADDRESS = 0x008,
  HXAPI_ADAPTER_NETMASK = 0x010,
  HXAPI_ADAPTER_GATEWAY = 0x020,
  HXAPI_ADAPTER_DNS = 0x040,
  HXAPI_ADAPTER_MEMBERS = 0x080,
  HXAPI_ADAPTER_MEMBER_HANDLE = 0x100,
  HXAPI_ADAPTER_MEMBER_DISPLAY_NAME = 0x200,
  HXAPI_ADAPTER_MEMBER_MAC_ADDRESS = 0x400,
};

/** Returns 0, HXAPI_ADAPTER_* bits, -1 or an HXAPI_NETWORK_BAD_* result. Pending settings show in place of current. */
HXAPI_EXPORT int32_t HXAPI_GetNetworkAdapter(HXAPI_Handle handle, uint32_t index, HXAPI_NetworkAdapter* adapter);

/** Results of the setters, beside -1. */
enum { HXAPI_NETWORK_NULL = -2, HXAPI_NETWORK_RATE_NOT_OFFERED = -3, HXAPI_NETWORK_HANDLE_NULL = -3 };

/** Sets the `rate`, and reads nothing else. Returns 0 when queued, -1, HXAPI_NETWORK_NULL or _RATE_NOT_OFFERED. */
HXAPI_EXPORT int32_t HXAPI_UpdateNetworkInfo(HXAPI_Handle handle, const HXAPI_NetworkInfo* info);

/**
 * Changes the adapter with the structure's `handle`; with `isBond` and `members`, makes it a bond of those. A bond with
 * a negative type is deleted. The MAC addresses, the link's state and the texts' sizes are not read.
 * Returns 0 when queued, HXAPI_NETWORK_NULL, HXAPI_NETWORK_HANDLE_NULL, or -1, also when another text is NULL or
 * `size` ends before `servesDhcp`.
 */
HXAPI_EXPORT int32_t HXAPI_UpdateNetworkAdapter(HXAPI_Handle handle, const HXAPI_NetworkAdapter* adapter);

#endif
