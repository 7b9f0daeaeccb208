/*
 * Connects the decoder to a hardware plug-in through C-style interfaces, in which each object
 * starts with a pointer to a table of functions. HardwarePlugin loads the module, gives its
 * factory a mutex and the entry points, and asks it for a decoder to suit a context.
 * HardwareDecoder forwards calls to that decoder and wraps local objects for it: SoftwareDecoder
 * lets the plug-in call back into our decompressor, and DecompVideoData collects the planes of a
 * picture.
 */
#include "decode/video/hardware_plugin.h"

#include <cerrno>
#include <new>

namespace hx {
namespace {

constexpr std::string_view kFileName = "hwdecomp.so";

// Leaves the object alone: those passed to the plug-in live on the stack or inside HardwarePlugin,
// so it must not free them.
template <typename Object>
void KeepObject(Object* /*self*/) {}

/// An IDecompressor in the form that the plug-in calls.
struct SoftwareDecoder : HXAPI_IDecompressor {
  explicit SoftwareDecoder(IDecompressor& decompressor) : HXAPI_IDecompressor{&kOps}, target(decompressor) {}

  // The cast holds because only SoftwareDecoder objects carry this table.
  static IDecompressor& Of(HXAPI_IDecompressor* self) { return static_cast<SoftwareDecoder*>(self)->target; }

  // The whole body is a try block, so that running out of memory reaches the plug-in as an error
  // code and not as an exception crossing its code.
  static int32_t Decode(HXAPI_IDecompressor* self, AVCodecContext* context, AVFrame* frame, int32_t* gotPicture,
                        const uint8_t* data, int32_t size) try {
    if (!gotPicture) return kDecodeBadArgument;
    *gotPicture = 0;
    // Null data is allowed when the size is 0, which is how a drain arrives. The picture flag is
    // already cleared, so every early return reports no picture.
    if (!context || !frame || size < 0 || (size > 0 && !data)) return kDecodeBadArgument;
    const DecodeResult result = Of(self).Decode(*context, *frame, {data, static_cast<size_t>(size)});
    *gotPicture = result.gotPicture;
    return result.used;
  } catch (const std::bad_alloc&) {
    return -ENOMEM;
  }

  static void Flush(HXAPI_IDecompressor* self, AVCodecContext* context) {
    if (context) Of(self).Flush(*context);
  }

  static int32_t PendingCount(HXAPI_IDecompressor* self) { return Of(self).PendingCount(); }

  static constexpr HXAPI_IDecompressorOps kOps{KeepObject, Decode, Flush, PendingCount};
  IDecompressor& target;
};

/// Collects the plug-in's description of a picture.
struct DecompVideoData : HXAPI_IDecompVideoData {
  DecompVideoData() : HXAPI_IDecompVideoData{&kOps} {}

  static Picture& Of(HXAPI_IDecompVideoData* self) { return static_cast<DecompVideoData*>(self)->picture; }

  static int32_t Init(HXAPI_IDecompVideoData* self, int32_t width, int32_t height, int32_t layout) {
    const std::optional<PixelFormat> format = FormatOfPluginLayout(layout);
    // Starts afresh, dropping planes set earlier. An unknown layout leaves an empty picture, for
    // which NumPlanes gives 0 and both setters refuse every plane.
    Of(self) = format ? Picture{*format, {width, height}} : Picture{};
    return Of(self).size.empty() ? HXAPI_FAILED : HXAPI_OK;
  }

  static int32_t NumPlanes(HXAPI_IDecompVideoData* self) {
    // A size that is not empty means Init knew the format.
    return Of(self).size.empty() ? 0 : FindLayout(Of(self).format)->planes;
  }

  static int32_t SetPlanePointer(HXAPI_IDecompVideoData* self, void* pointer, int32_t plane) {
    // Checked before the cast to size_t, which would turn -1 into a huge index.
    if (plane < 0 || plane >= NumPlanes(self)) return HXAPI_FAILED;
    Of(self).planes[static_cast<size_t>(plane)] = static_cast<uint8_t*>(pointer);
    return HXAPI_OK;
  }

  static int32_t SetPlanePitch(HXAPI_IDecompVideoData* self, int32_t pitch, int32_t plane) {
    if (plane < 0 || plane >= NumPlanes(self)) return HXAPI_FAILED;
    Of(self).pitches[static_cast<size_t>(plane)] = pitch;
    return HXAPI_OK;
  }

  static constexpr HXAPI_IDecompVideoDataOps kOps{KeepObject, Init, NumPlanes, SetPlanePointer, SetPlanePitch};
  Picture picture;
};

}  // namespace

DecodeResult HardwareDecoder::Decode(IDecompressor& software, AVCodecContext& context, AVFrame& frame,
                                     ByteView data) const {
  // Lives only for this call, so the plug-in can use it while decoding but not afterwards.
  SoftwareDecoder offered(software);
  int32_t gotPicture = 0;
  const int32_t used = decoder_->ops->decode(decoder_, &offered, &context, &frame, &gotPicture, data.data(),
                                             static_cast<int32_t>(data.size()));
  return {used, gotPicture != 0};
}

std::optional<Picture> HardwareDecoder::DescribePicture(AVFrame& frame) const {
  DecompVideoData described;
  // Zero means that there is nothing to describe and nothing to release.
  if (!decoder_->ops->describePicture(decoder_, &frame, &described)) return std::nullopt;
  if (described.picture.IsValid()) return described.picture;
  // The caller gets no picture and so will not return one; it has to be released here. A valid
  // picture stays lent until the caller calls ReleasePicture.
  ReleasePicture(frame);
  return std::nullopt;
}

HardwarePlugin::Mutex::Mutex() {
  // The table is static because the plug-in reaches it through the object long after this
  // constructor has returned.
  static constexpr HXAPI_IHWDecompMutexOps kOps{
      KeepObject,
      [](HXAPI_IHWDecompMutex* self) -> int32_t {
        static_cast<Mutex*>(self)->mutex.lock();
        return HXAPI_OK;
      },
      [](HXAPI_IHWDecompMutex* self) { static_cast<Mutex*>(self)->mutex.unlock(); },
  };
  ops = &kOps;
}

std::shared_ptr<HardwarePlugin> HardwarePlugin::Load(std::string_view folder, std::span<void* const, 4> entryPoints) {
  SharedLibrary module = SharedLibrary::FromFolderOrSearchPath(folder, kFileName);
  decltype(&GetHWDecompFactory) getFactory = nullptr;
  if (!module.Bind(getFactory, "GetHWDecompFactory")) return nullptr;
  if (HXAPI_HWDecompFactory* factory = getFactory()) {
    // The module moves into the plug-in object, so the factory's code stays loaded as long as any
    // decoder shares that object.
    return std::make_shared<HardwarePlugin>(std::move(module), *factory, entryPoints);
  }
  // Its code has run and cannot be told to shut down.
  module.KeepLoaded();
  return nullptr;
}

HardwarePlugin::HardwarePlugin(SharedLibrary module, HXAPI_HWDecompFactory& factory,
                               std::span<void* const, 4> entryPoints)
    : module_(std::move(module)), factory_(factory) {
  // The plug-in receives the address of a member, so this object must not move; Load creates it in
  // place behind a shared pointer.
  factory_.ops->setMutex(&factory_, &mutex_);
  factory_.ops->setEntryPoints(&factory_, entryPoints.data());
}

std::optional<HardwareDecoder> HardwarePlugin::FindDecoder(AVCodecContext& context) {
  HXAPI_HWDecompDecoder* decoder = factory_.ops->findDecoder(&factory_, &context);
  // No decoder is an ordinary answer: the caller then decodes in software.
  return decoder ? std::optional<HardwareDecoder>(*decoder) : std::nullopt;
}

}  // namespace hx
