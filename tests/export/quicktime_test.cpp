/*
 * Checks the bytes of QuickTime movies against expected hexadecimal text. A test calls Begin, adds
 * samples and calls Finish, which reads the file back and splits it into sample data and the atoms
 * that describe it. Atom and Words then pick single atoms out of that second part, so they have
 * nothing to search before Finish. A test may begin again on the same path to check another movie.
 * The last test searches a tree of atoms in memory and needs no file.
 */
#include "export/quicktime/quicktime_file.h"
#include "export_helpers.h"

namespace hx::test {
namespace {

using crypto::FromHex;
using testing::EndsWith;
using testing::StartsWith;

class QuickTime : public testing::Test {
 protected:
  void Begin(FourCc fourCc, const quicktime::ITextOverlayInfo& style = quicktime::NoTextOverlayStyle(),
             quicktime::AnnouncedLength announced = {}) {
    ASSERT_TRUE(movie_.Open(path_) && movie_.AddVideoTrack({fourCc, 320, 240}, style, announced));
  }

  // The text may contain blanks, and two digits make a byte.
  void Add(const std::string& hex, SampleKind kind = SampleKind::kKeyFrame) {
    ASSERT_TRUE(movie_.AddSample(kind, FromHex(Digits(hex))));
  }

  void Finish(uint32_t intervalMs = 40) {
    ASSERT_TRUE(movie_.Finish(intervalMs));
    const std::string file = ReadWholeFile(path_);
    // The first atom has a 16-byte header: a 32-bit size of 1, the type, then the real size in 64
    // bits. That size includes the header, so the samples end at dataSize.
    const uint64_t dataSize = LoadBe<uint64_t>(&AsBytes(file)[8]);
    samples_ = Hex(file.substr(16, dataSize - 16));
    atoms_ = file.substr(dataSize);
    // Whatever follows the samples must be one single atom that reaches to the end of the file.
    ASSERT_EQ(LoadBe<uint32_t>(AsBytes(atoms_).data()), atoms_.size());
  }

  /// In hexadecimal, the payload of the first atom of a type in a track, or in the whole movie for track 0.
  std::string Atom(std::string_view type, int track = 0) const {
    // Searching from at + 1 steps past the previous match, so track 2 starts at the second "trak".
    size_t at = 0;
    while (track-- > 0) at = atoms_.find("trak", at + 1);
    at = atoms_.find(type, at);
    // The size stands in the four bytes before the type and counts both fields, so the payload is
    // 8 bytes shorter and starts right behind the type.
    return at == atoms_.npos ? "none" : Hex(atoms_.substr(at + 4, LoadBe<uint32_t>(&AsBytes(atoms_)[at - 4]) - 8));
  }

  /// Some of that payload's 32-bit words.
  std::vector<uint32_t> Words(std::string_view type, int track, size_t offset, size_t count = 99) const {
    const Bytes payload = FromHex(Atom(type, track));
    std::vector<uint32_t> words;
    // Stops at the end of the payload or after count words; an incomplete last word is left out.
    // Offset 4 skips the version and flags with which many atoms begin.
    for (; offset + 4 <= payload.size() && count-- > 0; offset += 4)
      words.push_back(LoadBe<uint32_t>(&payload[offset]));
    return words;
  }

  using List = std::vector<uint32_t>;
  const TempFolder folder_;
  const std::string path_ = folder_ / "clip.mov";
  QuickTimeFile movie_;
  std::string samples_;
  std::string atoms_;
};

TEST_F(QuickTime, VideoHeadersHaveTheirLayoutAndTheDataSizeIsAlwaysRight) {
  Begin("MJPG");
  for (int i = 0; i < 250; ++i) Add("aabb");
  // Read before Finish: 16 bytes of header and 250 samples of 2 bytes make 516, or 0x204. The size
  // is thus right even in a file that is still being written.
  EXPECT_EQ(Hex(ReadWholeFile(path_).substr(0, 16)), "00000001" + Hex("mdat") + "0000000000000204");
  Finish();

  EXPECT_NEAR(quicktime::FromMacTime(Words("mvhd", 0, 4)[0]), time(nullptr), 100);
  // The movie counts in milliseconds, so 250 frames of 40 ms last 10000. The first track has the
  // number 2, which leaves 3 as the next free one.
  EXPECT_EQ(Words("mvhd", 0, 12), (List{1000, 10000, 0x10000, 0x1000000,  0, 0, 0x10000, 0, 0, 0, 0x10000,
                                        0,    0,     0,       0x40000000, 0, 0, 0,       0, 0, 0, 3}));
  EXPECT_EQ(Words("tkhd", 1, 12),
            (List{2, 0, 10000, 0, 0, 0, 0, 0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000, 320 << 16, 240 << 16}));
  // The track counts in frames instead: 1000 / 40 gives 25 units a second, and each frame lasts
  // one unit.
  EXPECT_EQ(Words("mdhd", 1, 12), (List{25, 250, 0}));
  EXPECT_EQ(Atom("hdlr"), std::string(16, '0') + Hex("vide") + std::string(24, '0') + Hex("\x0cVideoHandler"));
  EXPECT_EQ(Atom("jpeg"), Digits("000000000000 0001 00000000 7674726c 00000000 00000200 0140 00f0 00480000 00480000 "
                                 "00000000 0001 044a504547") +
                              std::string(54, '0') + "0018ffff");
  EXPECT_EQ(Words("stts", 1, 4), (List{1, 250, 1}));
  // Without this table every sample counts as a key frame, which is true here.
  EXPECT_EQ(Atom("stss"), "none");
}

TEST_F(QuickTime, EachTrackHasItsOwnDuration) {
  // Except for AAC, each byte is a sample of its own: two frames of 320 bytes become 640 samples
  // of size 1. AAC keeps its frames, so its sizes start with 0 and are listed one by one.
  const struct {
    AudioFormat format;
    int frames;
    size_t frameSize;
    // Rounded up: 516 bytes at the whole rate of 4031 a second last 128.008 ms, which gives 129.
    uint32_t durationMs;
    List mediaHeader, times, sizes;
  } cases[] = {
      {{AudioCodec::kULaw, 320, 8000}, 2, 320, 80, {8000, 640}, {1, 640, 1}, {1, 640}},
      // A byte of IMA ADPCM lasts 1/4100 s in blocks of 320 samples, and 1/4031.25 s in blocks of 1024.
      {{AudioCodec::kImaAdpcm, 320, 8000}, 3, 164, 120, {4100, 492}, {1, 492, 1}, {1, 492}},
      {{AudioCodec::kImaAdpcm, 1024, 8000}, 1, 516, 129, {4031, 516}, {1, 516, 1}, {1, 516}},
      {{AudioCodec::kAac, 1024, 16000}, 2, 3, 128, {16000, 2048}, {1, 2, 1024}, {0, 2, 3, 3}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.durationMs);
    Begin("MJPG");
    movie_.AddAudioTrack(test.format);
    for (int i = 0; i < 3; ++i) Add("aa");
    for (int i = 0; i < test.frames; ++i) Add(std::string(2 * test.frameSize, 'b'), SampleKind::kAudio);
    Finish();
    // The movie lasts as long as its longest track; the three pictures take 120 ms.
    EXPECT_EQ(Words("mvhd", 0, 16, 1), List{std::max(120u, test.durationMs)});
    EXPECT_EQ(Words("tkhd", 1, 12, 3), (List{2, 0, 120}));
    EXPECT_EQ(Words("tkhd", 2, 12, 3), (List{3, 0, test.durationMs}));
    EXPECT_EQ(Words("mdhd", 2, 12, 2), test.mediaHeader);
    EXPECT_EQ(Words("stts", 2, 4), test.times);
    EXPECT_EQ(Words("stsz", 2, 4), test.sizes);
  }
  // The atoms are still those of the last case, the AAC one.
  EXPECT_EQ(Atom("esds"), Digits("00000000 031900011f 04114015 0000000000000000000000 05021408 060102"));
}

TEST_F(QuickTime, H264FramesKeepOnlyTheParameterSetsThatPrecedeAnIdrSlice) {
  Begin("H264");
  movie_.AddAudioTrack({AudioCodec::kULaw, 1, 8000});
  // Parameter sets that are too short or too long, and a start code at the very end.
  Add("00000001 676400 00000001 68 00000001 67" + std::string(2 * 65535, '1') + "00000001 65aa");
  // No slice and no parameter set, so the whole frame becomes one unit of 4 + 2 + 4 = 10 bytes.
  Add("00000001 06bb 00000001");
  Add("00000001 65", SampleKind::kAudio);
  // Added as a delta frame, yet its IDR slice makes it a key frame. The unit before the parameter
  // sets is dropped.
  Add("00000001 09f0 00000001 6764001fac 000001 68ee 00000001 65cc 000001 65dd", SampleKind::kDeltaFrame);
  // The slice is not an IDR slice: the parameter sets go, and the frame is no key frame although
  // it was added as one.
  Add("00000001 674d0028 00000001 68ff 00000001 41ee");
  // With one kind of parameter set missing, the frame is kept whole, as a unit of 19 bytes, or
  // 0x13.
  Add("00000001 674d0028 000001 65ff 00000001 6511");
  Finish();
  // Each parameter set becomes a unit of the sample, behind its length; so does the rest from the slice on.
  const std::string longSps = "67" + std::string(2 * 65535, '1');
  EXPECT_EQ(samples_, Digits("00000003 676400 00000001 68 00010000 " + longSps +
                             " 00000002 65aa "
                             "0000000a 0000000106bb00000001  0000000165 "
                             "00000005 6764001fac 00000002 68ee 00000007 65cc00000165dd "
                             "00000002 41ee  00000013 00000001674d002800000165ff000000016511"));
  // Taken from the third video frame, the first with usable sets of both kinds. Those of later
  // frames do not replace them.
  EXPECT_EQ(Atom("avcC"), Digits("01 64001f ff e1 0005 6764001fac 01 0002 68ee"));
  EXPECT_EQ(Words("stss", 1, 4), (List{3, 1, 3, 5}));
}

TEST_F(QuickTime, TheFirstMpeg4HeaderDescribesTheMovieAndEachStaysInItsFrame) {
  const std::string zeros(22, '0');
  Begin("DIVX");
  Add("000001b001 000001b6aa");
  Add("000001b002 000001b3bb");
  Add("000001b6cc");
  Add("dd 000001");
  Add("ee 000001b6", SampleKind::kDeltaFrame);
  Finish();
  EXPECT_EQ(samples_, Digits("000001b001 000001b6aa 000001b002 000001b3bb 000001b6cc dd000001 ee000001b6"));
  // The header is what precedes 000001b6 in the first frame, 5 bytes here; the second frame's
  // header changes nothing.
  EXPECT_EQ(Atom("esds"), Digits("00000000 031c000000 04142011" + zeros + "0505 000001b001 060102"));
  EXPECT_EQ(Words("stss", 1, 4), (List{4, 1, 2, 3, 4}));

  const std::string longHeader(2 * 300, '7');
  Begin("DIVX");
  Add(longHeader + "000001b6");
  Finish();
  // Lengths above 127 take two bytes of seven bits each: 822c is 2 * 128 + 44 = 300. The enclosing
  // lengths grow with it.
  EXPECT_EQ(Atom("esds"), Digits("00000000 038245000000 04823c2011" + zeros + "05822c" + longHeader + "060102"));
}

TEST_F(QuickTime, AnUnknownCodecStartsAtItsFirstSample) {
  Begin("JUNK");
  Add("aa");
  Add("bb");
  // An interval of 0 must not be divided by; the track then counts one unit a second, as the two
  // frames show below.
  Finish(0);
  EXPECT_EQ(Atom("JUNK").size(), 2u * 78);
  EXPECT_EQ(Atom("mp4v"), "none");
  // Both samples were added as key frames, but for an unknown codec just the first is listed.
  EXPECT_EQ(Words("stss", 1, 4), (List{1, 1}));
  EXPECT_EQ(Words("mdhd", 1, 12, 2), (List{1, 2}));
}

TEST_F(QuickTime, AStyleWithTextAddsATextTrack) {
  struct Style : quicktime::NoTextOverlayStyle {
    bool HasText() const override { return true; }
    uint8_t Red() const override { return 255; }
    uint8_t Green() const override { return 128; }
    // A length byte precedes the name, and the name is cut to 253 characters, or 0xfd.
    std::string FontName() const override { return std::string(300, 'f'); }
    uint16_t FontSize() const override { return 12; }
    int Margin() const override { return -20; }
    int Position() const override { return 9; }
  };
  Begin("MJPG", Style(), {.seconds = 2, .frames = 9});
  Add("aa");
  ASSERT_TRUE(movie_.AddTextSample("Hi"));
  Finish();
  EXPECT_EQ(samples_, "aa0002" + Hex("Hi"));
  // The announced length decides, not the single sample: 9 frames in 2 seconds are 4.5 a second,
  // which becomes 5.
  EXPECT_EQ(Words("mdhd", 2, 12, 2), (List{5, 9}));
  EXPECT_THAT(Atom("gmhd"),
              StartsWith("00000018" + Hex("gmin") + Digits("00000000 0040 800080008000 00000000 0000002c")));
  EXPECT_THAT(Atom("stsd", 2), EndsWith(Hex("text") +
                                        Digits("000000000000 0001 00004000 ffffffff ffffffffffff 00c8000000000000 "
                                               "0000000000000000 0000 01 00 000c ffff80800000 fd") +
                                        Hex(std::string(253, 'f'))));
  EXPECT_EQ(Words("stsz", 2, 8), (List{1, 4}));
  // The offset has 64 bits, hence two words: 16 bytes of header and the one byte of video come
  // before the text.
  EXPECT_EQ(Words("co64", 2, 4), (List{1, 0, 17}));
}

TEST(QuickTimeContainer, SearchesRunInFileOrderBelowTheAtom) {
  quicktime::QuickTimeContainer root("trak");
  // The pointers must stay valid while siblings are added, since the searches below are compared
  // with them.
  const auto* deep = &root.AddChild("mdia").AddChild("text");
  const auto* child = &root.AddChild("text");
  EXPECT_EQ(root.FindChild("text"), child);
  // The search goes down into "mdia" before it looks at the next sibling, so the deeper atom is
  // found first.
  EXPECT_EQ(root.FindDescendant("text"), deep);
  EXPECT_EQ(root.FindDescendant("trak"), nullptr);
}

}  // namespace
}  // namespace hx::test
