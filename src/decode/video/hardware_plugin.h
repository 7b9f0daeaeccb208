// The library's side of <hxapi/plugins/hwdecomp.h>.
#pragma once

#include <hxapi/plugins/hwdecomp.h>

#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "decode/video/video_decoder.h"
#include "platform/shared_library.h"

namespace hx {

/// Decoding with libavcodec, as it is offered to the plug-in.
class IDecompressor {
 public:
  /// `frame` changes only when there is a new picture. Empty `data` drains.
  virtual DecodeResult Decode(AVCodecContext& context, AVFrame& frame, ByteView data) = 0;
  virtual void Flush(AVCodecContext& context) = 0;
  virtual int32_t PendingCount() const = 0;

 protected:
  ~IDecompressor() = default;
};

/// Refers to the plug-in's decoder for one context.
class HardwareDecoder {
 public:
  explicit HardwareDecoder(HXAPI_HWDecompDecoder& decoder) : decoder_(&decoder) {}

  DecodeResult Decode(IDecompressor& software, AVCodecContext& context, AVFrame& frame, ByteView data) const;
  bool HasHardwarePictures() const { return decoder_->ops->hasHardwarePictures(decoder_); }
  /// A valid picture, which ReleasePicture must follow, or nothing.
  std::optional<Picture> DescribePicture(AVFrame& frame) const;
  void ReleasePicture(AVFrame& frame) const { decoder_->ops->releasePicture(decoder_, &frame); }

 private:
  HXAPI_HWDecompDecoder* decoder_;
};

/// The loaded plug-in. It is shut down and unloaded with this object.
class HardwarePlugin {
 public:
  /// Looks in `folder`, then on the search path. Null when there is no plug-in, or it has no factory.
  static std::shared_ptr<HardwarePlugin> Load(std::string_view folder, std::span<void* const, 4> entryPoints);

  HardwarePlugin(SharedLibrary module, HXAPI_HWDecompFactory& factory, std::span<void* const, 4> entryPoints);
  ~HardwarePlugin() { factory_.ops->shutDown(&factory_); }

  void Attach(AVCodecContext& context, const AVCodec& decoder, Size size) {
    factory_.ops->attach(&factory_, &context, &decoder, size.width, size.height);
  }
  void Detach(AVCodecContext& context) { factory_.ops->detach(&factory_, &context); }
  std::optional<HardwareDecoder> FindDecoder(AVCodecContext& context);

 private:
  struct Mutex : HXAPI_IHWDecompMutex {
    Mutex();
    std::recursive_mutex mutex;
  };

  Mutex mutex_;
  SharedLibrary module_;
  HXAPI_HWDecompFactory& factory_;
};

}  // namespace hx
