/*
 * A decoder plug-in that acts out the role in hardwareScript and writes down the calls it gets.
 * The factory hands the same decoder to every context, so the script is the only state, shared by
 * all of them without a lock. A test sets the role before the calls it concerns and reads the list
 * after them. Decoding itself is passed back to the library's software decoder.
 */
#include <hxapi/plugins/hwdecomp.h>

#include "support/plugins/behaviour.h"

extern "C" {
#include <libavcodec/avcodec.h>

// Visible and with C linkage, so that a test can look it up by its plain name.
[[gnu::visibility("default")]] hx::test::HardwareScript hardwareScript;
}

namespace hx::test {
namespace {

using enum HardwareRole;

bool Is(HardwareRole role) { return hardwareScript.role == role; }
void Note(const std::string& call) { hardwareScript.calls += call + ' '; }

HXAPI_Bool DescribePicture(HXAPI_HWDecompDecoder*, AVFrame* frame, HXAPI_IDecompVideoData* picture) {
  // Noted before anything is decided, so a declined picture is in the list too.
  Note("describe");
  if (Is(kDeclinesPictures) || picture->ops->init(picture, frame->width, frame->height, HXAPI_LAYOUT_YV12) != 0) {
    return false;
  }
  const int32_t planes = picture->ops->numPlanes(picture);
  // With kOmitsPlane the loop starts at 1, and plane 0 never gets a pointer or a pitch.
  for (int32_t plane = Is(kOmitsPlane) ? 1 : 0; plane < planes; ++plane) {
    picture->ops->setPlanePointer(picture, frame->data[plane], plane);
    picture->ops->setPlanePitch(picture, frame->linesize[plane], plane);
  }
  // A plane too many must be refused.
  return picture->ops->setPlanePointer(picture, frame->data[0], planes) != 0;
}

int32_t Decode(HXAPI_HWDecompDecoder*, HXAPI_IDecompressor* software, AVCodecContext* context, AVFrame* frame,
               int32_t* gotPicture, const uint8_t* data, int32_t size) {
  // The count is taken before decoding, which may change it. Two pending give "decode(2) ".
  Note("decode(" + std::to_string(software->ops->pendingCount(software)) + ")");
  // A call without data drains the decoder. Only that one fails; calls with data still decode.
  if (size == 0 && Is(kFailsToDrain)) return -1;
  return software->ops->decode(software, context, frame, gotPicture, data, size);
}

constexpr HXAPI_HWDecompDecoderOps kDecoderOps{
    .hasHardwarePictures = [](HXAPI_HWDecompDecoder*) -> HXAPI_Bool { return !Is(kDecodesIntoFrame); },
    .describePicture = DescribePicture,
    .releasePicture = [](HXAPI_HWDecompDecoder*, AVFrame*) { Note("release"); },
    .decode = Decode,
};

HXAPI_HWDecompDecoder decoder{&kDecoderOps};

// A context has its internal part from being opened until it is closed.
constexpr HXAPI_HWDecompFactoryOps kFactoryOps{
    .shutDown = [](HXAPI_HWDecompFactory*) { Note("shutDown"); },
    .findDecoder = [](HXAPI_HWDecompFactory*, AVCodecContext*) { return Is(kStandsAside) ? nullptr : &decoder; },
    .attach =
        [](HXAPI_HWDecompFactory*, AVCodecContext* context, const AVCodec* codec, int32_t width, int32_t height) {
          // A 640x480 context gives, for example, "attach(h264,640x480) ".
          Note(std::string(context->internal ? "lateAttach(" : "attach(") + codec->name + "," + std::to_string(width) +
               "x" + std::to_string(height) + ")");
          // The id no longer fits the codec, so libavcodec refuses to open the context.
          if (Is(kSpoilsContext)) context->codec_id = AV_CODEC_ID_PCM_U8;
        },
    .detach = [](HXAPI_HWDecompFactory*,
                 AVCodecContext* context) { Note(context->internal ? "earlyDetach" : "detach"); },
    .setMutex =
        [](HXAPI_HWDecompFactory*, HXAPI_IHWDecompMutex* mutex) {
          // Noted only when the lock was taken, so a failed lock shows as a missing entry.
          if (mutex->ops->lock(mutex) == 0) Note("mutex");
          mutex->ops->unlock(mutex);
        },
    .setEntryPoints = [](HXAPI_HWDecompFactory*,
                         void* const* entryPoints) { Note(entryPoints[1] ? "entryPoints" : "noBufferCreate"); },
};

HXAPI_HWDecompFactory factory{&kFactoryOps};

}  // namespace
}  // namespace hx::test

HXAPI_HWDecompFactory* GetHWDecompFactory() { return &hx::test::factory; }
