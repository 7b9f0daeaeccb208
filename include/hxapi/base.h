/* What every other header of hxAPI builds on. <hxapi/hxapi.h> states the rules of the interface. */
#ifndef HXAPI_BASE_H
#define HXAPI_BASE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define HXAPI_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define HXAPI_EXPORT extern __attribute__((visibility("default")))
#endif

/** One connection to one server, with everything known about that server. Made by HXAPI_Init. */
typedef struct HXAPI_Connection* HXAPI_Handle;

/** The results that most functions share. Each family names its further ones. */
enum { HXAPI_OK = 0, HXAPI_FAILED = -1 };

/** A GUID in binary form. As text it reads Data1-Data2-Data3-Data4[0..1]-Data4[2..7], in lower-case hexadecimal. */
typedef struct HXAPI_Guid {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} HXAPI_Guid;

/** The bytes that a GUID takes as text, with its terminating zero. */
enum { HXAPI_GUID_TEXT_SIZE = 37 };

/** The library's version, as a constant text. */
HXAPI_EXPORT const char* HXAPI_GetVersion(void);

#endif
