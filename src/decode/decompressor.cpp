/*
 * Looks after one camera's decoder: chooses and opens it, turns away frames that it should not
 * see, and works out the shape in which its picture is shown. Open comes first; Decompress then
 * checks each buffer before passing it on, and the queries ask the same decoder. Release returns
 * to the closed state but keeps the watermark options, which therefore have to be set before the
 * Open that is to use them.
 */
#include "decode/decompressor.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <utility>

#include "decode/decompressor_workspace.h"
#include "decode/video/avcodec_decoder.h"
#include "decode/video/decore_decoder.h"
#include "platform/debug_log.h"

namespace hx {
namespace {

constexpr std::array<uint8_t, 3> kStartCode{0, 0, 1};
constexpr int32_t kLargestAspectTerm = 1000;
constexpr Ratio kStandardAspect{4, 3};
constexpr Ratio kWideAspect{16, 9};

constexpr Size kStandardSizes[] = {
    {720, 240}, {720, 288}, {720, 480}, {720, 576}, {704, 240}, {704, 288},   {704, 480},
    {704, 576}, {640, 240}, {640, 288}, {640, 480}, {640, 576}, {352, 240},   {352, 288},
    {320, 240}, {320, 288}, {176, 112}, {176, 120}, {176, 144}, {1280, 1024},
};

// The product is taken in 64 bits and the result rounded down: 16:9 at a width of 1366 gives 768.
int64_t HeightAt(Ratio aspect, int32_t width) { return int64_t{width} * aspect.denominator / aspect.numerator; }

std::optional<VideoCodec> CodecOf(int32_t number) {
  if (number < 0 || number > static_cast<int32_t>(VideoCodec::kH265)) return std::nullopt;
  return static_cast<VideoCodec>(number);
}

}  // namespace

bool IsStandardVideoSize(Size size) {
  constexpr int64_t kTolerance = 16;
  // A width of 800 calls for 600 lines at 4:3, so heights from 584 to 616 pass. The table adds
  // sizes far from that, such as 720 by 240. A size of 0 by 0 passes as well.
  return std::ranges::count(kStandardSizes, size) > 0 ||
         std::abs(HeightAt(kStandardAspect, size.width) - size.height) <= kTolerance;
}

// These four are defined here because the header only declares Workspace, and a unique_ptr needs
// the complete type to destroy it.
CDecompressor::CDecompressor() = default;
CDecompressor::CDecompressor(CDecompressor&&) noexcept = default;
CDecompressor& CDecompressor::operator=(CDecompressor&&) noexcept = default;
CDecompressor::~CDecompressor() = default;

bool CDecompressor::Open(int32_t codecNumber, Size size, int32_t threads) {
  const std::optional<VideoCodec> codec = CodecOf(codecNumber);
  // An attempt that failed is made again on the next call, as nothing is open. The watermark
  // options are not compared, so changing them does not replace an open decoder.
  if (IsOpen() && codec == codec_ && size == openSize_ && threads == threads_) return true;

  Release();
  codec_ = codec;
  openSize_ = size;
  threads_ = threads;
  if (codec == VideoCodec::kMpeg4 && watermark_.enable != 0) {
    decoder_ = OpenDecoreDecoder(size, watermark_);
  } else if (codec) {
    decoder_ = OpenAvcodecDecoder(*codec, size, threads);
  }
  return IsOpen();
}

void CDecompressor::Release() {
  decoder_.reset();
  workspace_.reset();
  codec_.reset();
  openSize_ = {};
  lastRefusal_.reset();
}

DecodeResult CDecompressor::RefuseFrame(DecodeError error, const char* why) {
  // A camera that sends such frames sends them all, so the line is told once until a frame gets through.
  if (std::exchange(lastRefusal_, error) != error) DebugLog("%s", why);
  return {error};
}

DecodeResult CDecompressor::Decompress(ByteView data) {
  if (data.size() > std::numeric_limits<int32_t>::max()) {
    return RefuseFrame(kDecodeBadArgument, "got picture pointer is NULL or buffer size is negative!");
  }
  if (data.empty() && pendingCount() == 0) {
    return RefuseFrame(kDecodeNothingPending, "first frame and buffer pointer is NULL!");
  }
  // Buffers shorter than the start code go through, among them the empty one that drains the
  // decoder.
  if (codec_ == VideoCodec::kMpeg4 && data.size() >= kStartCode.size() &&
      !std::ranges::equal(data.first(kStartCode.size()), kStartCode)) {
    return RefuseFrame(kDecodeNoStartCode, "decompress buffer does not start with 0x000001!");
  }
  if (!decoder_) return RefuseFrame(kDecodeNoDecoder, "decompress has no decoder!");
  // From here on the frame counts as accepted, so a later refusal is logged again even if the
  // decoder fails on this one.
  lastRefusal_.reset();
  return decoder_->Decode(data);
}

void CDecompressor::Flush() {
  if (decoder_) decoder_->Flush();
}

void CDecompressor::SetWatermarkOptions(uint8_t enable, uint8_t mode, const decore::WatermarkKey& key) {
  watermark_.enable = enable;
  watermark_.mode = mode;
  std::ranges::copy(key, watermark_.key.begin());
}

int32_t CDecompressor::GetWatermarkStatus(uint32_t& picture, uint32_t& macroblock) {
  if (watermark_.enable == 0) return kWatermarkNotEnabled;
  return decoder_ ? decoder_->GetWatermarkStatus(picture, macroblock) : kWatermarkNotChecked;
}

Ratio CDecompressor::GetSampleAspectRatio() const {
  if (!HasPicture()) return {};
  Ratio ratio = decoder_->sampleAspectRatio();
  if (ratio.numerator < 1 || ratio.denominator < 1) return {};
  // In lowest terms: a JPEG states its shape by the density of its samples, such as 72 by 72 dots an inch.
  const int32_t common = std::gcd(ratio.numerator, ratio.denominator);
  ratio = {ratio.numerator / common, ratio.denominator / common};
  const int32_t most = std::max(ratio.numerator, ratio.denominator);
  // In lowest terms only 1:1 has a larger term of 1, so 72:72 counts as square and yields 0:0.
  // Terms above 1000 are treated as if nothing were stated.
  return most == 1 || most > kLargestAspectTerm ? Ratio{} : ratio;
}

Ratio CDecompressor::GetAspectRatio() const {
  const Size size = GetSize();
  Ratio aspect{size.width, size.height};
  if (const Ratio sample = GetSampleAspectRatio(); sample != Ratio{}) {
    // A stated sample shape outranks the table of sizes. For 704 by 576 with 12:11 samples this
    // gives 8448:6336, which the loop below recognises as 4:3.
    aspect = {sample.numerator * size.width, sample.denominator * size.height};
  } else if (IsStandardVideoSize(size)) {
    return kStandardAspect;
  }
  for (const Ratio usual : {kStandardAspect, kWideAspect}) {
    if (HeightAt(usual, aspect.numerator) == aspect.denominator) return usual;
  }
  // Any other shape is returned as it stands, not reduced: 1000 by 500 stays 1000:500.
  return aspect;
}

}  // namespace hx
