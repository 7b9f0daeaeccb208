/*
 * The hardware-decoder plug-in: an optional `hwdecomp.so` that takes over libavcodec's H.264 and H.265 decoding.
 *
 * The library looks for it when the first video decoder opens, beside the host's executable and then on the search
 * path, and keeps it until the process exits. It must be built for the same generation of libavcodec as the library.
 * Calls for one context come from one thread at a time; calls for different contexts may come at once.
 */
#ifndef HXAPI_PLUGINS_HWDECOMP_H
#define HXAPI_PLUGINS_HWDECOMP_H

#include <hxapi/plugins/common.h>

struct AVCodec;
struct AVCodecContext;
struct AVFrame;

/* The library's objects. It owns them all: their `destroy` does nothing. */

/** Decodes with libavcodec for the plug-in. Lives for one call of `decode`. */
typedef struct HXAPI_IDecompressor {
  const struct HXAPI_IDecompressorOps* ops;
} HXAPI_IDecompressor;

typedef struct HXAPI_IDecompressorOps {
  void (*destroy)(HXAPI_IDecompressor* self);
  /**
   * Decodes one frame, which needs no padding; size 0 asks for a picture that was held back. `frame` changes only when
   * `gotPicture` is set to 1. Returns the bytes used, or a negative error.
   */
  int32_t (*decode)(HXAPI_IDecompressor* self, struct AVCodecContext* context, struct AVFrame* frame,
                    int32_t* gotPicture, const uint8_t* data, int32_t size);
  /** Drops the frames held back. */
  void (*flush)(HXAPI_IDecompressor* self, struct AVCodecContext* context);
  /** The frames that have gone in and have not come out as pictures. */
  int32_t (*pendingCount)(HXAPI_IDecompressor* self);
} HXAPI_IDecompressorOps;

/** Takes the description of a picture. Lives for one call of `describePicture`. Results are 0, or -1 for a refusal. */
typedef struct HXAPI_IDecompVideoData {
  const struct HXAPI_IDecompVideoDataOps* ops;
} HXAPI_IDecompVideoData;

typedef struct HXAPI_IDecompVideoDataOps {
  void (*destroy)(HXAPI_IDecompVideoData* self);
  /** Comes first. `layout` is one of HXAPI_LAYOUT_*. Range and matrix of YUV are those that the frame states. */
  int32_t (*init)(HXAPI_IDecompVideoData* self, int32_t width, int32_t height, int32_t layout);
  /** The planes of the layout; 0 before `init`. Each needs a pointer and a pitch. */
  int32_t (*numPlanes)(HXAPI_IDecompVideoData* self);
  int32_t (*setPlanePointer)(HXAPI_IDecompVideoData* self, void* pointer, int32_t plane);
  int32_t (*setPlanePitch)(HXAPI_IDecompVideoData* self, int32_t pitch, int32_t plane);
} HXAPI_IDecompVideoDataOps;

/** A recursive lock for the plug-in's own use; the library never takes it. Lives until `shutDown` has returned. */
typedef struct HXAPI_IHWDecompMutex {
  const struct HXAPI_IHWDecompMutexOps* ops;
} HXAPI_IHWDecompMutex;

typedef struct HXAPI_IHWDecompMutexOps {
  void (*destroy)(HXAPI_IHWDecompMutex* self);
  /** Returns 0. */
  int32_t (*lock)(HXAPI_IHWDecompMutex* self);
  void (*unlock)(HXAPI_IHWDecompMutex* self);
} HXAPI_IHWDecompMutexOps;

/* The plug-in's objects. */

/** The plug-in's side of one context. */
typedef struct HXAPI_HWDecompDecoder {
  const struct HXAPI_HWDecompDecoderOps* ops;
} HXAPI_HWDecompDecoder;

typedef struct HXAPI_HWDecompDecoderOps {
  HXAPI_ReservedSlot reserved0;
  /** True when the pictures live in the plug-in. Otherwise the library reads them from the frame. */
  HXAPI_Bool (*hasHardwarePictures)(HXAPI_HWDecompDecoder* self);
  HXAPI_ReservedSlot reserved2To5[4];
  /** Makes the picture of `frame` readable and describes it through `picture`. False declines. */
  HXAPI_Bool (*describePicture)(HXAPI_HWDecompDecoder* self, struct AVFrame* frame, HXAPI_IDecompVideoData* picture);
  /** Follows every `describePicture` that returned true, once the picture has been read. */
  void (*releasePicture)(HXAPI_HWDecompDecoder* self, struct AVFrame* frame);
  HXAPI_ReservedSlot reserved8To10[3];
  /** As `decode` of `software`, which it may call. With a picture, `frame` must hold its width and height. */
  int32_t (*decode)(HXAPI_HWDecompDecoder* self, HXAPI_IDecompressor* software, struct AVCodecContext* context,
                    struct AVFrame* frame, int32_t* gotPicture, const uint8_t* data, int32_t size);
} HXAPI_HWDecompDecoderOps;

/** The one object of the plug-in as a whole. */
typedef struct HXAPI_HWDecompFactory {
  const struct HXAPI_HWDecompFactoryOps* ops;
} HXAPI_HWDecompFactory;

typedef struct HXAPI_HWDecompFactoryOps {
  HXAPI_ReservedSlot reserved0To4[5];
  /** The last call, after every context has been detached. */
  void (*shutDown)(HXAPI_HWDecompFactory* self);
  HXAPI_ReservedSlot reserved6To7[2];
  /** Asked before every decode and every read of a picture. NULL leaves the context to libavcodec. */
  HXAPI_HWDecompDecoder* (*findDecoder)(HXAPI_HWDecompFactory* self, struct AVCodecContext* context);
  /** Offers a context that is set up and about to be opened. The size is the one the server announced. */
  void (*attach)(HXAPI_HWDecompFactory* self, struct AVCodecContext* context, const struct AVCodec* decoder,
                 int32_t width, int32_t height);
  /** The context has been closed and is about to be freed. */
  void (*detach)(HXAPI_HWDecompFactory* self, struct AVCodecContext* context);
  /** The first call. */
  void (*setMutex)(HXAPI_HWDecompFactory* self, HXAPI_IHWDecompMutex* mutex);
  /**
   * The second call: av_hwaccel_next, av_buffer_create, av_vda_default_init and av_vda_default_free of the loaded
   * libavcodec, each NULL where it has none. The array lives for this call.
   */
  void (*setEntryPoints)(HXAPI_HWDecompFactory* self, void* const entryPoints[4]);
} HXAPI_HWDecompFactoryOps;

/** Called once. NULL leaves all decoding to libavcodec. */
HXAPI_PLUGIN_EXPORT HXAPI_HWDecompFactory* GetHWDecompFactory(void);

#endif
