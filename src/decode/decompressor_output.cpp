// The picture operations of CDecompressor.
#include <algorithm>
#include <new>
#include <utility>

#include "decode/decompressor_workspace.h"
#include "decode/ptz/digital_ptz.h"
#include "platform/debug_log.h"

namespace hx {
namespace {

using enum PixelFormat;

/// The sizes at which the codecs before H.264 carry the two fields of an analogue camera.
constexpr Size kInterlacedSizes[] = {{720, 480}, {720, 576}, {704, 480}, {704, 576},
                                     {528, 360}, {528, 432}, {480, 320}, {480, 384}};

int32_t Refuse(PictureError error, const char* why) {
  DebugLog("%s", why);
  return error;
}

bool Is420(PixelFormat format) { return format == kI420 || format == kYv12 || format == kNv12; }

// An empty rectangle lies within nothing, so callers need no separate test for it.
bool LiesWithin(Rect rect, Size size) {
  return !rect.size().empty() && rect.x >= 0 && rect.y >= 0 && rect.right() <= size.width &&
         rect.bottom() <= size.height;
}

/// Lines a rectangle up with the chroma samples, as far as the picture has room.
Rect WidenToEven(Rect rect, Size size) {
  // An x of 3 with a width of 5 becomes 2 and 6. At the edge of a picture with an odd side the
  // rectangle stays odd: x 2 and width 5 in a width of 7 are unchanged.
  const int32_t x = rect.x - rect.x % 2;
  const int32_t y = rect.y - rect.y % 2;
  return {x, y, std::min(rect.width + rect.width % 2, size.width - x),
          std::min(rect.height + rect.height % 2, size.height - y)};
}

/// Lets `ptz` replace the picture, and returns what `source` has become in the new one.
Rect ApplyPtz(CDigitalPTZ& ptz, Picture& picture, Rect source, Size output) {
  // Has to be read before Transform, which replaces `picture`; the rectangle is scaled by the
  // ratio of the two sizes.
  const Size before = picture.size;
  const bool whole = source == Rect::Whole(before);
  ptz.Transform(picture, whole ? output : before);

  const auto scale = [](int32_t value, int32_t to, int32_t from) {
    // Rounds down: with a width going from 1280 to 640, an x of 320 becomes 160, but a width of 1
    // becomes 0, which Convert then refuses.
    return static_cast<int32_t>(int64_t{value} * to / from);
  };
  const Size after = picture.size;
  return {scale(source.x, after.width, before.width), scale(source.y, after.height, before.height),
          scale(source.width, after.width, before.width), scale(source.height, after.height, before.height)};
}

// Works without touching a sample: a doubled pitch skips every second row, starting from the
// first. A picture of 720 by 576 with a pitch of 720 becomes 720 by 288 with a pitch of 1440. A
// source one line high ends up empty.
void KeepTopField(Picture& picture, Rect& source) {
  picture.size.height /= 2;
  for (int32_t& pitch : picture.pitches) pitch *= 2;
  source.y /= 2;
  source.height /= 2;
}

void FillWithBlack(const Picture& picture) {
  constexpr uint8_t kVideoBlack = 16;
  constexpr uint8_t kNoColour = 128;
  // The layout is used unchecked, so the format must be a known one; CheckFraming sees to that
  // before Frame is called.
  const PixelLayout& layout = *FindLayout(picture.format);
  for (size_t plane = 0; std::cmp_less(plane, layout.planes); ++plane) {
    const uint8_t value = plane > 0 ? kNoColour : picture.fullRange ? 0 : kVideoBlack;
    const Size extent = layout.PlaneExtent(plane, picture.size);
    for (int32_t y = 0; y < extent.height; ++y) std::fill_n(picture.Row(plane, y), extent.width, value);
  }
}

/// Why `source` cannot go to `output` in the middle of `target`, or 0.
int32_t CheckFraming(const Picture& target, Rect source, Size output) {
  if (!Is420(target.format)) return Refuse(kPictureBadSize, "invalid destination color format");
  if (source.size().empty()) return Refuse(kPictureBadSize, "source width or height is less than or equal to zero");
  if (output.empty()) return Refuse(kPictureBadSize, "destination width or height is less than or equal to zero");
  if (!LiesWithin(Rect::Whole(output), target.size)) {
    return Refuse(kPictureBadSize, "destination width or height is larger than destination image");
  }
  return target.IsValid() ? 0 : kPictureConversionFailed;
}

/// The middle of `target`. With `blacken`, what lies around it is filled.
Picture Frame(const Picture& target, Size output, bool blacken) {
  // The whole target is filled, the middle included, so this must happen before the picture is
  // written. An output as large as the target leaves no border and skips it.
  if (blacken && output != target.size) FillWithBlack(target);
  // An output of 1440 by 1080 in a target of 1920 by 1080 starts at x 240, y 0.
  return target.Part(
      {(target.size.width - output.width) / 2, (target.size.height - output.height) / 2, output.width, output.height});
}

}  // namespace

// Made on first use and dropped by Release, so a decoder whose pictures are never asked for does
// not pay for it.
CDecompressor::Workspace& CDecompressor::workspace() {
  if (!workspace_) workspace_ = std::make_unique<Workspace>();
  return *workspace_;
}

// The common end of all picture operations. It borrows the decoder's picture, lets `ptz` transform
// it, decides how to treat interlaced fields, and has the converter write the chosen part to fill
// `target`. The steps before the converter adjust the local `picture` and `source` together, and
// their order matters because each works on the size left by the one before.
int32_t CDecompressor::Convert(const Picture& target, Rect source, CDigitalPTZ* ptz, bool toBt601) {
  std::optional<Picture> picture = HasPicture() ? decoder_->BorrowPicture() : std::nullopt;
  if (!picture) return kPictureNoSource;
  const auto giveBack = [](VideoDecoder* lender) { lender->ReturnPicture(); };
  // Serves as a guard, not an owner: its deleter returns the picture on every way out, exceptions
  // included. It is set up only after a picture was really lent.
  const std::unique_ptr<VideoDecoder, decltype(giveBack)> loan(decoder_.get());

  // The rectangle is checked before anything scales it, and again afterwards, when rounding may have emptied it.
  ConversionOptions options{.toBt601 = toBt601};
  // A rectangle that fails here is left unchanged and so meets the refusal below.
  if (LiesWithin(source, picture->size)) {
    if (ptz && ptz->enabled()) source = ApplyPtz(*ptz, *picture, source, target.size);
    if (codec_ < VideoCodec::kH264 && std::ranges::count(kInterlacedSizes, picture->size) > 0) {
      // One field is enough when the output has no more rows than it: 576 source lines going to
      // 288 keep the top field, while 290 rows call for deinterlacing both.
      options.deinterlace = target.size.height > source.height / 2;
      if (!options.deinterlace) KeepTopField(*picture, source);
    }
  }
  if (!LiesWithin(source, picture->size)) return Refuse(kPictureBadSourceRect, "source point or size is invalid");

  const Picture part = picture->Part(WidenToEven(source, picture->size));
  return workspace().converter.Convert(part, target, options) ? 0 : kPictureConversionFailed;
}

int32_t CDecompressor::GetPicture(const Picture& target, Rect source, CDigitalPTZ* ptz) {
  if (!target.planes[0]) return Refuse(kPictureNoFirstPlane, "destination Y pointer is NULL!");
  if (target.size.empty()) return Refuse(kPictureBadSize, "output width or height is less than or equal to zero");
  if (std::max(target.size.width, target.size.height) > kMaxPictureSide) return kPictureBadSize;
  const PixelLayout* layout = FindLayout(target.format);
  // Some formats can be read but not written, so being known is not enough.
  if (!layout || !layout->writable) return kPictureBadFormat;
  return Convert(target, source, ptz, /*toBt601=*/false);
}

int32_t CDecompressor::GetPictureInto(const Picture& target, Rect source, Size output, CDigitalPTZ* ptz) {
  if (const int32_t error = CheckFraming(target, source, output)) return error;
  // The border is filled before GetPicture runs, so a target can already be black when an error
  // such as kPictureNoSource comes back. GetPicture's own checks then see the framed part, not the
  // whole target.
  return GetPicture(Frame(target, output, /*blacken=*/target.pitches[0] == target.size.width), source, ptz);
}

int32_t CDecompressor::GetYUV(PixelFormat format, uint8_t* const* planes, Size size, int32_t pitch, Rect source,
                              Size output, CDigitalPTZ* ptz) {
  if (!Is420(format)) return Refuse(kPictureBadPlanes, "invalid YUV format");
  if (size.empty() || size.width % 2 != 0 || size.height % 2 != 0 ||
      std::max(size.width, size.height) > kMaxPictureSide) {
    return Refuse(kPictureBadSize, "output buffer initialization failed");
  }
  if (!planes) return Refuse(kPictureBadPlanes, "buffer is null");

  Picture target{format, size};
  // `planes` must have an entry for each plane of the format, in the order of its layout.
  for (size_t plane = 0; std::cmp_less(plane, FindLayout(format)->planes); ++plane) {
    if (!planes[plane]) return Refuse(kPictureBadPlanes, "plane buffer is null");
    target.planes[plane] = planes[plane];
    // NV12 interleaves both chroma components in one plane, whose rows are as long in bytes as the
    // luma rows. The other two formats have separate planes of half the width: a luma pitch of
    // 1920 gives 960.
    target.pitches[plane] = plane == 0 || format == kNv12 ? pitch : pitch / 2;
  }
  if (pitch < size.width) return Refuse(kPictureBadPlanes, "SetPlanePitch failed");
  return GetPictureInto(target, source, output, ptz);
}

// The handler covers the whole body, so running out of memory at any step becomes an error code,
// and a borrowed picture has been returned by then.
int32_t CDecompressor::GetJpeg(ByteSpan destination, uint8_t quality, Size size, Rect source, Size output,
                               CDigitalPTZ* ptz) try {
  if (!destination.data()) return Refuse(kPictureNoDestination, "destination pointer is NULL!");
  if (size.empty() || std::max(size.width, size.height) > JpegEncoder::kMaxSide) {
    return Refuse(kPictureBadSize, "output buffer initialization failed");
  }
  JpegEncoder& encoder = workspace().jpeg;
  // The conversion writes straight into the encoder's canvas, which Encode then compresses; that
  // is why Encode is given no picture.
  const Picture canvas = encoder.Canvas(size);
  if (const int32_t error = CheckFraming(canvas, source, output)) return error;
  if (const int32_t error = Convert(Frame(canvas, output, /*blacken=*/true), source, ptz, /*toBt601=*/true)) {
    return error;
  }

  const ByteView file = encoder.Encode(quality);
  // The length shares the return value with the error codes, so it must fit a signed 32-bit
  // integer. The copy follows these tests, so a file that is too long leaves `destination`
  // untouched.
  if (file.empty() || file.size() > destination.size() || !std::in_range<int32_t>(file.size())) {
    return kPictureEncodingFailed;
  }
  std::ranges::copy(file, destination.begin());
  return static_cast<int32_t>(file.size());
} catch (const std::bad_alloc&) {
  return Refuse(kPictureNoMemory, "failed to allocate destination buffer");
}

}  // namespace hx
