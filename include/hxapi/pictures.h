/*
 * The current picture of a camera, live or played back: as a bitmap, a BMP file, a JPEG or YUV planes.
 *
 * A picture keeps its display aspect ratio and is centred on black in the size asked for, and is given at least a row
 * and a column of it, however thin its shape. That ratio is the one that the stream states through the shape of its
 * samples, in any codec that can; without it, 4:3 for the sizes of television, else the picture's own. A digital-PTZ
 * camera gives its view of its source camera. The functions without a camera argument take the camera of the last live
 * frame that was decoded, or of the frame last chosen with HXAPI_SetFrame.
 *
 * To learn how large a buffer must be, pass NULL and size 0. A buffer that is too small is never written.
 */
#ifndef HXAPI_PICTURES_H
#define HXAPI_PICTURES_H

#include <hxapi/base.h>

/** The longest side of a picture that the library draws, and of a JPEG that it encodes. */
enum { HXAPI_PICTURE_MAX_SIDE = 65535, HXAPI_JPEG_MAX_SIDE = 65500 };

/** Failures of the picture functions, beside -1 for a missing pointer or a bad argument. */
enum {
  /** A JPEG's buffer is NULL though `size` is at least the bound below; with a smaller size the bound comes back. */
  HXAPI_PICTURE_NO_BUFFER = -2,
  /**
   * A side is below 1 or above HXAPI_PICTURE_MAX_SIDE (HXAPI_JPEG_MAX_SIDE for a JPEG), or the image or the bound of a
   * JPEG would take more than INT32_MAX bytes. The query for the size of the buffer gives it too.
   */
  HXAPI_PICTURE_BAD_SIZE = -4,
  HXAPI_PICTURE_NO_MEMORY = -5,
  HXAPI_PICTURE_UNREADABLE = -6,      /**< It was decoded to a pixel format that cannot be converted. */
  HXAPI_PICTURE_BAD_SOURCE_RECT = -7, /**< The view of a digital-PTZ camera does not lie in the picture. */
  HXAPI_PICTURE_CONVERSION_FAILED = -8,
  HXAPI_PICTURE_ENCODING_FAILED = -9, /**< The JPEG does not fit the buffer. */
  HXAPI_PICTURE_NONE = -69,           /**< The camera is unknown, or nothing has been decoded for it. */
};

/** Describes a bitmap, in the layout that a BMP file has it. Pixels are bytes B, G, R; rows are padded to 4 bytes. */
typedef struct HXAPI_BitmapHeader {
  uint32_t size; /**< 40. The library fills every field. */
  int32_t width;
  int32_t height; /**< Negative once the pixels are written, which says that the top row comes first. */
  uint16_t planes;
  uint16_t bitCount;
  uint32_t compression;
  uint32_t imageSize; /**< The bytes of all rows. */
  int32_t xPixelsPerMeter;
  int32_t yPixelsPerMeter;
  uint32_t colorsUsed;
  uint32_t colorsImportant;
} HXAPI_BitmapHeader;

/**
 * Draws a camera's picture as a 24-bit bitmap. Returns 0; or the bytes needed when `size` is smaller, with the header
 * filled and its height positive; or a negative code.
 */
HXAPI_EXPORT int32_t HXAPI_GetDibSizedEx(HXAPI_Handle handle, uint32_t camera, void* buffer, uint32_t size,
                                         HXAPI_BitmapHeader* header, int32_t width, int32_t height);
HXAPI_EXPORT int32_t HXAPI_GetDibSized(HXAPI_Handle handle, void* buffer, uint32_t size, HXAPI_BitmapHeader* header,
                                       int32_t width, int32_t height);

/**
 * The same at the picture's own size, one side stretched to give the display aspect ratio, but to no more than
 * HXAPI_PICTURE_MAX_SIDE (HXAPI_JPEG_MAX_SIDE for a JPEG).
 */
HXAPI_EXPORT int32_t HXAPI_GetDibEx(HXAPI_Handle handle, uint32_t camera, void* buffer, uint32_t size,
                                    HXAPI_BitmapHeader* header);
HXAPI_EXPORT int32_t HXAPI_GetDib(HXAPI_Handle handle, void* buffer, uint32_t size, HXAPI_BitmapHeader* header);

/** A longer list of cameras has no layout, and gives a black bitmap. */
enum { HXAPI_MAX_TILES = 48 };

/**
 * Draws several cameras as tiles of one bitmap, in the smallest layout that has `count` tiles. An id that names no
 * camera takes no tile. With `incremental` not 0, a buffer that still holds the last result for the same cameras and
 * size gets only the tiles that have a new picture. A tile that a thin bitmap leaves without a pixel shows nothing.
 * Results as HXAPI_GetDibSizedEx; HXAPI_PICTURE_NONE when no camera has a picture.
 */
HXAPI_EXPORT int32_t HXAPI_GetDibMultiEx(HXAPI_Handle handle, void* buffer, uint32_t size, HXAPI_BitmapHeader* header,
                                         int32_t width, int32_t height, const uint32_t* cameras, int32_t count,
                                         int32_t incremental);

/** The same for the sources that are streamed or searched. */
HXAPI_EXPORT int32_t HXAPI_GetDibMulti(HXAPI_Handle handle, void* buffer, uint32_t size, HXAPI_BitmapHeader* header,
                                       int32_t width, int32_t height, int32_t incremental);

enum { HXAPI_SAVE_FAILED = 1 };

/**
 * These write what HXAPI_GetDib, HXAPI_GetDibMulti and HXAPI_GetDibMultiEx draw to a BMP file. They need
 * HXAPI_PRIVILEGE_SAVE_IMAGE, and return 0 or HXAPI_SAVE_FAILED. A write that fails may leave part of the file.
 */
HXAPI_EXPORT int32_t HXAPI_SaveDib(HXAPI_Handle handle, const char* path);
HXAPI_EXPORT int32_t HXAPI_SaveDibMulti(HXAPI_Handle handle, const char* path, int32_t width, int32_t height);
HXAPI_EXPORT int32_t HXAPI_SaveDibMultiEx(HXAPI_Handle handle, const char* path, int32_t width, int32_t height,
                                          const uint32_t* cameras, int32_t count);

/**
 * Encodes a camera's picture as a baseline JPEG, at a quality from 1 to 100; a quality of 0 is taken as 1, one above
 * 100 as 100. The buffer must hold the bound width * height * 3 / 2 + 2048 bytes, whatever length the JPEG will have:
 * a smaller `size` gives that bound back, even where the JPEG would have fitted, and writes nothing.
 * Returns the JPEG's length; or the bound, when `size` is below it; or a negative code.
 */
HXAPI_EXPORT int32_t HXAPI_GetJpegSizedEx(HXAPI_Handle handle, uint32_t camera, void* buffer, uint32_t size,
                                          int32_t width, int32_t height, uint8_t quality);
HXAPI_EXPORT int32_t HXAPI_GetJpegSized(HXAPI_Handle handle, void* buffer, uint32_t size, int32_t width, int32_t height,
                                        uint8_t quality);

/** The same at the size of HXAPI_GetDibEx, except that the picture of a Motion JPEG camera is never stretched. */
HXAPI_EXPORT int32_t HXAPI_GetJpegEx(HXAPI_Handle handle, uint32_t camera, void* buffer, uint32_t size,
                                     uint8_t quality);
HXAPI_EXPORT int32_t HXAPI_GetJpeg(HXAPI_Handle handle, void* buffer, uint32_t size, uint8_t quality);

/** The 4:2:0 formats of HXAPI_GetYUV. */
enum {
  HXAPI_YUV_I420 = 0, /**< Planes Y, Cb, Cr; the last two at half the pitch. */
  HXAPI_YUV_YV12 = 1, /**< Planes Y, Cr, Cb. */
  HXAPI_YUV_NV12 = 2, /**< Plane Y, and one of interleaved Cb, Cr at the same pitch. */
};

/**
 * Copies a camera's picture into the caller's planes. Both sides must be even. `pitch` is the bytes from one luma row
 * to the next; 0 means `width`. With a wider pitch the border around the picture is left as it is. Returns 0 or a
 * negative code.
 */
HXAPI_EXPORT int32_t HXAPI_GetYUV(HXAPI_Handle handle, int32_t format, uint32_t camera, uint8_t* const* planes,
                                  int32_t width, int32_t height, int32_t pitch);

/** The digital-PTZ camera shows a dewarped view that no rectangle describes. */
enum { HXAPI_DIGITAL_PTZ_NO_SOURCE_RECT = -2 };

/**
 * Read and set the part of the picture, in its pixels, that a digital-PTZ camera shows. They return 0,
 * HXAPI_DIGITAL_PTZ_NO_SOURCE_RECT, or -1 for any other id or a missing pointer. A failed read gives zeros.
 * Any rectangle is taken and can be drawn: one that is empty, or does not lie in the picture, shows all of it, and one
 * too thin for the picture's shape still shows a pixel each way. The read gives the part that the next drawing in the
 * last size shows, also after the picture has changed its size or shape. When a picture comes in another size, a view
 * of the whole picture stays whole; a smaller one keeps its pixels while the picture is larger than it both ways, and
 * shows the whole picture otherwise.
 */
HXAPI_EXPORT int32_t HXAPI_GetDigitalPTZSourceRect(HXAPI_Handle handle, uint32_t camera, int32_t* x, int32_t* y,
                                                   int32_t* width, int32_t* height);
HXAPI_EXPORT int32_t HXAPI_SetDigitalPTZSourceRect(HXAPI_Handle handle, uint32_t camera, int32_t x, int32_t y,
                                                   int32_t width, int32_t height);

#endif
