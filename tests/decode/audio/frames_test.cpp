/*
 * Exercises the frame level of audio: an encoder that turns PCM into talk-back frames and a
 * decoder that is opened for a codec and given one frame at a time. Sound is sent through both, or
 * through ffmpeg on one side, and judged by its signal-to-noise ratio, since the codecs lose
 * detail. The decoder answers with a count of samples, or with nothing when it refuses a frame. It
 * keeps its adaptive state from frame to frame, so the frames of a stream have to pass through one
 * decoder in order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "decode/audio/audio_decoder.h"
#include "decode/audio/audio_encoder.h"
#include "support/audio_stream.h"
#include "support/environment.h"
#include "support/video_stream.h"

namespace hx::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using enum AudioCodec;

// The default of 32000 selects 4-bit codes for G.726. A failure is reported with EXPECT because
// ASSERT can only leave a function that returns void.
AudioDecoder Opened(AudioCodec codec, uint32_t sampleRate = 8000, uint32_t bitRate = 32000) {
  AudioDecoder decoder;
  EXPECT_TRUE(decoder.Open(codec, sampleRate, bitRate));
  return decoder;
}

/// Gives each frame exactly the room that it needs.
Pcm DecodeAll(AudioDecoder& decoder, const std::vector<Bytes>& frames, size_t samplesPerFrame) {
  Pcm all;
  for (const Bytes& frame : frames) {
    Pcm pcm(samplesPerFrame);
    EXPECT_EQ(decoder.Decode(pcm, frame), samplesPerFrame);
    all.insert(all.end(), pcm.begin(), pcm.end());
  }
  return all;
}

// The length of the sound must be a multiple of samplesPerFrame, which must not be 0, since each
// turn copies a full frame. One encoder serves all frames, so its state runs on as in a live
// stream.
std::vector<Bytes> EncodeAll(AudioCodec codec, const Pcm& sound, size_t samplesPerFrame) {
  AudioEncoder encoder;
  EXPECT_TRUE(encoder.SetCodec(codec, 32000));
  // A host's bytes need not be aligned.
  Bytes unaligned(1 + 2 * samplesPerFrame);
  std::vector<Bytes> frames;
  for (size_t at = 0; at < sound.size(); at += samplesPerFrame) {
    std::memcpy(&unaligned[1], &sound[at], 2 * samplesPerFrame);
    frames.push_back(encoder.Encode(ByteView(unaligned).subspan(1)));
  }
  return frames;
}

// Ten times the logarithm of the power ratio, so noise at a tenth of the signal's amplitude gives
// 20 dB. An exact copy has no noise and gives infinity, which passes any lower limit. A copy that
// is too short throws in at().
double SignalToNoiseDb(const Pcm& signal, const Pcm& copy) {
  double power = 0;
  double noise = 0;
  for (size_t i = 0; i < signal.size(); ++i) {
    power += std::pow(signal[i], 2);
    noise += std::pow(signal[i] - copy.at(i), 2);
  }
  return 10 * std::log10(power / noise);
}

TEST(AudioFramesTest, TalkBackFramesDecodeToTheSound) {
  const Pcm sound = MakeSound(6400);
  // Frame size and lowest ratio for 320 samples: mu-law takes a byte each, IMA ADPCM 32 bytes of
  // header and 160 of codes, G.726 at 4 bits 160 bytes.
  const std::tuple<AudioCodec, size_t, double> cases[] = {{kULaw, 320, 35}, {kImaAdpcm, 192, 20}, {kG726, 160, 25}};
  for (const auto& [codec, frameSize, leastDb] : cases) {
    const std::vector<Bytes> frames = EncodeAll(codec, sound, 320);
    EXPECT_THAT(frames, Each(SizeIs(frameSize)));
    AudioDecoder decoder = Opened(codec);
    EXPECT_GT(SignalToNoiseDb(sound, DecodeAll(decoder, frames, 320)), leastDb) << int(codec);
  }
}

TEST(AudioFramesTest, FfmpegUnderstandsTalkBack) {
  const Pcm sound = MakeSound(6400);
  // These two have no frame header, so their frames can simply be joined into one raw stream for
  // ffmpeg.
  for (const auto& [codec, format] : {std::pair{kULaw, "mulaw"}, {kG726, "g726le"}}) {
    const TempFolder folder;
    std::string coded;
    for (const Bytes& frame : EncodeAll(codec, sound, 320)) coded += AsText(frame);
    WriteWholeFile(folder / "coded", coded);
    RunFfmpeg({"-f", format, "-sample_rate", "8000", "-i", folder / "coded", "-f", "s16le", folder / "pcm"});
    const std::string bytes = ReadWholeFile(folder / "pcm");
    ASSERT_EQ(bytes.size(), 2 * sound.size());
    Pcm heard(sound.size());
    std::memcpy(heard.data(), bytes.data(), bytes.size());
    EXPECT_GT(SignalToNoiseDb(sound, heard), 25) << format;
  }
}

TEST(AudioFramesTest, ShortImaFramesHaveTheirWholeHeader) {
  const auto afterTheZeros = [](const Pcm& sound) {
    const Bytes frame = EncodeAll(kImaAdpcm, sound, sound.size()).at(0);
    EXPECT_THAT(Bytes(frame.begin(), frame.begin() + 28), Each(0));
    return Bytes(frame.begin() + 28, frame.end());
  };
  // The header ends with the first sample, low byte first, the step index and a zero. A single
  // code still fills a byte.
  EXPECT_THAT(afterTheZeros({0x1234}), ElementsAre(0x34, 0x12, 0, 0, 0x00));
  // From -2 to 7 is a difference of 9, hence index 2. The first code is 0, and the second is 3 in
  // the high nibble, making 0x30. The third sits alone in the low nibble of the last byte.
  EXPECT_THAT(afterTheZeros({-2, 7, -100}), ElementsAre(0xFE, 0xFF, 2, 0, 0x30, 0x0F));
}

TEST(AudioFramesTest, EncodesNothingWithoutASampleOrACodec) {
  AudioEncoder encoder;
  // An encoder that was never given a codec writes mu-law, where silence is 0xFF. The fifth byte
  // is half a sample and is dropped.
  EXPECT_THAT(encoder.Encode(Bytes(5)), ElementsAre(0xFF, 0xFF));
  ASSERT_TRUE(encoder.SetCodec(kImaAdpcm, 0));
  EXPECT_THAT(encoder.Encode(Bytes(1)), IsEmpty());
  // A refused codec also ends the one set before, so the encoder gives nothing until it gets a
  // valid one.
  for (const AudioCodec codec : {kAac, AudioCodec{146}}) {
    EXPECT_FALSE(encoder.SetCodec(codec, 32000));
    EXPECT_THAT(encoder.Encode(Bytes(64)), IsEmpty());
  }
}

TEST(AudioFramesTest, TheBitRateChoosesTheG726CodeSize) {
  // Each code size holds from its own rate up to the next: 23999 still means 2 bits and 24000
  // means 3. Below 16000 the size is 4.
  const std::pair<uint32_t, size_t> cases[] = {{0, 4},     {15999, 4}, {16000, 2}, {23999, 2},     {24000, 3},
                                               {32000, 4}, {39999, 4}, {40000, 5}, {UINT32_MAX, 5}};
  for (const auto& [bitRate, codeSize] : cases) {
    AudioDecoder decoder = Opened(kG726, 8000, bitRate);
    // 61 bytes are 488 bits, which leave a remainder at 3 and 5 bits: 97 codes of 5 bits and 3
    // bits over. With room for one sample less, the frame is refused.
    Pcm pcm(8 * 61 / codeSize);
    EXPECT_EQ(decoder.Decode(std::span(pcm).subspan(1), Bytes(61)), std::nullopt) << bitRate;
    EXPECT_EQ(decoder.Decode(pcm, Bytes(61)), pcm.size()) << bitRate;
  }
}

TEST(AudioFramesTest, ReopeningKeepsAStreamOnlyWithTheSameSettings) {
  const std::vector<Bytes> frames{Bytes(40, 0x71)};
  AudioDecoder decoder = Opened(kG726);
  const Pcm fresh = DecodeAll(decoder, frames, 80);
  ASSERT_TRUE(decoder.Reopen(kG726, 8000, 32000));
  // The same settings keep the adapted state, so the same bytes now decode differently. A new
  // sample rate starts afresh, although it does not affect the codes.
  EXPECT_NE(DecodeAll(decoder, frames, 80), fresh);
  ASSERT_TRUE(decoder.Reopen(kG726, 16000, 32000));
  EXPECT_EQ(DecodeAll(decoder, frames, 80), fresh);

  Pcm pcm(80);
  EXPECT_FALSE(decoder.Reopen(AudioCodec{146}, 16000, 32000));
  EXPECT_FALSE(decoder.Reopen(AudioCodec{}, 0, 0));
  // A failed Reopen leaves the decoder closed instead of returning to its former codec.
  EXPECT_EQ(decoder.Decode(pcm, frames[0]), std::nullopt);
}

TEST(AudioFramesTest, AacDecodesAsFfmpegDoesAtEveryRate) {
  for (const int rate : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}) {
    AacStream stream = MakeAacStream(MakeSound(8192), rate);
    ASSERT_GE(stream.frames.size(), 8u);
    stream.frames[3].push_back(0xFF);  // Bytes behind the unit do not count.
    // A rate that has no index of its own is taken for 8000.
    AudioDecoder decoder = Opened(kAac, rate == 8000 ? 10000 : rate);
    // A limit of 80 dB leaves room for rounding only: the error is below a ten-thousandth of the
    // signal's amplitude.
    EXPECT_GT(SignalToNoiseDb(stream.decoded, DecodeAll(decoder, stream.frames, 1024)), 80) << rate;
  }
}

TEST(AudioFramesTest, ARefusedFrameLeavesTheOutputAlone) {
  const Bytes aac = MakeAacStream(MakeSound(2048), 8000).frames.at(1);
  // Takes the frame by value, so the valid unit stays intact for the other cases.
  const auto with = [](Bytes frame, size_t at, uint8_t value) {
    frame.at(at) = value;
    return frame;
  };
  // In IMA frames byte 30 is the step index, whose highest value is 88, and 40 bytes hold 16
  // samples. AAC frames begin with the size of their unit headers in bits, 16 for one unit and 32
  // for two.
  const struct {
    const char* why;
    AudioCodec codec;
    Bytes frame;
    size_t room;
  } cases[] = {
      {"under four bytes", kULaw, Bytes(3), 64},
      {"no room", kULaw, Bytes(160), 159},
      {"a cut header", kImaAdpcm, Bytes(31), 64},
      {"no such step", kImaAdpcm, with(Bytes(40), 30, 89), 64},
      {"no room", kImaAdpcm, Bytes(40), 15},
      {"two units", kAac, with(aac, 1, 32), 1024},
      {"a cut unit", kAac, Bytes(aac.begin(), aac.end() - 1), 1024},
      {"an empty unit", kAac, {0, 16, 0, 0}, 1024},
      {"no room", kAac, aac, 1023},
  };
  for (const auto& [why, codec, frame, room] : cases) {
    // The fill value reveals a decoder that writes before it has accepted the frame.
    Pcm pcm(room, 77);
    EXPECT_EQ(Opened(codec).Decode(pcm, frame), std::nullopt) << int(codec) << ": " << why;
    EXPECT_THAT(pcm, Each(77));
  }
  // A bare header is valid and holds no samples, so the answer is 0 and not a refusal.
  EXPECT_EQ(Opened(kImaAdpcm).Decode({}, with(Bytes(32), 30, 88)), 0u);
}

TEST(AudioFramesTest, NoiseIsSurvivedInSilence) {
  const AacStream stream = MakeAacStream(MakeSound(4096), 8000);
  std::minstd_rand random;
  Pcm pcm(4096);
  AudioDecoder aac = Opened(kAac);
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 300; ++i) {
    Bytes frame = stream.frames[i % stream.frames.size()];
    // The first four bytes are spared, so that the damage reaches the AAC decoder behind the frame
    // header.
    for (int hits = 0; hits < 4; ++hits) frame[4 + random() % (frame.size() - 4)] = random();
    aac.Decode(pcm, frame);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // The decoder that took the noise must still give 1024 samples for each good frame.
  EXPECT_THAT(DecodeAll(aac, stream.frames, 1024), SizeIs(stream.decoded.size()));

  for (const uint32_t codeSize : {2, 3, 4, 5}) {
    AudioDecoder g726 = Opened(kG726, 8000, 8000 * codeSize);
    for (int i = 0; i < 60; ++i) {
      // Constant bytes drive the predictor to its limits.
      Bytes frame(600, random());
      // std::ref keeps the generator from being copied, so its state moves on and each round gets
      // other bytes.
      if (i % 2) std::generate(frame.begin(), frame.end(), std::ref(random));
      // 600 bytes are 4800 bits, so at most 2400 samples, which fit into the buffer.
      EXPECT_EQ(g726.Decode(pcm, frame), 4800 / codeSize);
    }
  }
}

}  // namespace
}  // namespace hx::test
