/*
 * Serial profiles: how the server filters and presents the point-of-sale text of a serial port. A profile has a font,
 * markers that start and end a transmission, keywords that raise alarms, masks for whole lines, replacements of
 * characters, and rules made of patterns.
 *
 * The getters need no rights. A text's size gives the room and receives the room needed; the text is cut to fit.
 *
 * The requests need configuration rights and read no size field. Each carries every profile as the handle knows it, so
 * wait for the configuration that answers one before sending the next: the second would undo the first. Every profile
 * that the server sent goes back as it came, with its own number and all that the getters do not show, those without
 * a name included, and only what the request changes is written over the changed one. A new profile is numbered by the
 * server's next number. A profile whose number would reach into another module's id is not listed, and goes back as
 * it came.
 */
#ifndef HXAPI_SERIAL_PROFILES_H
#define HXAPI_SERIAL_PROFILES_H

#include <hxapi/base.h>

/** The `flags` of a mask or a replacement: where it applies. */
enum { HXAPI_SERIAL_FILTER_LIVE = 1, HXAPI_SERIAL_FILTER_RECORD = 2 };

/** The side of its value on which a pattern's reference stands. */
enum { HXAPI_PATTERN_LEFT = 0, HXAPI_PATTERN_RIGHT = 1 };

/** The range of a pattern's operators, which the server numbers, and of those among them that compare numbers. */
enum {
  HXAPI_OPERATOR_FIRST = 1,
  HXAPI_OPERATOR_FIRST_NUMERIC = 3,
  HXAPI_OPERATOR_LAST_NUMERIC = 6,
  HXAPI_OPERATOR_LAST = 8,
};

/** The data of HXAPI_EVENT_POS_ALARM. */
typedef struct HXAPI_PosAlarm {
  uint32_t port;
  uint32_t reserved1;
  int64_t time; /**< Seconds since 1970, UTC. */
  uint16_t milliseconds;
  uint16_t reserved2;
  uint32_t profile;
  uint32_t keyword; /**< 0 when the alarm names none. */
  uint32_t reserved3;
} HXAPI_PosAlarm;

/* The caller sets each structure's `size` to its sizeof. */

typedef struct HXAPI_SerialProfileInfo {
  uint32_t size; /**< The structure may end before `ruleCount`. */
  char* name;
  uint32_t nameSize;
  uint32_t keywordCount;
  uint32_t lineMaskCount;
  uint32_t replaceCount;
  uint32_t ruleCount;
} HXAPI_SerialProfileInfo;

typedef struct HXAPI_SerialProfileSettings {
  uint32_t size;
  char* fontFaceName; /**< Copied whole or not at all. */
  uint32_t fontFaceNameSize;
  uint32_t fontColor; /**< 0xRRGGBB */
  int32_t fontSize;
  int32_t fontFamily;
  int32_t fontStyle;
  int32_t fontWeight;
  int32_t underline;
  /* Whether letter case counts: in the markers, keywords, masks, replacements and rules. */
  int32_t caseXOT;
  int32_t caseKeyword;
  int32_t caseMask;
  int32_t caseCharMask;
  int32_t caseRules;
  /* The rest holds for the whole server. Of it, a request reads only a `retention` that is not 0. */
  int32_t retention;
  int32_t hasSOT;           /**< It takes a start marker. */
  int32_t hasXmlFormatting; /**< It takes `xmlData`. */
  int32_t hasCharFilter;    /**< It takes replacements. */
  int32_t hasRules;
} HXAPI_SerialProfileSettings;

/** The texts that start and end a transmission. They may hold control characters. */
typedef struct HXAPI_SerialTransmissionMarkersInfo {
  uint32_t size;
  char* sot;
  uint32_t sotSize;
  char* eot;
  uint32_t eotSize;
  int32_t xmlData; /**< 1 when the text is XML. */
} HXAPI_SerialTransmissionMarkersInfo;

typedef struct HXAPI_SerialKeywordInfo {
  uint32_t size;
  uint32_t id; /**< In a request, 0 for a new keyword. */
  char* value;
  uint32_t valueSize;
  int32_t alarm; /**< 1 or 0. */
} HXAPI_SerialKeywordInfo;

typedef struct HXAPI_SerialLineMaskInfo {
  uint32_t size;
  char* value;
  uint32_t valueSize;
  uint32_t flags; /**< HXAPI_SERIAL_FILTER_* */
} HXAPI_SerialLineMaskInfo;

typedef struct HXAPI_SerialReplaceInfo {
  uint32_t size;
  char* value;
  uint32_t valueSize;
  char* replace;
  uint32_t replaceSize;
  uint32_t flags; /**< HXAPI_SERIAL_FILTER_* */
} HXAPI_SerialReplaceInfo;

typedef struct HXAPI_SerialRuleInfo {
  uint32_t size;
  uint32_t id; /**< In a request, 0 for a new rule. */
  char* name;
  uint32_t nameSize;
  uint32_t patternCount;
} HXAPI_SerialRuleInfo;

typedef struct HXAPI_SerialRulePatternInfo {
  uint32_t size;
  uint32_t id;  /**< In a request, 0 for a new pattern. */
  int32_t side; /**< HXAPI_PATTERN_LEFT or HXAPI_PATTERN_RIGHT */
  char* reference;
  uint32_t referenceSize;
  int32_t op; /**< From HXAPI_OPERATOR_FIRST to HXAPI_OPERATOR_LAST. */
  char* value;
  uint32_t valueSize;
} HXAPI_SerialRulePatternInfo;

/* Getters. A NULL structure gives -1. */

enum { HXAPI_POS_GET_NOT_COPIED = 1, HXAPI_POS_GET_UNKNOWN = -2, HXAPI_POS_GET_WRONG_SIZE = -3 };
enum { HXAPI_POS_GET_NO_SUCH_RULE = -3, HXAPI_POS_GET_WRONG_RULE_SIZE = -4 };
enum { HXAPI_POS_GET_NO_SUCH_PATTERN = -4, HXAPI_POS_GET_WRONG_PATTERN_SIZE = -5 };

/** The number of profiles. */
HXAPI_EXPORT int32_t HXAPI_NumSerialProfiles(HXAPI_Handle handle);

/** A profile, in ascending order of ids. 0xFFFFFFFF for an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetSerialProfileId(HXAPI_Handle handle, uint32_t index);

/**
 * These four return 0, or -1 for an unknown profile, an index out of range or a wrong size. Keywords are in ascending
 * order of ids; everything else is in the server's order.
 */
HXAPI_EXPORT int32_t HXAPI_GetSerialProfileInfo(HXAPI_Handle handle, uint32_t profile, HXAPI_SerialProfileInfo* info);
HXAPI_EXPORT int32_t HXAPI_GetSerialKeyword(HXAPI_Handle handle, uint32_t profile, uint32_t index,
                                            HXAPI_SerialKeywordInfo* info);
HXAPI_EXPORT int32_t HXAPI_GetSerialLineMask(HXAPI_Handle handle, uint32_t profile, uint32_t index,
                                             HXAPI_SerialLineMaskInfo* info);
HXAPI_EXPORT int32_t HXAPI_GetSerialReplace(HXAPI_Handle handle, uint32_t profile, uint32_t index,
                                            HXAPI_SerialReplaceInfo* info);

/**
 * Returns 0; HXAPI_POS_GET_NOT_COPIED when only the face name is missing; HXAPI_POS_GET_WRONG_SIZE; or
 * HXAPI_POS_GET_UNKNOWN, with the fields that hold for the whole server filled even so.
 */
HXAPI_EXPORT int32_t HXAPI_GetSerialProfileSettings(HXAPI_Handle handle, uint32_t profile,
                                                    HXAPI_SerialProfileSettings* settings);

/** Returns 0, HXAPI_POS_GET_UNKNOWN or HXAPI_POS_GET_WRONG_SIZE. */
HXAPI_EXPORT int32_t HXAPI_GetSerialTransmissionMarkers(HXAPI_Handle handle, uint32_t profile,
                                                        HXAPI_SerialTransmissionMarkersInfo* info);

/** Returns 0, HXAPI_POS_GET_UNKNOWN, HXAPI_POS_GET_NO_SUCH_RULE or HXAPI_POS_GET_WRONG_RULE_SIZE. */
HXAPI_EXPORT int32_t HXAPI_GetSerialRule(HXAPI_Handle handle, uint32_t profile, uint32_t index,
                                         HXAPI_SerialRuleInfo* info);

/**
 * Returns 0, HXAPI_POS_GET_UNKNOWN, HXAPI_POS_GET_NO_SUCH_RULE, HXAPI_POS_GET_NO_SUCH_PATTERN or
 * HXAPI_POS_GET_WRONG_PATTERN_SIZE.
 */
HXAPI_EXPORT int32_t HXAPI_GetSerialRulePattern(HXAPI_Handle handle, uint32_t profile, uint32_t ruleIndex,
                                                uint32_t patternIndex, HXAPI_SerialRulePatternInfo* info);

/*
 * Requests. Each returns 0 when queued; -1 when not, and for a NULL array with a count; one of these two; or a result
 * named above it. A refused request sends nothing.
 */

enum { HXAPI_POS_NO_RIGHTS = -2, HXAPI_POS_UNKNOWN = -3 };

enum { HXAPI_POS_PROFILE_NO_NAME = -4, HXAPI_POS_PROFILE_NULL = -5 };

/** Renames a profile, or with `profile` 0 adds one. A NULL or empty name removes the profile. */
HXAPI_EXPORT int32_t HXAPI_UpdateSerialProfileInfo(HXAPI_Handle handle, uint32_t profile,
                                                   const HXAPI_SerialProfileInfo* info);

enum { HXAPI_POS_SETTINGS_NULL = -4 };

/** Sets a profile's font and where letter case counts, and the server's retention. */
HXAPI_EXPORT int32_t HXAPI_UpdateSerialProfileSettings(HXAPI_Handle handle, uint32_t profile,
                                                       const HXAPI_SerialProfileSettings* settings);

enum { HXAPI_POS_SOT_UNSUPPORTED = -4, HXAPI_POS_XML_UNSUPPORTED = -5, HXAPI_POS_MARKERS_NULL = -6 };

/** A NULL marker is an empty one. */
HXAPI_EXPORT int32_t HXAPI_SetSerialTransmissionMarkers(HXAPI_Handle handle, uint32_t profile,
                                                        const HXAPI_SerialTransmissionMarkersInfo* info);

enum {
  /** An entry's value is NULL, or a replacement's is empty. */
  HXAPI_POS_ENTRY_NO_VALUE = -4,
  HXAPI_POS_REPLACES_UNSUPPORTED = -4,
};

/** Each of these three replaces the profile's whole list. */
HXAPI_EXPORT int32_t HXAPI_SetSerialKeywords(HXAPI_Handle handle, uint32_t profile,
                                             const HXAPI_SerialKeywordInfo* keywords, uint32_t count);
HXAPI_EXPORT int32_t HXAPI_SetSerialLineMasks(HXAPI_Handle handle, uint32_t profile,
                                              const HXAPI_SerialLineMaskInfo* masks, uint32_t count);
HXAPI_EXPORT int32_t HXAPI_SetSerialReplaces(HXAPI_Handle handle, uint32_t profile,
                                             const HXAPI_SerialReplaceInfo* replaces, uint32_t count);

enum {
  HXAPI_POS_RULES_UNSUPPORTED = -4,
  HXAPI_POS_RULE_NO_NAME = -5,
  HXAPI_POS_RULE_UNKNOWN = -6,
  HXAPI_POS_RULE_NULL = -7,
};

/** Renames a rule, or with id 0 adds one. A NULL or empty name removes the rule. */
HXAPI_EXPORT int32_t HXAPI_UpdateSerialRule(HXAPI_Handle handle, uint32_t profile, const HXAPI_SerialRuleInfo* info);

enum {
  HXAPI_POS_PATTERN_UNKNOWN_RULE = -4,
  HXAPI_POS_PATTERN_BAD_OPERATOR = -5,
  HXAPI_POS_PATTERN_BAD_SIDE = -6,
  HXAPI_POS_PATTERN_NO_REFERENCE = -7,
  HXAPI_POS_PATTERN_NO_VALUE = -8,
  /** The operator compares numbers, and the value has something other than digits, "-", "," and ".". */
  HXAPI_POS_PATTERN_NOT_A_NUMBER = -9,
};

/** Replaces the patterns of the rule with this id. */
HXAPI_EXPORT int32_t HXAPI_SetSerialRulePatterns(HXAPI_Handle handle, uint32_t profile, uint32_t rule,
                                                 const HXAPI_SerialRulePatternInfo* patterns, uint32_t count);

#endif
