#include "export/avi/avi_writer.h"

#include "export/avi/g726_order.h"
#include "export_helpers.h"
#include "support/audio_stream.h"

// clang-format off
#include <spandsp/telephony.h>
#include <spandsp/g726.h>
// clang-format on

namespace hx::test {
namespace {

/// The content of the first chunk with that id behind a marker.
std::string Chunk(const std::string& file, const char* id, size_t from = 0) {
  const size_t at = file.find(id, from);
  return file.substr(at + 8, LoadLe<uint32_t>(&AsBytes(file)[at + 4]));
}

uint32_t Field(const std::string& chunk, size_t offset) { return LoadLe<uint32_t>(&AsBytes(chunk)[offset]); }

class Avi : public testing::Test {
 protected:
  /// 50 pictures of odd length and 40 audio samples.
  std::string Write(const AudioFormat& audio, uint32_t videoRate) {
    CAviWriter avi;
    EXPECT_TRUE(avi.Open(path_) && avi.CreateVideoStream({"JUNK", 320, 240, 0}) && avi.CreateAudioStream(audio));
    for (int i = 0; i < 50; ++i) {
      EXPECT_TRUE(avi.WriteSample(i == 0 ? SampleKind::kKeyFrame : SampleKind::kDeltaFrame, AsBytes("odd")));
      EXPECT_TRUE(i >= 40 || avi.WriteSample(SampleKind::kAudio, AsBytes("even")));
    }
    EXPECT_EQ(avi.SetVideoRate(videoRate, 100000), videoRate != 0);
    EXPECT_TRUE(avi.Close());
    return ReadWholeFile(path_);
  }

  const TempFolder folder_;
  const std::string path_ = folder_ / "clip.avi";
};

TEST_F(Avi, HeadersAndIndexDescribeTheSamples) {
  const std::string file = Write({AudioCodec::kULaw, 320, 0}, 0);
  EXPECT_EQ(Field(file, 4), file.size() - 8);
  EXPECT_EQ(Hex(Chunk(file, "strh")),
            Hex("vidsJUNK") + Digits("00000000 00000000 00000000 01000000 01000000 00000000 32000000 03000000 "
                                     "4c1d0000 00000000 0000 0000 4001 f000"));
  EXPECT_EQ(Hex(Chunk(file, "strf")),
            Digits("28000000 40010000 f0000000 0100 1800") + Hex("JUNK") + "00840300" + std::string(32, '0'));

  const size_t movi = file.find("movi");
  EXPECT_EQ(movi + Field(file, movi - 4), file.find("idx1"));
  const std::string index = Chunk(file, "idx1");
  ASSERT_EQ(index.size(), 90u * 16);
  for (size_t at = 0; at < index.size(); at += 16) {
    EXPECT_EQ(file.substr(movi + Field(index, at + 8), 8), index.substr(at, 4) + index.substr(at + 12, 4));
    EXPECT_EQ(Field(index, at + 4), at == 0 ? 16u : 0u);
  }
}

TEST_F(Avi, EachAudioCodecHasItsWaveFormatAndBlock) {
  // The stream's length counts the blocks of the 40 samples written, 4 bytes each, at the input's own rate.
  const std::tuple<AudioFormat, const char*, uint32_t, uint32_t> cases[] = {
      // A block of IMA ADPCM is a frame as long as the first one written, whatever the input says: here its state
      // only, which is its first sample. The stream times it by the frame's two samples a byte.
      {{AudioCodec::kImaAdpcm, 320, 16000}, "1100 0100 803e0000 409c0000 0500 0400 0200 0300", 5, 32},
      // Players cut a frame of G.726 into blocks and decode each alone, so a block ends with a whole code word.
      {{AudioCodec::kG726, 320, 8000, 16000}, "4500 0100 401f0000 d0070000 0100 0200 0000", 1, 160},
      {{AudioCodec::kG726, 320, 8000, 24000}, "4500 0100 401f0000 b80b0000 0300 0300 0000", 3, 54},
      {{AudioCodec::kG726, 320, 8000, 0}, "4500 0100 401f0000 a00f0000 0100 0400 0000", 1, 160},
      {{AudioCodec::kG726, 100, 16000, 40000}, "4500 0100 803e0000 102700000 500 0500 0000", 5, 32},
      // An access unit of AAC holds 1024 samples, whatever the input says.
      {{AudioCodec::kAac, 320, 16000}, "6d70 0100 803e0000 803e0000 0004 0800 0000", 1024, 40},
      // G.711 is timed by the byte.
      {{AudioCodec{146}, 320, 16000}, "0700 0100 803e0000 803e0000 0100 0800 0000", 1, 160},
  };
  for (const auto& [audio, format, block, length] : cases) {
    const std::string file = Write(audio, 0);
    const size_t stream = file.find("auds");
    EXPECT_EQ(Hex(Chunk(file, "strf", stream)), Digits(format));
    EXPECT_EQ(Field(file, stream + 44), block);
    EXPECT_EQ(Field(file, stream + 32), length);
  }
}

TEST_F(Avi, AnImaAdpcmBlockIsNoLongerThanTheWaveFormatCanCount) {
  // Blocks of the frame size that the input states, as when no frame was written, and of the first frame written.
  for (const size_t written : {size_t{0}, size_t{40000}}) {
    CAviWriter avi;
    ASSERT_TRUE(avi.Open(path_) && avi.CreateVideoStream({"JUNK", 320, 240, 0}) &&
                avi.CreateAudioStream({AudioCodec::kImaAdpcm, 200000, 8000}));
    ASSERT_TRUE(avi.WriteSample(SampleKind::kKeyFrame, AsBytes("odd")));
    if (written != 0) {
      ASSERT_TRUE(avi.WriteSample(SampleKind::kAudio, Bytes(written)));
    }
    ASSERT_TRUE(avi.Close());
    const std::string file = ReadWholeFile(path_);
    const std::string format = Chunk(file, "strf", file.find("auds"));
    const auto blockBytes = LoadLe<uint16_t>(&AsBytes(format)[12]);
    EXPECT_EQ(blockBytes, 4 + 65534 / 2) << written;
    EXPECT_EQ(LoadLe<uint16_t>(&AsBytes(format)[18]), (blockBytes - 4) * 2 + 1) << written;
  }
}

TEST_F(Avi, AWriteFailsBeforeTheSizesOverflow) {
  const FakeDisk disk;
  CAviWriter avi;
  ASSERT_TRUE(avi.Open(path_) && avi.CreateVideoStream({"MJPG", 16, 16, 25}));
  const Bytes hole(4 << 20);
  uint32_t samples = 0;
  for (size_t size = hole.size(); size > 0; size /= 2) {
    while (avi.WriteSample(SampleKind::kKeyFrame, std::span(hole).first(size))) ASSERT_LT(++samples, 1100u);
  }
  ASSERT_TRUE(avi.Close());

  const File file = File::OpenForReading(path_);
  const uint64_t size = file.Size().value();
  EXPECT_LE(size, UINT32_MAX);
  EXPECT_GT(size, UINT32_MAX - 32);
  const auto word = [&](uint64_t offset) {
    uint8_t bytes[4] = {};
    EXPECT_TRUE(file.ReadAt(offset, bytes));
    return LoadLe<uint32_t>(bytes);
  };
  EXPECT_EQ(word(4), size - 8);
  EXPECT_EQ(word(size - 16 * samples - 4), 16 * samples);
  const uint64_t movi = 28 + word(16);
  EXPECT_EQ(word(movi + word(size - 8) + 4), word(size - 4));
}

TEST(G726AviOrder, IsHowSpandspPacksFromTheTop) {
  const Pcm sound = MakeSound(800);
  for (const int codeSize : {2, 3, 4, 5}) {
    Bytes fromTheBottom(100 * codeSize);
    Bytes fromTheTop(fromTheBottom.size());
    for (const auto& [packing, out] :
         {std::pair{G726_PACKING_RIGHT, &fromTheBottom}, {G726_PACKING_LEFT, &fromTheTop}}) {
      g726_state_t* judge = g726_init(nullptr, 8000 * codeSize, G726_ENCODING_LINEAR, packing);
      ASSERT_EQ(g726_encode(judge, out->data(), sound.data(), static_cast<int>(sound.size())), out->size());
      g726_free(judge);
    }
    G726ToAviOrder(fromTheBottom, codeSize);
    EXPECT_EQ(fromTheBottom, fromTheTop) << codeSize;
  }
  // Five code words of 3 bits, the first 5, and a bit left over.
  Bytes ragged{0x05, 0x80};
  G726ToAviOrder(ragged, 3);
  EXPECT_EQ(ragged, (Bytes{0xA0, 0x00}));
}

}  // namespace
}  // namespace hx::test
