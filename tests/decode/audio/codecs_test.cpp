/*
 * Holds G.711, IMA ADPCM and G.726 coding to spandsp, which works on the same input beside them,
 * and the conversion between the G.711 laws also to tables computed from their definitions. G.711
 * keeps no state, so its tests can run through every code or sample. The other two adapt to what
 * they have coded, so long signals go through one state and the whole output is compared. Lengths
 * are counted in bytes for some calls and in bits for others, and several are deliberately uneven
 * to check that a remainder is dropped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <hxapi/audio_codecs.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>

#include "decode/audio/g726_codec.h"
#include "support/audio_stream.h"

// clang-format off
#include <spandsp/telephony.h>
#include <spandsp/bit_operations.h>
#include <spandsp/g711.h>
#include <spandsp/g726.h>
#include <spandsp/ima_adpcm.h>
// clang-format on

namespace hx::test {
namespace {

using ::testing::ElementsAre;
using Law = G726Codec::Law;

// Index and value agree, so a converted buffer can be looked up by the code that went in, as in
// aLaw[code].
Bytes EveryCode() {
  Bytes codes(256);
  std::iota(codes.begin(), codes.end(), 0);
  return codes;
}

Bytes BytesOfPcm(const Pcm& pcm) {
  const ByteView bytes = AsBytes(pcm.data(), 2 * pcm.size());
  return {bytes.begin(), bytes.end()};
}

TEST(G711Test, EncodesEverySampleAsSpandspDoes) {
  Pcm samples(65536);
  // The start value is an int, so counting from -32768 past 32767 does not overflow a short.
  std::iota(samples.begin(), samples.end(), INT16_MIN);
  Bytes aLaw(samples.size());
  Bytes uLaw(samples.size());
  // The length is in bytes. The odd one at the end is half a sample and must not be coded: 131073
  // bytes give 65536 codes.
  ASSERT_EQ(G711::ALawEncode(aLaw.data(), samples.data(), 2 * 65536 + 1), 65536u);
  ASSERT_EQ(G711::ULawEncode(uLaw.data(), samples.data(), 2 * 65536 + 1), 65536u);
  for (size_t i = 0; i < samples.size(); ++i) {
    ASSERT_EQ(aLaw[i], linear_to_alaw(samples[i])) << samples[i];
    ASSERT_EQ(uLaw[i], linear_to_ulaw(samples[i])) << samples[i];
    ASSERT_EQ(aLaw[i], G711::ALawEncode(samples[i]));
    ASSERT_EQ(uLaw[i], G711::ULawEncode(samples[i]));
  }
}

TEST(G711Test, DecodesEveryCodeAsSpandspDoes) {
  const Bytes codes = EveryCode();
  Pcm aLaw(256);
  Pcm uLaw(256);
  ASSERT_EQ(G711::ALawDecode(aLaw.data(), codes.data(), 256), 512u);
  ASSERT_EQ(G711::ULawDecode(uLaw.data(), codes.data(), 256), 512u);
  for (const uint8_t code : codes) {
    EXPECT_EQ(aLaw[code], alaw_to_linear(code));
    EXPECT_EQ(uLaw[code], ulaw_to_linear(code));
    EXPECT_EQ(aLaw[code], G711::ALawDecode(code));
    EXPECT_EQ(uLaw[code], G711::ULawDecode(code));
  }
  // Without an output buffer nothing is decoded, and the result is 0 bytes.
  EXPECT_EQ(G711::ULawDecode(nullptr, codes.data(), 256), 0u);
}

// The conversion tables of G.711, built from the laws' own definitions: a code's magnitude (sign bit cleared, the
// law's inversion undone) is a segment of three bits and a step of four. A-law levels are on a 13-bit scale, 2m + 1 in
// segment 0 and (2m + 33) << (segment - 1) above it; mu-law levels on a 14-bit scale, ((2m + 33) << segment) - 33. The
// overload points, 4096 at +3.14 dBm0 and 8159 at +3.17 dBm0, put both on one scale, and each code goes to the other
// law's code of the nearest level, keeping its sign.
struct LawConversion {
  std::array<uint8_t, 256> aToU;
  std::array<uint8_t, 256> uToA;
};

LawConversion StandardConversion() {
  std::array<double, 128> aLevel{};
  std::array<double, 128> uLevel{};
  // An A-law level a lies at 3.14 + 20 log10(a / 4096) dBm0. Solving the same for mu-law, with
  // 8159 at 3.17, gives a factor of about 1.985, where the 0.03 is the difference of the two
  // overload points.
  const double uPerA = 8159.0 / 4096.0 * std::pow(10.0, -0.03 / 20);
  for (int magnitude = 0; magnitude < 128; ++magnitude) {
    const int segment = magnitude >> 4;
    const int step = magnitude & 15;
    // Magnitude 0x25 is segment 2, step 5: (10 + 33) << 1 = 86 in A-law, about 170.7 once scaled,
    // and (43 << 2) - 33 = 139 in mu-law.
    aLevel[magnitude] = uPerA * (segment == 0 ? 2 * step + 1 : (2 * step + 33) << (segment - 1));
    uLevel[magnitude] = ((2 * step + 33) << segment) - 33;
  }
  // Returns the index of the closest level, which is the magnitude itself. On a tie the first, and
  // so the lower, level wins.
  const auto nearest = [](double level, const std::array<double, 128>& levels) {
    return static_cast<int>(
        std::min_element(levels.begin(), levels.end(),
                         [&](double a, double b) { return std::abs(a - level) < std::abs(b - level); }) -
        levels.begin());
  };
  LawConversion table{};
  for (int code = 0; code < 256; ++code) {
    const int sign = code & 0x80;
    // The inversion is undone before the lookup and the other law's is applied after it. A-law
    // 0xD5 has magnitude 0 and level 1.985, nearest to the mu-law level 2 of magnitude 1, so it
    // becomes 0x80 | (1 ^ 0x7F) = 0xFE.
    table.aToU[code] = static_cast<uint8_t>(sign | (nearest(aLevel[(code ^ 0x55) & 0x7F], uLevel) ^ 0x7F));
    table.uToA[code] = static_cast<uint8_t>(sign | (nearest(uLevel[(code ^ 0x7F) & 0x7F], aLevel) ^ 0x55));
  }
  return table;
}

TEST(G711Test, ConvertsBetweenTheLawsByTheStandardsTables) {
  const LawConversion standard = StandardConversion();
  Bytes toULaw = EveryCode();
  Bytes toALaw = EveryCode();
  // Source and destination are the same buffer, so converting in place has to work too.
  ASSERT_EQ(G711::ALawToULaw(toULaw.data(), toULaw.data(), 256), 256u);
  ASSERT_EQ(G711::ULawToALaw(toALaw.data(), toALaw.data(), 256), 256u);
  for (const uint8_t code : EveryCode()) {
    EXPECT_EQ(toULaw[code], standard.aToU[code]) << int{code};
    EXPECT_EQ(toALaw[code], standard.uToA[code]) << int{code};
    EXPECT_EQ(toULaw[code], G711::ALawToULaw(code));
    EXPECT_EQ(toALaw[code], G711::ULawToALaw(code));
    EXPECT_EQ(toULaw[code], alaw_to_ulaw(code)) << int{code};
    EXPECT_EQ(toALaw[code], ulaw_to_alaw(code)) << int{code};
  }
}

TEST(ImaAdpcmTest, DecodesNoiseAsSpandspDoes) {
  // A DVI4 block: predictor, step index and a zero, then codes with the earlier one in the high nibble.
  std::minstd_rand random;
  Bytes block{0, 0, 0, 0};
  // Mostly small codes at first, so that the step wanders through its whole table before the samples clip.
  for (int i = 0; i < 8000; ++i) block.push_back(random() & (random() % 8000 > i / 2u + 1500 ? 0xBB : 0xFF));
  Pcm expected(16000);
  const std::unique_ptr<ima_adpcm_state_t, decltype(&ima_adpcm_free)> judge(ima_adpcm_init(nullptr, IMA_ADPCM_DVI4, 0),
                                                                            ima_adpcm_free);
  ASSERT_EQ(ima_adpcm_decode(judge.get(), expected.data(), block.data(), block.size()), 16000);

  // The codec under test takes the earlier code from the low nibble, so each byte is turned
  // around: 0x3A becomes 0xA3. The four header bytes are zero and stay as they are.
  for (uint8_t& byte : block) byte = byte << 4 | byte >> 4;
  Pcm decoded(16000);
  IMA_ADPCM state{};
  // Starts at bit 32, behind the header. Seven bits hold one whole code, which gives one sample of
  // two bytes. The second call goes on from bit 36, in the middle of a byte, and relies on the
  // state that the first one left.
  EXPECT_EQ(state.Decode(decoded.data(), block.data(), 32, 7), 2u);
  EXPECT_EQ(state.Decode(decoded.data() + 1, block.data(), 36, 4 * 15999), 2u * 15999);
  EXPECT_EQ(decoded, expected);
}

TEST(ImaAdpcmTest, StartsWithTheFirstStepThatSpansTwoSamples) {
  // First sample, second sample and the expected index. A difference of 9 takes index 2, whose
  // step is 9, while 15 falls between the steps 14 and 16 and takes the larger, index 8. 65535 is
  // beyond the table and takes the last index, 88.
  const std::array<int, 3> cases[] = {{100, 100, 0}, {0, -7, 0}, {0, 9, 2}, {15, 0, 8}, {-32768, 32767, 88}};
  for (const auto& [first, second, index] : cases) {
    IMA_ADPCM state{};
    state.EncodeInit(first, second);
    EXPECT_EQ(state.predictor, first);
    EXPECT_EQ(state.stepIndex, index) << first << " " << second;
  }
}

TEST(ImaAdpcmTest, ADifferenceMustExceedTheStep) {
  const std::pair<short, unsigned> cases[] = {{16, 3}, {17, 4}, {-17, 12}, {8, 1}, {9, 2}, {4, 0}, {29, 7}};
  // Index 8 is a step of 16, so the difference is compared with 16, 8 and 4 in turn. 16 does not
  // exceed 16, but leaves 8 after the second comparison and 4 after the third: code 3. 17 exceeds
  // 16 and leaves 1: code 4. A new state for each case keeps the step from adapting.
  for (const auto& [sample, code] : cases) EXPECT_EQ((IMA_ADPCM{0, 8}.Encode(sample)), code) << sample;
}

TEST(ImaAdpcmTest, EncodesFromAHighNibbleAndClampsItsStepIndex) {
  const short samples[] = {32767, -32768, 0};
  IMA_ADPCM wild{0, 255};
  Bytes out{0xAA, 0xAA, 0xAA};
  // Writing starts at bit 4, so the low nibble of the first byte survives, while the next byte is
  // overwritten whole. Five bytes are two samples, hence 8 bits. Code 3 lowers the index from the
  // clamped 88 to 87, and code 15 would raise it by 8, so it has to be held at 88 again.
  EXPECT_EQ(wild.Encode(out.data(), 4, samples, 5), 8u);
  EXPECT_THAT(out, ElementsAre(0x3A, 0x0F, 0xAA));
  EXPECT_EQ(wild.stepIndex, 88);
}

/// Sweeps, silence, and pure tones that stop and jump, which set off the tone and transition detectors.
Pcm DemandingSound() {
  Pcm sound = MakeSound(16000);
  sound.resize(sound.size() + 400);
  for (int burst = 0; burst < 16; ++burst) {
    for (int i = 0; i < 1000; ++i) sound.push_back((burst % 2 ? 9000 : 600) * std::sin((0.7 + 0.11 * burst) * i));
  }
  return sound;
}

// Returns a codec in its starting state. Encoder and decoder adapt as they run, so the tests make
// a new one for each direction.
G726Codec MakeG726(int codeSize, Law law) {
  G726Codec codec;
  codec.SetCodeSize(codeSize);
  codec.SetLaw(law);
  return codec;
}

// The judge's rate follows from the code size at 8000 samples a second, so 4 bits are 32000. Right
// packing puts the earlier code into the lower bits.
auto MakeG726Judge(int codeSize, Law law) {
  const int coding = law == Law::kLinear ? G726_ENCODING_LINEAR
                     : law == Law::kALaw ? G726_ENCODING_ALAW
                                         : G726_ENCODING_ULAW;
  return std::unique_ptr<g726_state_t, decltype(&g726_free)>(
      g726_init(nullptr, 8000 * codeSize, coding, G726_PACKING_RIGHT), g726_free);
}

TEST(G726Test, CodesAsSpandspDoesAtEveryRateAndLaw) {
  Pcm sound = DemandingSound();
  for (const Law law : {Law::kLinear, Law::kULaw, Law::kALaw}) {
    Bytes values = law == Law::kLinear ? BytesOfPcm(sound) : Bytes(sound.size());
    if (law == Law::kULaw) G711::ULawEncode(values.data(), sound.data(), 2 * sound.size());
    if (law == Law::kALaw) G711::ALawEncode(values.data(), sound.data(), 2 * sound.size());
    for (const int codeSize : {2, 3, 4, 5}) {
      SCOPED_TRACE(::testing::Message() << "law " << int(law) << ", " << codeSize << " bits");
      // The number of samples must be a multiple of eight for the codes to end on a byte at 3 and
      // 5 bits.
      const size_t bits = sound.size() * codeSize;
      Bytes coded(bits / 8);
      Bytes expectedCodes(coded.size());
      ASSERT_EQ(MakeG726(codeSize, law).Encode(coded, 0, values), bits);
      // The parameter is a pointer to 16-bit samples for all laws, but with A-law and mu-law
      // spandsp reads one byte a sample through it.
      g726_encode(MakeG726Judge(codeSize, law).get(), expectedCodes.data(), reinterpret_cast<int16_t*>(values.data()),
                  sound.size());
      // Compares the position of the first difference with the length, so a failure names one
      // index instead of printing both buffers.
      EXPECT_EQ(std::ranges::mismatch(coded, expectedCodes).in1 - coded.begin(), std::ssize(coded));

      Bytes decoded(values.size());
      Bytes expected(values.size());
      // The additional codeSize - 1 bits are too few for another code and must not add a sample.
      ASSERT_EQ(MakeG726(codeSize, law).Decode(decoded, coded, 0, bits + codeSize - 1), decoded.size());
      g726_decode(MakeG726Judge(codeSize, law).get(), reinterpret_cast<int16_t*>(expected.data()), coded.data(),
                  coded.size());
      EXPECT_EQ(std::ranges::mismatch(decoded, expected).in1 - decoded.begin(), std::ssize(decoded));
    }
  }
}

TEST(G726Test, OverloadClipsInsteadOfWrapping) {
  G726Codec encoder;
  G726Codec decoder;
  Pcm decoded;
  for (int i = 0; i < 4000; ++i) {
    const int sample = std::clamp<int>(40000 * std::sin(i / 20.0), INT16_MIN, INT16_MAX);
    // The bits set above the four of the code must be ignored by the decoder.
    decoded.push_back(decoder.DecodeCode(encoder.EncodeSample(sample) | 0xF0));
    // The first 100 samples may be off by any amount while the codec adapts. After that a wrapped
    // sample would be wrong by nearly 65536, far beyond 8000.
    ASSERT_NEAR(decoded.back(), sample, i < 100 ? 65536 : 8000) << i;
  }
  // The output moves in steps of 4, so its largest value is 8191 * 4 = 32764.
  EXPECT_EQ(std::ranges::max(decoded), 32764);
  EXPECT_EQ(std::ranges::min(decoded), -32768);
}

TEST(G726Test, PacksFromAnyBitAndKeepsTheBitsAround) {
  // Silence is coded as all ones.
  Bytes out{0x02, 0xA0, 0xA0, 0xA0};
  // Seven bytes are three samples, or 15 bits from bit 2 up to bit 16. The two bits below stay,
  // the third byte is begun anew with a single one, and the fourth is not touched.
  EXPECT_EQ(MakeG726(5, Law::kLinear).Encode(out, 2, Bytes(7)), 15u);
  EXPECT_THAT(out, ElementsAre(0xFE, 0xFF, 0x01, 0xA0));
  out = {0x80};
  EXPECT_EQ(MakeG726(3, Law::kLinear).Encode(out, 1, Bytes(2)), 3u);
  EXPECT_THAT(out, ElementsAre(0x8E));
}

}  // namespace
}  // namespace hx::test
