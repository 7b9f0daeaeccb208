/*
 * Device templates: the settings that the devices of a plug-in take, described so that a host can build a form.
 *
 * A template's id is its plug-in's id with the template's number in the low 7 bits. Everything here needs configuration
 * rights. A text's size gives the room and receives the room needed; the text is copied whole or not at all.
 */
#ifndef HXAPI_DEVICE_TEMPLATES_H
#define HXAPI_DEVICE_TEMPLATES_H

#include <hxapi/base.h>

/** The types of a property. Every value is a text; numbers are decimal, with a point whatever the locale. */
enum {
  /** A whole number of 64 bits, signed, and so are its bounds. */
  HXAPI_PROPERTY_INTEGER = 0,
  HXAPI_PROPERTY_REAL = 1,
  HXAPI_PROPERTY_TEXT = 2,
  HXAPI_PROPERTY_PASSWORD = 3,
  /** A source id of the plug-in, of which only the input number counts. */
  HXAPI_PROPERTY_SOURCE = 4,
};

/** Results of the getters, besides 0 and -1 for a NULL pointer. */
enum {
  HXAPI_TEMPLATE_NOT_COPIED = 1,
  HXAPI_TEMPLATE_NO_RIGHTS = -2,
  HXAPI_TEMPLATE_UNKNOWN = -3,
  HXAPI_TEMPLATE_WRONG_SIZE = -4,
  HXAPI_TEMPLATE_NO_SUCH_PROPERTY = -5,
  HXAPI_TEMPLATE_NO_SUCH_OPTION = -6,
};

/** Results of HXAPI_UpdateDeviceUsingTemplates, besides HXAPI_TEMPLATE_NO_RIGHTS. */
enum {
  HXAPI_TEMPLATE_NULL_VALUES = -3,
  HXAPI_TEMPLATE_NO_VALUES = -4,
  HXAPI_TEMPLATE_UNKNOWN_PLUGIN = -5,
  HXAPI_TEMPLATE_NOTHING_TO_DELETE = -6,
  /** A value's template belongs to another plug-in than the device. */
  HXAPI_TEMPLATE_OTHER_PLUGIN = -7,
  /** A template got fewer values than it has required properties. */
  HXAPI_TEMPLATE_INCOMPLETE = -8,
};

typedef struct HXAPI_DeviceTemplateInfo {
  uint32_t size; /**< sizeof(HXAPI_DeviceTemplateInfo), set by the caller. */
  char* name;
  uint32_t nameSize;
  uint32_t primary; /**< 1 for the template with number 1, else 0. */
  uint32_t propertyCount;
} HXAPI_DeviceTemplateInfo;

typedef struct HXAPI_TemplatePropertyInfo {
  uint32_t size; /**< sizeof(HXAPI_TemplatePropertyInfo), set by the caller. */
  char* name;
  uint32_t nameSize;
  char* caption;
  uint32_t captionSize;
  int32_t type; /**< HXAPI_PROPERTY_* */
  char* defaultValue;
  uint32_t defaultValueSize;
  char* min; /**< Empty when there is no such bound. */
  uint32_t minSize;
  char* max;
  uint32_t maxSize;
  uint32_t required;
  uint32_t optionCount; /**< When there are options, the value must be one of them. */
} HXAPI_TemplatePropertyInfo;

/** The value of one property. HXAPI_UpdateDeviceUsingTemplates reads none of the sizes, and changes nothing. */
typedef struct HXAPI_TemplateValue {
  uint32_t size;
  uint32_t templateId;
  char* name;
  uint32_t nameSize;
  char* value;
  uint32_t valueSize;
} HXAPI_TemplateValue;

/** The bits of a positive result of HXAPI_GetTemplateDeviceProperty (<hxapi/access_control.h>): what found no room. */
enum { HXAPI_VALUE_MISSING_NAME = 1, HXAPI_VALUE_MISSING_VALUE = 2 };

/**
 * A template of the plug-in with that description (in any letter case), in ascending order of ids. 0 without the
 * rights, for an unknown plug-in and for an index out of range.
 */
HXAPI_EXPORT uint32_t HXAPI_GetDeviceTemplateId(HXAPI_Handle handle, const char* plugin, uint32_t index);

/** Returns 0, HXAPI_TEMPLATE_NOT_COPIED when the name has no room (the rest is filled), or a negative result. */
HXAPI_EXPORT int32_t HXAPI_GetDeviceTemplate(HXAPI_Handle handle, uint32_t templateId, HXAPI_DeviceTemplateInfo* info);

/** The bits of HXAPI_GetDeviceTemplateProperty's positive result: the texts that found no room, and are not copied. */
enum {
  HXAPI_PROPERTY_MISSING_NAME = 1,
  HXAPI_PROPERTY_MISSING_CAPTION = 2,
  HXAPI_PROPERTY_MISSING_DEFAULT = 4,
  HXAPI_PROPERTY_MISSING_MIN = 8,
  HXAPI_PROPERTY_MISSING_MAX = 16,
};

/** Returns 0, a negative result, or HXAPI_PROPERTY_MISSING_* bits, with the rest filled. */
HXAPI_EXPORT int32_t HXAPI_GetDeviceTemplateProperty(HXAPI_Handle handle, uint32_t templateId, uint32_t property,
                                                     HXAPI_TemplatePropertyInfo* info);

/** One allowed value. Returns 0, HXAPI_TEMPLATE_NOT_COPIED (also for a NULL buffer), or a negative result. */
HXAPI_EXPORT int32_t HXAPI_GetDeviceTemplatePropertyOption(HXAPI_Handle handle, uint32_t templateId, uint32_t property,
                                                           uint32_t option, char* text, uint32_t* size);

/**
 * Asks the server to give a device these values, or with `device` 0 to add a device that has them. Each template that
 * is used needs a value for every required property. A negative `enabled` removes the device instead; even then there
 * must be a value, which is not looked at.
 * Returns 0 when queued; the position, counted from 1, of a value that is refused (an unknown template or name, an
 * empty or invalid text, a repeat); a negative result named above; or -1, also for a NULL text.
 */
HXAPI_EXPORT int32_t HXAPI_UpdateDeviceUsingTemplates(HXAPI_Handle handle, uint32_t device,
                                                      const HXAPI_TemplateValue* values, uint32_t count,
                                                      int32_t enabled);

#endif
