/* Devices that are Power-over-Ethernet switches. The requests are sent for any user, and the server decides. */
#ifndef HXAPI_POE_H
#define HXAPI_POE_H

#include <hxapi/base.h>

/** A value that the server does not state is 0. */
typedef struct HXAPI_PoeDeviceInfo {
  uint32_t size; /**< sizeof(HXAPI_PoeDeviceInfo), set by the caller. */
  uint32_t portCount;
  int32_t maxPower;
  int32_t rows; /**< Of the grid in which the ports sit. */
  int32_t columns;
} HXAPI_PoeDeviceInfo;

/** Each text's size field gives the room and receives the room needed. */
typedef struct HXAPI_PoePortInfo {
  uint32_t size; /**< sizeof(HXAPI_PoePortInfo), set by the caller. */
  int32_t number;
  char* name;
  uint32_t nameSize;
  char* macAddress;
  uint32_t macAddressSize;
} HXAPI_PoePortInfo;

/** The data of HXAPI_EVENT_POE_PORT. From `present` on, what the switch does not report is -1. */
typedef struct HXAPI_PoePortStatus {
  uint32_t time;
  uint16_t milliseconds;
  uint16_t reserved;
  uint32_t deviceId;
  int32_t temperature; /**< Of the switch; 0 when it reports none. */
  int32_t port;
  int16_t present;
  int16_t powered;
  int16_t fault;
  int16_t powerClass;
  int16_t powerBudget; /**< In watts, by the class. 0 for a class above 4; -1 unless the port is powered. */
  int16_t overPower;
  int16_t overCurrent;
  int16_t underVoltage;
  int32_t current;
  int32_t voltage;
  int32_t power;
} HXAPI_PoePortStatus;

/** 1 when the device has PoE ports, else 0. */
HXAPI_EXPORT int32_t HXAPI_IsPoeDevice(HXAPI_Handle handle, uint32_t device);

/** Results of the two getters, beside -1 for NULL. The positive ones are bits. */
enum {
  HXAPI_POE_NAME_NOT_COPIED = 1,
  HXAPI_POE_MAC_ADDRESS_NOT_COPIED = 2,
  HXAPI_POE_BAD_SIZE = -2,
  HXAPI_POE_UNKNOWN_DEVICE = -3,
  HXAPI_POE_NO_SWITCH = -4,
  HXAPI_POE_BAD_INDEX = -5,
};

/** Returns 0, -1, HXAPI_POE_BAD_SIZE, HXAPI_POE_UNKNOWN_DEVICE, or HXAPI_POE_NO_SWITCH for a device without ports. */
HXAPI_EXPORT int32_t HXAPI_GetPoeDeviceInfo(HXAPI_Handle handle, uint32_t device, HXAPI_PoeDeviceInfo* info);

/**
 * Describes the ports in the order of their numbers. Returns 0, the _NOT_COPIED bits of the texts that found no room,
 * which are copied whole or not at all (the rest is filled), -1, or a negative HXAPI_POE_* result.
 */
HXAPI_EXPORT int32_t HXAPI_GetPoePortInfo(HXAPI_Handle handle, uint32_t device, uint32_t index,
                                          HXAPI_PoePortInfo* info);

enum { HXAPI_POE_NOTHING_TO_POLL = -2 };

/** Asks every switch for HXAPI_EVENT_POE_PORT events. Returns 0 when queued, -1 or HXAPI_POE_NOTHING_TO_POLL. */
HXAPI_EXPORT int32_t HXAPI_PoePollRequest(HXAPI_Handle handle);

enum { HXAPI_POE_CYCLE_UNKNOWN_DEVICE = -2, HXAPI_POE_CYCLE_NO_SWITCH = -3, HXAPI_POE_CYCLE_UNKNOWN_PORT = -4 };

/** Turns the port with this number off and on again. Returns 0 when queued, -1 or an HXAPI_POE_CYCLE_* result. */
HXAPI_EXPORT int32_t HXAPI_PowerCyclePoePort(HXAPI_Handle handle, uint32_t device, int32_t port);

#endif
