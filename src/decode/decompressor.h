#pragma once

#include <hxapi/pictures.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "core/bytes.h"
#include "core/geometry.h"
#include "decode/decore/decore.h"
#include "decode/picture/picture.h"
#include "decode/video/video_decoder.h"

namespace hx {

class CDigitalPTZ;

/// The failures of the picture operations. Hosts see these numbers.
enum PictureError : int32_t {
  kPictureBadPlanes = HXAPI_FAILED,  ///< GetYUV: the format, a plane or the pitch.
  kPictureNoDestination = HXAPI_PICTURE_NO_BUFFER,
  kPictureNoFirstPlane = -3,
  kPictureBadSize = HXAPI_PICTURE_BAD_SIZE,
  kPictureBadFormat = -5,
  kPictureNoMemory = HXAPI_PICTURE_NO_MEMORY,
  kPictureNoSource = HXAPI_PICTURE_UNREADABLE,  ///< Nothing is decoded, or not in a format that can be read.
  kPictureBadSourceRect = HXAPI_PICTURE_BAD_SOURCE_RECT,
  /// A further plane is missing, or a pitch is shorter than a row.
  kPictureConversionFailed = HXAPI_PICTURE_CONVERSION_FAILED,
  kPictureEncodingFailed = HXAPI_PICTURE_ENCODING_FAILED,  ///< The JPEG does not fit its destination.
};

/// Whether pictures of this size are meant to be shown at 4:3.
bool IsStandardVideoSize(Size size);

/// The video decoder of one camera, and the way to its current picture. A closed one holds no memory; an open one
/// allocates nothing of its own once it has met its largest frame and output.
class CDecompressor {
 public:
  CDecompressor();
  CDecompressor(CDecompressor&&) noexcept;
  CDecompressor& operator=(CDecompressor&&) noexcept;
  ~CDecompressor();

  /// Keeps an open decoder when no argument has changed, so it may be called for every frame. `codecNumber` is a
  /// camera's `Standard`; any other number leaves it closed. A thread count of 0 means one per processor.
  bool Open(int32_t codecNumber, Size size, int32_t threads = 1);
  bool IsOpen() const { return decoder_ != nullptr; }
  void Release();

  /// Decodes one whole frame, which needs no padding. A frame that fails leaves the previous picture in place.
  /// Empty `data` drains: it asks for a picture that the decoder holds back, and lowers the pending count in any case.
  /// Draining ends the stream; only a key frame can continue it.
  DecodeResult Decompress(ByteView data);
  /// Drops the frames held back.
  void Flush();

  /// Frames that have gone in and have not come out as pictures.
  int32_t pendingCount() const { return decoder_ ? decoder_->pendingCount() : 0; }
  /// What Open was last asked for; nothing after Release.
  std::optional<VideoCodec> codec() const { return codec_; }

  /// Keeps the camera's setting. The in-loop filters run regardless: skipping them would corrupt the references.
  void SetDeblocking(bool on) { deblocking_ = on; }
  bool deblocking() const { return deblocking_; }

  /// Unless `enable` is 0, MPEG-4 that is opened from now on goes to our own decoder, which checks its watermark. An
  /// `enable` of 3 checks every group of every picture; 1 leaves the places where pictures meet unchecked
  /// (`decore::WatermarkOptions`).
  void SetWatermarkOptions(uint8_t enable, uint8_t mode, const decore::WatermarkKey& key);
  /// 0 or a WatermarkError, for the last I or P picture. The two numbers say where a broken watermark was noticed.
  int32_t GetWatermarkStatus(uint32_t& picture, uint32_t& macroblock);

  bool HasPicture() const { return decoder_ && decoder_->HasPicture(); }
  /// The current picture's size; without a picture, the size given to Open.
  Size GetSize() const { return HasPicture() ? decoder_->pictureSize() : openSize_; }
  int32_t GetWidth() const { return GetSize().width; }
  int32_t GetHeight() const { return GetSize().height; }
  /// 0:0 unless the stream states samples that are not square, whatever its codec; in lowest terms.
  Ratio GetSampleAspectRatio() const;
  /// The shape in which the picture is to be shown.
  Ratio GetAspectRatio() const;

  // The picture operations read `source`, a part of the current picture. An enabled `ptz` transforms the picture
  // first; it may be null. They return 0 or a PictureError. YUV comes out in video range, whatever was decoded.

  /// Scales `source` to fill `target`, usually a Picture::InBuffer.
  int32_t GetPicture(const Picture& target, Rect source, CDigitalPTZ* ptz);

  /// Scales `source` to `output` and centres it in a 4:2:0 `target`. The border is blackened when the luma pitch equals
  /// the width, and left alone otherwise.
  int32_t GetPictureInto(const Picture& target, Rect source, Size output, CDigitalPTZ* ptz);

  /// GetPictureInto over a host's planes: kI420, kYv12 or kNv12, with even sides. `pitch` is that of the luma plane.
  int32_t GetYUV(PixelFormat format, uint8_t* const* planes, Size size, int32_t pitch, Rect source, Size output,
                 CDigitalPTZ* ptz);

  /// Writes a baseline JPEG of `size` with the output centred on black, and returns its length in place of 0.
  int32_t GetJpeg(ByteSpan destination, uint8_t quality, Size size, Rect source, Size output, CDigitalPTZ* ptz);

 private:
  struct Workspace;

  Workspace& workspace();
  /// Tells why a frame is refused, unless the frame before was refused for the same reason.
  DecodeResult RefuseFrame(DecodeError error, const char* why);
  int32_t Convert(const Picture& target, Rect source, CDigitalPTZ* ptz, bool toBt601);

  std::optional<VideoCodec> codec_;
  Size openSize_;
  int32_t threads_ = 0;
  bool deblocking_ = false;
  decore::WatermarkOptions watermark_;
  std::unique_ptr<VideoDecoder> decoder_;
  std::unique_ptr<Workspace> workspace_;
  std::optional<DecodeError> lastRefusal_;
};

}  // namespace hx
