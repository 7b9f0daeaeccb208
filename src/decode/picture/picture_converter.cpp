// Every conversion takes the same way: to planar YUV (where decoders' pictures are already), through the scalers in
// strips, and from there into the target's format. What is not scaled or recoloured is read where it lies.
#include "decode/picture/picture_converter.h"

#include <libyuv/convert.h>
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>

#include <algorithm>
#include <utility>

#include "decode/picture/recolour.h"
#include "decode/picture/rgb24_packer.h"
#include "decode/picture/rgb_matrix.h"

namespace hx {
namespace {

using enum PixelFormat;
using Planes = std::array<Plane, 3>;

/// Even, so that a strip holds whole rows of chroma.
constexpr int32_t kStripRows = 16;
constexpr int32_t kBgraBytes = 4;
constexpr uint8_t kNoColour = 128;

// The planar format that a packed one becomes, and the libyuv function that does it. All the
// functions share one signature, so Unpack can call whichever it finds.
struct Unpacker {
  PixelFormat packed;
  PixelFormat planar;
  decltype(&libyuv::ARGBToI420) unpack;
};
// libyuv names some formats by their order in a register, not in memory: its ARGB lies as B, G, R,
// A and its RGB24 as B, G, R, while RAW is R, G, B.
constexpr Unpacker kUnpackers[] = {
    {kYuy2, kI422, libyuv::YUY2ToI422},       {kUyvy, kI422, libyuv::UYVYToI422},
    {kBgra, kI420, libyuv::ARGBToI420},       {kBgr24, kI420, libyuv::RGB24ToI420},
    {kRgb24, kI420, libyuv::RAWToI420},       {kRgb565, kI420, libyuv::RGB565ToI420},
    {kRgb555, kI420, libyuv::ARGB1555ToI420},
};

/// The ways out of the planar formats in which strips travel.
struct Packers {
  PixelFormat planar;
  decltype(&libyuv::I420ToARGBMatrix) toBgra;
  decltype(&libyuv::I420ToRGB24Matrix) toBgr;
  decltype(&libyuv::I420ToYUY2) toYuy2;
  decltype(&libyuv::I420ToUYVY) toUyvy;
};
constexpr Packers kFrom420{kI420, libyuv::I420ToARGBMatrix, libyuv::I420ToRGB24Matrix, libyuv::I420ToYUY2,
                           libyuv::I420ToUYVY};
constexpr Packers kFrom422{kI422, libyuv::I422ToARGBMatrix, libyuv::I422ToRGB24Matrix, libyuv::I422ToYUY2,
                           libyuv::I422ToUYVY};
// The null entries are not reached, because ChoosePackers picks this set for RGB targets only.
constexpr Packers kFrom444{kI444, libyuv::I444ToARGBMatrix, libyuv::I444ToRGB24Matrix, nullptr, nullptr};

/// Keeps as much of the source's chroma as the target can show.
const Packers& ChoosePackers(const PixelLayout& source, const PixelLayout& target) {
  // To RGB, kI422 and kI411 travel as 4:2:2, and kI440, kI444 and kGray as 4:4:4. A target with
  // chroma at half height takes 4:2:0 from any source.
  if (target.chromaShiftY == 1 || (source.chromaShiftX == 1 && source.chromaShiftY == 1)) return kFrom420;
  return target.rgb && source.chromaShiftX == 0 ? kFrom444 : kFrom422;
}

Picture AllocateIn(Buffer& buffer, PixelFormat format, Size size) {
  constexpr size_t kMostPlanes = 3;
  // Three full planes are enough for 4:4:4, the largest layout asked for here. The picture points
  // into the buffer, so the next use of that buffer overwrites it.
  buffer.Reserve(kMostPlanes * static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
  return Picture::InBuffer(format, size, buffer.data(), size.width);
}

/// Y, Cb and Cr of a picture with a plane of bytes for each component that it has.
Planes PlanesOf(const Picture& picture) {
  const PixelLayout& layout = *FindLayout(picture.format);
  Planes planes;
  // kGray leaves planes 1 and 2 like this: one neutral sample, which the scaler stretches to the
  // size that the strips need. A pitch of 0 will do for a single row.
  planes.fill({&kNoColour, 0, {1, 1}});
  for (size_t i = 0; std::cmp_less(i, layout.planes); ++i) {
    planes[i] = {picture.planes[i], picture.pitches[i], layout.PlaneExtent(i, picture.size)};
  }
  // From here on index 1 is Cb and index 2 is Cr, whatever their order in memory.
  if (picture.format == kYv12) std::swap(planes[1], planes[2]);
  return planes;
}

void Copy(const Plane& from, const Picture& to, size_t plane) {
  libyuv::CopyPlane(from.data, from.pitch, to.planes[plane], to.pitches[plane], from.size.width, from.size.height);
}

/// Writes a strip into `to`, the same rows of the target. `source` says what the strip's samples mean.
void Pack(const Planes& strip, const Packers& packers, const Picture& source, const Picture& to, Buffer& wideRows) {
  // Exchanging Cb and Cr gives kYv12 its plane order. For kRgb24 it makes libyuv's B, G, R writer
  // put out R, G, B, which takes a matrix with the chroma factors exchanged too, so RgbMatrixFor
  // is told.
  const bool swapped = to.format == kYv12 || to.format == kRgb24;
  const Plane& y = strip[0];
  const Plane& u = strip[swapped ? 2 : 1];
  const Plane& v = strip[swapped ? 1 : 2];
  const libyuv::YuvConstants* matrix = RgbMatrixFor(source, swapped);
  // Builds the argument list that the libyuv functions have in common: three source planes, the
  // first target plane, whatever is particular to the function, and the size.
  const auto pack = [&](auto function, const Picture& into, auto... more) {
    function(y.data, y.pitch, u.data, u.pitch, v.data, v.pitch, into.planes[0], into.pitches[0], more...,
             into.size.width, into.size.height);
  };

  switch (to.format) {
    case kBgra: return pack(packers.toBgra, to, matrix);
    case kBgr24:
    case kRgb24: {
      const Rgb24Order order = to.format == kRgb24 ? Rgb24Order::kRgb : Rgb24Order::kBgr;
      // This packer gets the strip with Cb before Cr, since `order` already states the byte order.
      // When it returns false, libyuv does the work below.
      if (packers.planar == kI420 &&
          PackI420ToRgb24(strip, source.bt709, source.fullRange, order, to.planes[0], to.pitches[0])) {
        return;
      }
      return pack(packers.toBgr, to, matrix);
    }
    case kRgb565:
    case kRgb555: {
      // The 16-bit formats are reached by way of BGRA. The buffer holds just one strip, at most 16
      // rows: 122880 bytes for a width of 1920.
      const int32_t pitch = kBgraBytes * to.size.width;
      wideRows.Reserve(static_cast<size_t>(pitch) * static_cast<size_t>(to.size.height));
      pack(packers.toBgra, Picture::InBuffer(kBgra, to.size, wideRows.data(), pitch), matrix);
      const auto narrow = to.format == kRgb565 ? libyuv::ARGBToRGB565 : libyuv::ARGBToARGB1555;
      narrow(wideRows.data(), pitch, to.planes[0], to.pitches[0], to.size.width, to.size.height);
      return;
    }
    case kYuy2: return pack(packers.toYuy2, to);
    case kUyvy: return pack(packers.toUyvy, to);
    case kNv12: return pack(libyuv::I420ToNV12, to, to.planes[1], to.pitches[1]);
    // Of the writable formats, kI420 and kYv12 are left. Their chroma is at half height, so
    // ChoosePackers has already made the strip 4:2:0 and a copy is enough.
    default: return pack(libyuv::I420Copy, to, to.planes[1], to.pitches[1], to.planes[2], to.pitches[2]);
  }
}

}  // namespace

bool PictureConverter::Convert(const Picture& source, const Picture& target, ConversionOptions options) {
  if (!source.IsValid() || !target.IsValid()) return false;
  const PixelLayout& targetLayout = *FindLayout(target.format);
  if (!targetLayout.writable) return false;

  // Equal format and size are enough for a plain copy only with RGB. YUV may still differ in range
  // or matrix and goes through the strips.
  if (targetLayout.rgb && source.format == target.format && source.size == target.size && !options.deinterlace) {
    Copy({source.planes[0], source.pitches[0], targetLayout.PlaneExtent(0, source.size)}, target, 0);
    return true;
  }

  const Picture planar = Unpack(source);
  Planes planes = PlanesOf(planar);
  // This has to come before scaling, after which a row may mix both fields and its neighbours no
  // longer belong to the other one.
  if (options.deinterlace) Deinterlace(planes);

  // An RGB target needs neither change, as Pack chooses a matrix for the range and standard of the
  // samples. The flags are those of `planar`, because Unpack resets them for RGB sources.
  const bool changeRange = !targetLayout.rgb && planar.fullRange != target.fullRange;
  const bool changeMatrix = !targetLayout.rgb && planar.bt709 && options.toBt601;
  // ChangeBt709ToBt601 expects one chroma sample for 2 x 2 of luma, so a change of matrix forces
  // 4:2:0 even on the way to kYuy2.
  const Packers& packers = changeMatrix ? kFrom420 : ChoosePackers(*FindLayout(planar.format), targetLayout);
  const PixelLayout& stripLayout = *FindLayout(packers.planar);
  // Chroma may need scaling where luma does not: from kI422 to kI420 at 640 x 480, chroma goes
  // from 320 x 480 to 320 x 240 while luma is read in place.
  for (size_t i = 0; i < planes.size(); ++i) scalers_[i].Start(planes[i], stripLayout.PlaneExtent(i, target.size));

  for (int32_t top = 0; top < target.size.height; top += kStripRows) {
    const Rect area{0, top, target.size.width, std::min(kStripRows, target.size.height - top)};
    Planes strip;
    YuvStrips writable{};
    for (size_t i = 0; i < strip.size(); ++i) {
      // With a target height of 37 the last strip starts at row 32 and has 5 rows. In 4:2:0 its
      // chroma starts at row 16 and has 3.
      const int32_t first = i == 0 ? top : top >> stripLayout.chromaShiftY;
      const int32_t count = stripLayout.PlaneExtent(i, area.size()).height;
      // Recolouring changes the samples in place, and Rows may return the source's own memory.
      // WritableRows always copies.
      if (changeRange || changeMatrix) {
        writable[i] = scalers_[i].WritableRows(first, count);
        strip[i] = writable[i].plane();
      } else {
        strip[i] = scalers_[i].Rows(first, count);
      }
    }
    // The matrix comes first, while the samples still have the range for which its luma factors
    // are chosen.
    if (changeMatrix) ChangeBt709ToBt601(writable, planar.fullRange);
    if (changeRange) ChangeRange(writable, target.fullRange);
    // `planar` may still say BT.709 after a change of matrix. That does no harm, since only RGB
    // targets use the matrix and they are never recoloured.
    Pack(strip, packers, planar, target.Part(area), wideRows_);
  }
  return true;
}

Picture PictureConverter::Unpack(const Picture& source) {
  const auto* unpacker = std::ranges::find(kUnpackers, source.format, &Unpacker::packed);
  const bool packed = unpacker != std::end(kUnpackers);
  // The other planar formats pass through without a copy, so the result points at the caller's
  // pixels.
  if (!packed && source.format != kNv12 && source.format != kI420Deep) return source;

  Picture planar = AllocateIn(unpacked_, packed ? unpacker->planar : kI420, source.size);
  // libyuv turns RGB into video range BT.601, which is what the defaults of Picture say. Flags set
  // on an RGB source are therefore not carried over.
  if (!FindLayout(source.format)->rgb) {
    planar.fullRange = source.fullRange;
    planar.bt709 = source.bt709;
  }
  const auto unpack = [&](auto function, auto... from) {
    function(from..., planar.planes[0], planar.pitches[0], planar.planes[1], planar.pitches[1], planar.planes[2],
             planar.pitches[2], planar.size.width, planar.size.height);
  };
  if (packed) {
    unpack(unpacker->unpack, source.planes[0], source.pitches[0]);
  } else if (source.format == kNv12) {
    unpack(libyuv::NV12ToI420, source.planes[0], source.pitches[0], source.planes[1], source.pitches[1]);
  } else {
    // libyuv counts the pitch of 16-bit planes in samples and Picture counts it in bytes, hence
    // the halves.
    const auto words = [&](size_t plane) { return reinterpret_cast<const uint16_t*>(source.planes[plane]); };
    unpack(libyuv::I010ToI420, words(0), source.pitches[0] / 2, words(1), source.pitches[1] / 2, words(2),
           source.pitches[2] / 2);
  }
  return planar;
}

// Each row is mixed half and half with the mean of its neighbours, which belong to the other field.
void PictureConverter::Deinterlace(Planes& planes) {
  constexpr int kHalf = 128;
  // Laid out as 4:4:4, each plane has as much room as luma, so chroma of any subsampling fits.
  const Picture room = AllocateIn(deinterlaced_, kI444, planes[0].size);
  for (size_t i = 0; i < planes.size(); ++i) {
    const Plane plane = planes[i];
    const auto [width, height] = plane.size;
    if (height < 2) continue;
    for (int32_t y = 0; y < height; ++y) {
      // At the edges the only neighbour counts twice: of 480 rows, row 0 takes row 1 for both and
      // row 479 takes row 478.
      const uint8_t* above = plane.Row(y > 0 ? y - 1 : 1);
      const uint8_t* below = plane.Row(y + 1 < height ? y + 1 : y - 1);
      uint8_t* row = room.Row(i, y);
      libyuv::InterpolatePlane(above, 0, below, 0, row, 0, width, 1, kHalf);
      // A sample of 50 between 100 and 120 becomes 80, halfway to their mean of 110. The result
      // goes to `room`, so the next row still finds its neighbours unblended.
      libyuv::InterpolatePlane(row, 0, plane.Row(y), 0, row, 0, width, 1, kHalf);
    }
    planes[i] = {room.planes[i], room.pitches[i], plane.size};
  }
}

}  // namespace hx
