#include "decode/decore/jpeg.h"

#include <algorithm>
#include <optional>

#include "decode/decore/idct.h"
#include "decode/decore/jpeg_codes.h"
#include "decode/decore/render.h"

namespace hx::decore {
namespace {

enum Marker {
  kNoMarker = 0xFF00,
  kStartOfFrame = 0xFFC0,
  kHuffmanTables = 0xFFC4,
  kStartOfImage = 0xFFD8,
  kStartOfScan = 0xFFDA,
  kQuantisationTables = 0xFFDB,
  kRestartInterval = 0xFFDD,
  kApplication0 = 0xFFE0,
};
constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr size_t kImageSearchPositions = 128;
constexpr int kComponents = 3;
constexpr int kLevelShift = 128;

/// Whether the data begins with a PES start code of the streams 0xD0 to 0xDF.
bool AtPesPacket(ByteView data) { return data.size() >= 4 && LoadBe<uint32_t>(data.data()) >> 4 == 0x1D; }

/// The payloads of a run of PES packets. Nothing when a packet is shorter than its own header.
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
    const size_t packetSize = kLengthEnd + LoadBe<uint16_t>(&data[kLengthOffset]);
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

void NextMarker(BitReader& bits) {
  bits.Seek([&] { return bits.ShowBits(8) == kMarkerPrefix; });
}

/// The size of a segment after its length field. Negative for a length that does not even cover the field.
int ReadSegmentSize(BitReader& bits) { return bits.GetBits(16) - 2; }

bool SkipJpegSegment(BitReader& bits) {
  const int size = ReadSegmentSize(bits);
  if (size >= 0) bits.SkipBytes(static_cast<size_t>(size));
  return size >= 0;
}

bool ReadQuantisationTables(BitReader& bits, JpegSettings& settings) {
  constexpr int kTableSize = 1 + kBlockSize;
  const int size = ReadSegmentSize(bits);
  for (int count = size / kTableSize; count > 0 && bits.rest().size() >= kTableSize; --count) {
    Matrix& table = settings.quantisation[static_cast<size_t>(bits.GetBits(8)) % settings.quantisation.size()];
    for (const uint8_t position : kZigzagScan) table[position] = static_cast<uint8_t>(bits.GetBits(8));
  }
  return size >= 0;
}

void SkipComponents(BitReader& bits, int bytesEach) {
  const int count = bits.GetBits(8);
  if (count != kComponents) bits.Fail();
  bits.FlushBits(8 * bytesEach * count);
}

void ReadJpegFrameHeader(BitReader& bits) {
  bits.FlushBits(16);                     // length
  if (bits.GetBits(8) != 8) bits.Fail();  // precision
  bits.FlushBits(16 + 16);                // height, width
  SkipComponents(bits, 3);
}

void ReadJpegScanHeader(BitReader& bits) {
  bits.FlushBits(16);  // length
  SkipComponents(bits, 2);
  bits.FlushBits(3 * 8);  // spectral selection, approximation
}

/// Reads the segments up to the entropy-coded data.
bool ReadSegments(BitReader& bits, JpegSettings& settings) {
  for (;;) {
    NextMarker(bits);
    switch (bits.GetBits(16)) {
      case kNoMarker: break;
      case kStartOfImage: settings.restartInterval = 0; break;
      case kStartOfFrame: ReadJpegFrameHeader(bits); break;
      case kHuffmanTables:
      case kApplication0:
        if (!SkipJpegSegment(bits)) return false;
        break;
      case kQuantisationTables:
        if (!ReadQuantisationTables(bits, settings)) return false;
        break;
      case kRestartInterval:
        bits.FlushBits(16);  // length
        settings.restartInterval = bits.GetBits(16);
        break;
      case kStartOfScan: ReadJpegScanHeader(bits); return true;
      default: return false;
    }
  }
}

int ReadJpegLumaDc(BitReader& bits) { return bits.GetDifferential(ReadCode<jpeg::kLumaDcCodes>(bits, 0)); }
int ReadJpegChromaDc(BitReader& bits) { return bits.GetDifferential(ReadCode<jpeg::kChromaDcCodes>(bits, 0)); }

/// Reads the AC coefficients into the bitstream's block and into `captured`. False for an invalid code or run.
template <const CodeList& kCodes>
bool ReadAcCoefficients(DecoreBitstream& bits, const Matrix& table, Block& captured) {
  for (size_t index = 1; index < kBlockSize; ++index) {
    const int symbol = CodeTable<kCodes>::Read(bits);
    if (symbol == jpeg::kEndOfBlockSymbol) break;
    if (symbol == kInvalidCode) return false;
    index += static_cast<size_t>(symbol >> 4);
    // Sixteen zeros must leave room for the coefficient that they lead to.
    if (index + (symbol == jpeg::kZeroRunSymbol) >= kBlockSize) return false;
    const size_t position = kZigzagScan[index];
    const int coefficient = table[position] * bits.GetDifferential(symbol & 15);
    bits.block[position] = SaturateCoefficient(coefficient);
    captured[position] = static_cast<int16_t>(coefficient);
  }
  return true;
}

void DecodeJpegBlock(DecoreState& state, size_t block, int16_t& dcPredictor) {
  DecoreBitstream& bits = state.bits;
  Block& captured = bits.capture.levels[block];
  const bool luma = IsLuma(block);
  const Matrix& table = state.jpeg.quantisation[luma ? 0 : 1];
  const size_t start = bits.bytePosition();

  bits.block = {};
  dcPredictor = static_cast<int16_t>(dcPredictor + (luma ? ReadJpegLumaDc(bits) : ReadJpegChromaDc(bits)));
  bits.block[0] = static_cast<int16_t>(table[0] * dcPredictor);
  captured[0] = dcPredictor;
  if (luma ? ReadAcCoefficients<jpeg::kLumaAcCodes>(bits, table, captured)
           : ReadAcCoefficients<jpeg::kChromaAcCodes>(bits, table, captured)) {
    bits.CaptureByteCount(block, start);
    InverseDct(bits.block);
  } else {
    bits.Fail();
  }
  for (int16_t& value : bits.block) value = static_cast<int16_t>(value + kLevelShift);
  PutBlock(bits.block, block, {state.workPicture, state.cursor.column, state.cursor.row});
}

void DecodeJpegScan(DecoreState& state) {
  DecoreBitstream& bits = state.bits;
  MacroblockCursor& cursor = state.cursor;
  const int restartInterval = state.jpeg.restartInterval;
  std::array<int16_t, kComponents> dcPredictors{};

  cursor.Rewind();
  state.watermarkStatus.tampered = false;
  do {
    if (restartInterval != 0 && cursor.number != 0 && cursor.number % restartInterval == 0) {
      NextMarker(bits);
      bits.FlushBits(16);
      dcPredictors = {};
    }
    if (state.verifying) bits.capture = {};
    for (size_t block = 0; block < kBlocks; ++block) DecodeJpegBlock(state, block, dcPredictors[ComponentOf(block)]);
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
  if (!bits.Seek(atImage, kImageSearchPositions) || !ReadSegments(bits, state.jpeg)) return false;

  const bool badHeader = bits.failed();
  const Bytes scan = RemoveStuffing(bits.rest());
  bits.Init(scan);
  if (badHeader) bits.Fail();
  DecodeJpegScan(state);
  RenderPicture(state, state.workPicture, frame);
  ++state.pictureCounter;
  return true;
}

}  // namespace hx::decore
