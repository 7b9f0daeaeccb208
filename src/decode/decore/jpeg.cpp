#include "decode/decore/jpeg.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "decode/decore/idct.h"
#include "decode/decore/render.h"

namespace hx::decore {
namespace {

enum Marker {
  kStuffedZero = 0xFF00,
  kBaselineFrame = 0xFFC0,
  kHuffmanTableSegment = 0xFFC4,
  kStartOfImage = 0xFFD8,
  kStartOfScan = 0xFFDA,
  kQuantisationTableSegment = 0xFFDB,
  kRestartInterval = 0xFFDD,
  kFirstApplication = 0xFFE0,
  kAdobeApplication = 0xFFEE,
  kLastApplication = 0xFFEF,
  kComment = 0xFFFE,
};
constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr size_t kImageSearchPositions = 128;
constexpr size_t kComponents = 3;
constexpr size_t kQuantisationTables = 4;
constexpr size_t kHuffmanTables = 2;
constexpr int kLevelShift = 128;
constexpr int kEndOfBlockSymbol = 0x00;
constexpr int kSixteenZerosSymbol = 0xF0;
/// Written by encoders of YCbCr in the studio range of ITU-R BT.601.
constexpr std::string_view kStudioRangeComment = "CS=ITU601";

struct Component {
  uint8_t id = 0;
  int horizontal = 0;  ///< Sampling factors.
  int vertical = 0;
  size_t quantisation = 0;
  size_t dcTable = 0;
  size_t acTable = 0;
  /// By how much the samples are averaged down to 4:2:0 in each direction.
  Size reduction{1, 1};
};

/// What the headers of one image say.
struct JpegImage {
  Size size;
  std::array<Component, kComponents> components;
  int maxHorizontal = 0;
  int maxVertical = 0;
  bool framed = false;
  bool rgb = false;
  /// JPEG samples span the full range, unless a comment says that they keep to the studio range.
  bool studioRange = false;
};

/// What a block of one component is read with.
struct BlockTables {
  const Matrix& quantisation;
  const HuffmanTable& dc;
  const HuffmanTable& ac;
};

/// Whether the data begins with a PES start code of the streams 0xD0 to 0xDF.
bool AtPesPacket(ByteView data) { return data.size() >= 4 && LoadBe<uint32_t>(data.data()) >> 4 == 0x1D; }

/// The payloads of a run of PES packets. Nothing when a packet is shorter than its own header. A packet of length 0,
/// which a transport stream may carry, runs to the end of the data.
std::optional<Bytes> GatherPesPayloads(ByteView data) {
  constexpr size_t kLengthOffset = 4;
  constexpr size_t kLengthEnd = 6;
  constexpr size_t kFixedHeaderSize = 9;
  Bytes gathered;
  gathered.reserve(data.size());
  while (data.size() >= kFixedHeaderSize) {
    if (!AtPesPacket(data)) {
      data = data.subspan(1);
      continue;
    }
    const uint16_t length = LoadBe<uint16_t>(&data[kLengthOffset]);
    const size_t packetSize = length == 0 ? data.size() : kLengthEnd + length;
    const size_t headerSize = kFixedHeaderSize + data[kFixedHeaderSize - 1];
    if (packetSize < headerSize) return {};
    const ByteView packet = data.first(std::min(packetSize, data.size()));
    ByteWriter(gathered).Put(packet.subspan(std::min(headerSize, packet.size())));
    data = data.subspan(packet.size());
  }
  return gathered;
}

/// Entropy-coded data without the zero that follows each of its 0xFF bytes.
Bytes RemoveStuffing(ByteView data) {
  Bytes plain;
  plain.reserve(data.size());
  while (!data.empty()) {
    const size_t run = std::min(AsText(data).find(static_cast<char>(kMarkerPrefix)), data.size() - 1) + 1;
    ByteWriter(plain).Put(data.first(run));
    data = data.subspan(run < data.size() && data[run] == 0 ? run + 1 : run);
  }
  return plain;
}

/// Stops at the last 0xFF before a marker's code, past the 0xFF bytes that may fill the space in front of it.
void NextMarker(BitReader& bits) {
  bits.Seek([&] { return bits.ShowBits(8) == kMarkerPrefix && bits.ShowBits(16) != 0xFFFF; });
}

/// Passes the marker that ends restart interval `interval` and any fill bytes before it. False when the interval's
/// data ends elsewhere, or another marker follows it: then data has been lost or damaged.
bool PassRestartMarker(BitReader& bits, int interval) {
  constexpr uint32_t kFirstRestart = 0xFFD0;
  constexpr int kRestartNumbers = 8;
  constexpr uint32_t kFillBytes = 0xFFFF;
  bits.AlignToByte();
  while (bits.ShowBits(16) == kFillBytes) bits.FlushBits(8);
  return bits.Accept(kFirstRestart + static_cast<uint32_t>(interval % kRestartNumbers), 16);
}

/// The segment after its length field. Nothing when the length does not even cover the field, or the segment runs
/// past the data.
std::optional<ByteView> ReadSegment(BitReader& bits) {
  constexpr int kLengthSize = 2;
  const int size = bits.GetBits(16) - kLengthSize;
  const ByteView rest = bits.rest();
  if (size < 0 || static_cast<size_t>(size) > rest.size()) return {};
  bits.SkipBytes(static_cast<size_t>(size));
  return rest.first(static_cast<size_t>(size));
}

bool ReadQuantisationTables(ByteView segment, JpegSettings& settings) {
  for (ByteReader in(segment); !in.rest().empty();) {
    const int precisionAndId = in.Be<uint8_t>();
    const ByteView values = in.Take(kBlockSize);
    const auto id = static_cast<size_t>(precisionAndId & 15);
    // 16-bit weights have no place in images of 8-bit samples.
    if (!in.ok() || precisionAndId >> 4 != 0 || id >= settings.quantisation.size()) return false;
    for (size_t i = 0; i < values.size(); ++i) settings.quantisation[id][kZigzagScan[i]] = values[i];
    settings.loaded[id] = true;
  }
  return true;
}

bool ReadHuffmanTables(ByteView segment, JpegSettings& settings) {
  for (ByteReader in(segment); !in.rest().empty();) {
    const int classAndId = in.Be<uint8_t>();
    const ByteView countBytes = in.Take(HuffmanTable::kLongest);
    if (!in.ok()) return false;
    HuffmanTable::Counts counts;
    std::copy(countBytes.begin(), countBytes.end(), counts.begin());
    const ByteView symbols = in.Take(HuffmanTable::SymbolCount(counts));
    const auto id = static_cast<size_t>(classAndId & 15);
    const bool dc = classAndId >> 4 == 0;
    if (!in.ok() || classAndId >> 4 > 1 || id >= settings.dcTables.size()) return false;
    HuffmanTable& table = (dc ? settings.dcTables : settings.acTables)[id];
    if (!table.Build(dc ? HuffmanTable::Kind::kDc : HuffmanTable::Kind::kAc, counts, symbols)) return false;
  }
  return true;
}

/// Whether the components can become a 4:2:0 picture: luma at the full resolution, and each chroma component at half
/// or all of it in each direction, which is averaged down to half.
bool SetUpSampling(JpegImage& image) {
  constexpr int kMaxFactor = 2;
  constexpr int kMaxBlocksPerMcu = 10;
  image.maxHorizontal = image.maxVertical = 0;
  int blocks = 0;
  for (const Component& component : image.components) {
    image.maxHorizontal = std::max(image.maxHorizontal, component.horizontal);
    image.maxVertical = std::max(image.maxVertical, component.vertical);
    blocks += component.horizontal * component.vertical;
  }
  if (image.maxHorizontal > kMaxFactor || image.maxVertical > kMaxFactor || blocks > kMaxBlocksPerMcu) return false;
  const Component& luma = image.components[0];
  if (luma.horizontal != image.maxHorizontal || luma.vertical != image.maxVertical) return false;
  for (size_t i = 1; i < image.components.size(); ++i) {
    Component& chroma = image.components[i];
    chroma.reduction = {2 * chroma.horizontal / image.maxHorizontal, 2 * chroma.vertical / image.maxVertical};
    if (chroma.reduction.width == 0 || chroma.reduction.height == 0) return false;
  }
  return true;
}

/// False for a frame that does not fit the buffers, or whose components this decoder cannot place.
bool ReadJpegFrameHeader(ByteView segment, Size limit, BitReader& bits, JpegImage& image) {
  constexpr int kPrecision = 8;
  constexpr size_t kFixedSize = 6;
  constexpr size_t kComponentSize = 3;
  ByteReader in(segment);
  if (in.Be<uint8_t>() != kPrecision) bits.Fail();
  image.size.height = in.Be<uint16_t>();
  image.size.width = in.Be<uint16_t>();
  if (in.Be<uint8_t>() != kComponents || segment.size() != kFixedSize + kComponents * kComponentSize) return false;
  for (Component& component : image.components) {
    component.id = in.Be<uint8_t>();
    const int sampling = in.Be<uint8_t>();
    component.horizontal = sampling >> 4;
    component.vertical = sampling & 15;
    component.quantisation = in.Be<uint8_t>();
    if (component.horizontal == 0 || component.vertical == 0 || component.quantisation >= kQuantisationTables) {
      return false;
    }
  }
  // Without a colour transform the components are red, green and blue.
  constexpr uint8_t kRgbIds[] = {'R', 'G', 'B'};
  image.rgb = image.rgb || std::ranges::equal(image.components, kRgbIds, {}, &Component::id);
  image.framed = true;
  return image.size.width > 0 && image.size.height > 0 && image.size.width <= limit.width &&
         image.size.height <= limit.height && SetUpSampling(image);
}

/// False unless the scan holds the frame's three components in their order, interleaved.
bool ReadJpegScanHeader(ByteView segment, JpegImage& image) {
  constexpr size_t kFixedSize = 4;
  constexpr size_t kComponentSize = 2;
  ByteReader in(segment);
  if (in.Be<uint8_t>() != kComponents || segment.size() != kFixedSize + kComponents * kComponentSize) return false;
  for (Component& component : image.components) {
    const uint8_t id = in.Be<uint8_t>();
    const int tables = in.Be<uint8_t>();
    component.dcTable = static_cast<size_t>(tables >> 4);
    component.acTable = static_cast<size_t>(tables & 15);
    if (id != component.id || component.dcTable >= kHuffmanTables || component.acTable >= kHuffmanTables) return false;
  }
  return true;  // Spectral selection and successive approximation have one meaning in sequential images.
}

/// Whether the segment says that the components are not in YCbCr.
bool AdobeSaysRgb(ByteView segment) {
  constexpr std::string_view kAdobe = "Adobe";
  constexpr size_t kTransform = 11;
  return segment.size() > kTransform && AsText(segment).starts_with(kAdobe) && segment[kTransform] == 0;
}

/// Reads the segments up to the entropy-coded data. False for an image that cannot be decoded as it is meant.
bool ReadSegments(DecoreState& state, JpegImage& image) {
  BitReader& bits = state.bits;
  JpegSettings& settings = state.jpeg;
  for (;;) {
    NextMarker(bits);
    const int marker = bits.GetBits(16);
    if (marker == kStuffedZero) continue;
    if (marker == kStartOfImage) {
      settings.restartInterval = 0;
      continue;
    }
    const std::optional<ByteView> segment = ReadSegment(bits);
    if (!segment) return false;
    switch (marker) {
      case kBaselineFrame:
        if (!ReadJpegFrameHeader(*segment, state.size, bits, image)) return false;
        break;
      case kHuffmanTableSegment:
        if (!ReadHuffmanTables(*segment, settings)) return false;
        break;
      case kQuantisationTableSegment:
        if (!ReadQuantisationTables(*segment, settings)) return false;
        break;
      case kRestartInterval:
        if (segment->size() != 2) return false;
        settings.restartInterval = LoadBe<uint16_t>(segment->data());
        break;
      case kStartOfScan: return image.framed && ReadJpegScanHeader(*segment, image);
      case kComment: image.studioRange = image.studioRange || AsText(*segment).starts_with(kStudioRangeComment); break;
      default:
        if (marker < kFirstApplication || marker > kLastApplication) return false;
        image.rgb = image.rgb || (marker == kAdobeApplication && AdobeSaysRgb(*segment));
    }
  }
}

/// Whether the image can be shown as it is meant, with its tables and, when the watermark is checked, as macroblocks.
bool IsDecodable(const DecoreState& state, const JpegImage& image) {
  const auto loaded = [&](const Component& component) { return state.jpeg.loaded[component.quantisation]; };
  const auto macroblocks = [&] {
    const auto [luma, cb, cr] = image.components;
    return luma.horizontal == 2 && luma.vertical == 2 && cb.horizontal * cb.vertical == 1 &&
           cr.horizontal * cr.vertical == 1;
  };
  return !image.rgb && std::ranges::all_of(image.components, loaded) && (!state.verifying || macroblocks());
}

/// Reads the coefficients into the bitstream's block and into `captured`. False for an invalid code or run.
bool ReadCoefficients(DecoreBitstream& bits, const BlockTables& tables, int16_t& dcPredictor, Block& captured) {
  const int dcSize = tables.dc.Read(bits);
  if (dcSize == kInvalidCode) return false;
  dcPredictor = static_cast<int16_t>(dcPredictor + bits.GetDifferential(dcSize));
  bits.block[0] = static_cast<int16_t>(tables.quantisation[0] * dcPredictor);
  captured[0] = dcPredictor;
  for (size_t index = 1; index < kBlockSize; ++index) {
    const int symbol = tables.ac.Read(bits);
    if (symbol == kEndOfBlockSymbol) break;
    if (symbol == kInvalidCode) return false;
    index += static_cast<size_t>(symbol >> 4);
    // Sixteen zeros must leave room for the coefficient that they lead to.
    if (index + (symbol == kSixteenZerosSymbol) >= kBlockSize) return false;
    const size_t position = kZigzagScan[index];
    const int coefficient = tables.quantisation[position] * bits.GetDifferential(symbol & 15);
    bits.block[position] = SaturateCoefficient(coefficient);
    captured[position] = static_cast<int16_t>(coefficient);
  }
  return true;
}

/// Leaves the block's samples, less their level shift, in the bitstream's block. An error leaves the coefficients
/// read so far untransformed there, and the flag set.
void DecodeJpegBlock(DecoreBitstream& bits, const BlockTables& tables, int16_t& dcPredictor, Block& captured,
                     size_t captureIndex) {
  const size_t start = bits.bytePosition();
  bits.block = {};
  if (ReadCoefficients(bits, tables, dcPredictor, captured)) {
    if (captureIndex < kBlocks) bits.CaptureByteCount(captureIndex, start);
    InverseDct(bits.block);
  } else {
    bits.Fail();
  }
  for (int16_t& value : bits.block) value = static_cast<int16_t>(value + kLevelShift);
}

/// Stores a block at (x, y) of its component's samples, averaged down by the reduction, after clipping to 0..255.
void PlaceBlock(const Block& samples, const Plane& plane, int x, int y, Size reduction) {
  if (reduction.width == 1 && reduction.height == 1) return PutPixels8x8(samples, plane.At(x, y), plane.pitch);
  const int count = reduction.width * reduction.height;
  for (int row = 0; row < kBlockSide / reduction.height; ++row) {
    for (int column = 0; column < kBlockSide / reduction.width; ++column) {
      int sum = 0;
      for (int dy = 0; dy < reduction.height; ++dy) {
        for (int dx = 0; dx < reduction.width; ++dx) {
          const int at = (row * reduction.height + dy) * kBlockSide + column * reduction.width + dx;
          sum += std::clamp<int>(samples[static_cast<size_t>(at)], 0, UINT8_MAX);
        }
      }
      *plane.At(x / reduction.width + column, y / reduction.height + row) =
          static_cast<uint8_t>((sum + count / 2) / count);
    }
  }
}

void DecodeJpegScan(DecoreState& state, const JpegImage& image) {
  DecoreBitstream& bits = state.bits;
  MacroblockCursor& cursor = state.cursor;
  const int restartInterval = state.jpeg.restartInterval;
  const int mcuWidth = kBlockSide * image.maxHorizontal;
  const int mcuHeight = kBlockSide * image.maxVertical;
  const auto tablesOf = [&](const Component& component) {
    return BlockTables{state.jpeg.quantisation[component.quantisation], state.jpeg.dcTables[component.dcTable],
                       state.jpeg.acTables[component.acTable]};
  };
  const auto [luma, cb, cr] = image.components;
  const std::array<BlockTables, kComponents> tables{tablesOf(luma), tablesOf(cb), tablesOf(cr)};
  std::array<int16_t, kComponents> dcPredictors{};
  Block uncaptured{};  // The watermark is only checked in macroblocks of six blocks.

  cursor = {.columns = (image.size.width + mcuWidth - 1) / mcuWidth,
            .rows = (image.size.height + mcuHeight - 1) / mcuHeight};
  state.watermarkStatus.tampered = false;
  do {
    if (restartInterval != 0 && cursor.number != 0 && cursor.number % restartInterval == 0) {
      if (!PassRestartMarker(bits, cursor.number / restartInterval - 1)) {
        bits.Fail();
        break;
      }
      dcPredictors = {};
    }
    if (state.verifying) bits.capture = {};
    size_t index = 0;
    for (size_t i = 0; i < kComponents; ++i) {
      const Component& component = image.components[i];
      for (int blockRow = 0; blockRow < component.vertical; ++blockRow) {
        for (int blockColumn = 0; blockColumn < component.horizontal; ++blockColumn, ++index) {
          DecodeJpegBlock(bits, tables[i], dcPredictors[i], index < kBlocks ? bits.capture.levels[index] : uncaptured,
                          index);
          const int x = (cursor.column * component.horizontal + blockColumn) * kBlockSide;
          const int y = (cursor.row * component.vertical + blockRow) * kBlockSide;
          PlaceBlock(bits.block, state.workPicture[i], x, y, component.reduction);
        }
      }
    }
    cursor.Advance();
    state.VerifyMacroblock();
    ++cursor.number;
  } while (!bits.failed() && !cursor.AtEnd());
  if (bits.failed()) state.ReportDecodeError();
}

}  // namespace

bool DecodeJpegFrame(DecoreState& state, const DecoreFrame& frame) {
  BitReader& bits = state.bits;
  bits.Init(frame.data);
  std::optional<Bytes> gathered;
  if (AtPesPacket(frame.data)) {
    gathered = GatherPesPayloads(frame.data);
    if (!gathered) return false;
    bits.Init(*gathered);
  }
  const auto atImage = [&] { return bits.ShowBits(24) == (kStartOfImage << 8 | kMarkerPrefix); };
  JpegImage image;
  if (!bits.Seek(atImage, kImageSearchPositions) || !ReadSegments(state, image) || !IsDecodable(state, image)) {
    return false;
  }

  const bool badHeader = bits.failed();
  const Bytes scan = RemoveStuffing(bits.rest());
  bits.Init(scan);
  if (badHeader) bits.Fail();
  DecodeJpegScan(state, image);
  state.vol.size = image.size;  // What rendering shows and the frame record reports.
  state.output.SetSampleRange(image.studioRange ? SampleRange::kStudio : SampleRange::kFull);
  RenderPicture(state, state.workPicture, frame);
  ++state.pictureCounter;
  return true;
}

}  // namespace hx::decore
