/*
 * The dewarp plug-in: an optional `dewarp.so` that turns the picture of a fisheye lens into a flat view.
 *
 * The library looks for it when a server describes a camera with digital PTZ, only in the folder of the host's
 * executable, and keeps it until the process exits. It must define all four functions at the end of this header.
 * One dewarper is used by one thread at a time; the registry and different dewarpers may be used by several at once.
 */
#ifndef HXAPI_PLUGINS_DEWARP_H
#define HXAPI_PLUGINS_DEWARP_H

#include <hxapi/plugins/common.h>

/** A camera's lens as its server describes it, 0 where it says nothing. The values are not checked. */
typedef struct HXAPI_DewarpParameters {
  int32_t lens;
  int32_t position;
  int32_t scroll;
  int32_t x;
  int32_t y;
  int32_t r;
} HXAPI_DewarpParameters;

/** One view into one camera's picture. */
typedef struct HXAPI_Dewarper {
  const struct HXAPI_DewarperOps* ops;
} HXAPI_Dewarper;

typedef struct HXAPI_DewarperOps {
  /** Deletes the dewarper. `flags` is 1. */
  void (*destroy)(HXAPI_Dewarper* self, int32_t flags);
  HXAPI_ReservedSlot reserved1To2[2];

  /** A setting is a kind of view. Hosts can ask for 1, 2 and 3. */
  int32_t (*getSetting)(HXAPI_Dewarper* self);
  void (*setSetting)(HXAPI_Dewarper* self, int32_t setting);
  /** True when the setting is offered. */
  HXAPI_Bool (*testSetting)(HXAPI_Dewarper* self, int32_t setting);
  /** True when a view with the setting does not move itself: the library then crops it. */
  HXAPI_Bool (*checkSetting)(HXAPI_Dewarper* self, int32_t setting);

  /** A direction is -1, 0 or +1; a speed is a step code of 0 or more. */
  HXAPI_Bool (*canPan)(HXAPI_Dewarper* self, int32_t direction);
  HXAPI_Bool (*canTilt)(HXAPI_Dewarper* self, int32_t direction);
  HXAPI_Bool (*canZoom)(HXAPI_Dewarper* self, int32_t direction);
  void (*pan)(HXAPI_Dewarper* self, int32_t direction, int32_t speed);
  void (*tilt)(HXAPI_Dewarper* self, int32_t direction, int32_t speed);
  void (*zoom)(HXAPI_Dewarper* self, int32_t direction, int32_t speed);
  /** The view's position, in the plug-in's own units. Presets store it. */
  void (*setPanTiltZoom)(HXAPI_Dewarper* self, float pan, float tilt, float zoom);
  void (*getPanTiltZoom)(HXAPI_Dewarper* self, float* pan, float* tilt, float* zoom);

  /*
   * The next three are called in turn for every picture. False from either of the first two shows it as it is.
   * The buffers are the dewarper's and must last until it is next asked for one. `layout` is one of HXAPI_LAYOUT_*,
   * and YUV is BT.601. Chroma planes follow the luma plane without a gap, at half its pitch (rounded up), or at its
   * full pitch for HXAPI_LAYOUT_NV12.
   */

  /** Gives the buffer that the library fills with the camera's picture. */
  HXAPI_Bool (*inputBuffer)(HXAPI_Dewarper* self, int32_t width, int32_t height, uint8_t** buffer, int32_t* pitch,
                            int32_t* layout);
  /** Gives the buffer for the view. The size comes in even, as the library would like it, and may be changed. */
  HXAPI_Bool (*outputBuffer)(HXAPI_Dewarper* self, int32_t* width, int32_t* height, uint8_t** buffer, int32_t* pitch,
                             int32_t* layout);
  /**
   * Writes the view. After true, the library turns a view in HXAPI_LAYOUT_I420, HXAPI_LAYOUT_BGRX or HXAPI_LAYOUT_BGR24
   * by 180 degrees, in its buffer. After false it shows the buffer as it is.
   */
  HXAPI_Bool (*process)(HXAPI_Dewarper* self);

  /** The aspect (width over height) of the view, for a target and a camera picture of the given aspects. */
  float (*mapValue)(HXAPI_Dewarper* self, float targetAspect, float pictureAspect);
  HXAPI_ReservedSlot reserved19;
  /** The dewarper's parameters. The library copies them at once. */
  const HXAPI_DewarpParameters* (*parameters)(HXAPI_Dewarper* self);
} HXAPI_DewarperOps;

/** The plug-in's modes. Mode 0 stands for no dewarping. */
typedef struct HXAPI_DewarpRegistry {
  const struct HXAPI_DewarpRegistryOps* ops;
} HXAPI_DewarpRegistry;

typedef struct HXAPI_DewarpRegistryOps {
  HXAPI_ReservedSlot reserved0;
  /** True for a mode that only the cameras named by `modeForCamera` may use. */
  HXAPI_Bool (*isCameraSpecificMode)(HXAPI_DewarpRegistry* self, int32_t mode);
  HXAPI_ReservedSlot reserved2;
  HXAPI_Bool (*isDewarpMode)(HXAPI_DewarpRegistry* self, int32_t mode);
  /** The name under which servers store the mode, or NULL. The library copies it at once. */
  const char* (*modeName)(HXAPI_DewarpRegistry* self, int32_t mode);
  HXAPI_ReservedSlot reserved5;
  /** 1 means "not loaded"; return anything else. */
  int32_t (*loadState)(HXAPI_DewarpRegistry* self);
  /** 0 for an unknown name. */
  int32_t (*modeFromName)(HXAPI_DewarpRegistry* self, const char* name);
  /** The only mode that suits a device, or 0 when it may use any that is not camera-specific. */
  int32_t (*modeForCamera)(HXAPI_DewarpRegistry* self, const char* oem, const char* name, const char* address);
} HXAPI_DewarpRegistryOps;

/** A new dewarper, or NULL. `parameters` lives for this call. */
HXAPI_PLUGIN_EXPORT HXAPI_Dewarper* CreateDewarper(int32_t mode, const HXAPI_DewarpParameters* parameters);
/** Called once. The registry must live as long as the plug-in. */
HXAPI_PLUGIN_EXPORT HXAPI_DewarpRegistry* GetRegister(void);
/** These two must exist, and are never called. */
HXAPI_PLUGIN_EXPORT void DeleteDewarper(HXAPI_Dewarper* dewarper);
HXAPI_PLUGIN_EXPORT HXAPI_Bool DewarperLoaded(void);

#endif
