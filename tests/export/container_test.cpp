/*
 * Writes recordings into containers and reads them back with a test reader, comparing single bytes
 * where the layout matters. A container is a data file and an index, named like the data file with
 * an added "i"; OpenContainer starts both, and Write appends frames to them. PackContainer joins
 * the two and an optional side file into one package, and removes the sources once that has
 * succeeded. Several tests limit a fake disk to see what a failure leaves behind.
 */
#include "export/container/export_package.h"

#include <cerrno>

#include "export/container/ps_file_writer.h"
#include "export_helpers.h"
#include "support/container_reader.h"

namespace hx::test {
namespace {

using std::filesystem::exists;
using testing::ElementsAre;
using testing::FieldsAre;

class Container : public testing::Test {
 protected:
  Container() {
    // Video takes the slots from 0 and audio those from 16, in the order of adding, so these three
    // get 0, 16 and 1.
    streams_.AddVideo(5, 1920, 1080, "Front door, as seen from across the street");
    streams_.AddAudio({AudioCodec::kImaAdpcm, 320, 8000}, "Microphone");
    streams_.AddVideo(0, 352, 288, "Yard");
  }

  void WriteOneFrame() const {
    // The writer goes out of scope without Finish, which completes the files as well: the digest
    // checks on them rely on it.
    const auto writer = OpenContainer(path_, streams_);
    ASSERT_TRUE(writer && writer->Write(FrameAt(0, kKey, AsBytes(std::string(300'000, 'k')))) == kWritten);
  }

  // Must stay ahead of the paths, which are built from it in the order of declaration.
  const TempFolder folder_;
  const std::string path_ = folder_ / "clip.tmp";
  const std::string sideFile_ = folder_ / "clip.xml";
  const std::string package_ = folder_ / "clip";
  PsStreams streams_;
};

TEST_F(Container, FramesComeBackThroughTheIndex) {
  const std::string large((4 << 20) - 64, 'L');
  const auto writer = OpenContainer(path_, streams_);
  for (const ExportFrame& frame : {FrameAt(0, kKey, AsBytes(large)), FrameAt(1, kAudio, AsBytes("sound"), 16),
                                   FrameAt(2, kKey, {}, 1, 0xBF), FrameAt(40, kDelta, AsBytes("one")),
                                   FrameAt(80, kDelta, AsBytes("two")), FrameAt(10'120, kKey, AsBytes("next day"))}) {
    ASSERT_EQ(writer->Write(frame), kWritten);
  }
  // One byte above the largest payload fails, and so does slot 32, as slots end at 31. Neither may
  // disturb the file, which still finishes with the six frames.
  EXPECT_EQ(writer->Write(FrameAt(0, kKey, AsBytes(large + "x"))), kFailed);
  EXPECT_EQ(writer->Write(FrameAt(0, kKey, {}, 32)), kFailed);
  ASSERT_TRUE(writer->Finish());

  const ContainerFiles files = LoadContainer(path_);
  EXPECT_TRUE(DigestMatches(files));
  const auto streams = ReadContainer(files);
  const auto _ = testing::_;
  // Names are cut to 32 characters and sides to whole sixteens: 1080 / 16 = 67.5, and 67 x 16 =
  // 1072. Video type 5 is stored as 128 + 5 = 133.
  EXPECT_THAT(streams[0], FieldsAre(133, 0xE0, "Front door, as seen from across ", 1920, 1072, 0, 0, _, _));
  EXPECT_THAT(streams[1], FieldsAre(128, 0xD1, "Yard", 352, 288, 0, 0, _, _));
  EXPECT_THAT(streams[16], FieldsAre(145, 0xC0, "Microphone", 0, 0, 320, 8000, _, _));
  // The fourth field counts the delta frames since the last key frame, which sets it back to 0.
  EXPECT_THAT(streams[0].frames,
              ElementsAre(FieldsAre(kStartMs, 1, 0, 0, _), FieldsAre(kStartMs + 40, 2, 0, 1, "one"),
                          FieldsAre(kStartMs + 80, 2, 0, 2, "two"), FieldsAre(kStartMs + 10'120, 1, 0, 0, "next day")));
  EXPECT_TRUE(streams[0].frames.at(0).payload == large);
  // The low five bits of the info byte are not kept: 0xBF comes back as 0xA0.
  EXPECT_THAT(streams[1].frames, ElementsAre(FieldsAre(kStartMs + 2, 1, 0xA0, 0, "")));
  EXPECT_THAT(streams[16].frames, ElementsAre(FieldsAre(kStartMs + 1, 0, 0, 0, "sound")));
}

TEST_F(Container, AGapADateOrOtherFlagsBeginARun) {
  const auto writer = OpenContainer(path_, streams_);
  // A step of 1000 ms continues a run, while 1001 ms or a step back begins one. 10'000 is
  // midnight, so it begins a run just 1 ms after 9999.
  for (const int time : {0, 1000, 2001, 2000, 9999, 10'000})
    ASSERT_EQ(writer->Write(FrameAt(time, kKey, {})), kWritten);
  ASSERT_TRUE(writer->Write(FrameAt(10'001, kKey, {}, 0, 0x20)) == kWritten && writer->Finish());
  const auto run = [](int first, int last) { return RecordedRun{kStartMs + first, kStartMs + last}; };
  EXPECT_THAT(ReadContainer(LoadContainer(path_))[0].runs,
              ElementsAre(run(0, 1000), run(2001, 2001), run(2000, 2000), run(9999, 9999), run(10'000, 10'000),
                          run(10'001, 10'001)));
}

TEST_F(Container, HeadersExtensionsAndReadyPacketsHaveTheirLayout) {
  PsSlots slots = streams_.slots();
  slots[1].packetMode = 2;
  slots[1].packetTag = 7;
  PsFileWriter writer;
  ASSERT_EQ(writer.Open(path_, {.packetMode = 1, .title = "T"}, slots), PsResult::kOk);
  const Bytes extension{0xAA, 0xBB, 0xCC};
  PsFrameInfo frame{.frameType = 2,
                    .info = 0x20,
                    .time = {2024, 2, 29, 0, 0, 1, 0},
                    .presentationOffsetMs = 1000,
                    .packetMode = 3,
                    .packetTag = 5,
                    .extension = extension,
                    .payload = AsBytes("p")};
  ASSERT_EQ(writer.WriteFrame(frame), PsResult::kOk);
  // The first packet starts behind 1978 bytes of headers. Its header takes 9 + 0x1b = 36 bytes and
  // the payload one, which makes 37. The copies of 31 and 36 bytes below therefore hold no
  // payload.
  const std::string ready = ReadWholeFile(path_).substr(1978, 37);
  ASSERT_EQ(writer.WriteFrame({.slot = 1, .info = 0x80, .readyPacket = AsBytes(ready)}), PsResult::kOk);
  for (const size_t size : {31, 36}) {
    EXPECT_EQ(writer.WriteFrame({.readyPacket = AsBytes(ready).first(size)}), PsResult::kRefused);
  }
  EXPECT_EQ(writer.WriteFrame({.extension = Bytes(90)}), PsResult::kRefused);
  ASSERT_TRUE(writer.Close());

  const ContainerFiles files = LoadContainer(path_);
  // The pack header takes 16 bytes. The stream map has 6 bytes of start code and length, then
  // 0x07a4 = 1956 more: 16 + 6 + 1956 = 1978.
  EXPECT_EQ(Hex(files.data.substr(0, 88)),
            Digits("000001ba440004000401000003faffff 000001bc07a4e2ff005effffffffffffffff 01") + std::string(38, '0') +
                "54" + std::string(62, '0') + "0220");
  // 0x0740 = 1856 is the size of all stream entries: 32 slots of 4 + 0x36 = 58 bytes. 0x78 and
  // 0x43 are the sides in sixteens, 120 and 67.
  EXPECT_EQ(Hex(files.data.substr(120, 10)), Digits("0740 85e0 0036 7843ffff"));
  // The stamps count a 90 kHz clock. The second one, 90'000, is one second past midnight; the
  // first adds the offset of 1000 ms and is 180'000.
  const std::string times = "003a 80c1 1b 31000b7e41 110005bf21 0f 8f";
  const std::string rest = "db 5d30 aabbe601 70" + std::string(54, '0');
  // Zeros fill each packet up to 6 + 0x3a = 64 bytes. The ready packet keeps its times, extension
  // and payload, but gets the stream id and the tag of slot 1.
  EXPECT_EQ(Hex(files.data.substr(1978)), Digits("000001e0" + times + "ffffff 800840 3e d5" + rest +  //
                                                 "000001d1" + times + "800840 800840 be e7" + rest));
  EXPECT_EQ(Hex(files.index.substr(0, 24)), Digits("01000000 40000000 20000000 20000000 20000000 02000000"));
  EXPECT_EQ(Hex(files.index.substr(64 + 32 + 24, 3)), "07a002");
  EXPECT_TRUE(DigestMatches(files));
  EXPECT_EQ(ReadContainer(files)[1].frames.at(0).payload, "p");
}

TEST_F(Container, TheKeyIsASetting) {
  const std::string key(32, 'k');
  const ScopedEnv good("HXAPI_CONTAINER_KEY", Hex(key).c_str());
  WriteOneFrame();
  // The key is read at each opening and takes 64 hex digits for 32 bytes. With these four the
  // opening fails, and must leave the existing files as they were.
  const ScopedEnv malformed("HXAPI_CONTAINER_KEY", "6b6b");
  EXPECT_FALSE(OpenContainer(path_, streams_));
  EXPECT_TRUE(DigestMatches(LoadContainer(path_), key));
  EXPECT_FALSE(DigestMatches(LoadContainer(path_)));
}

TEST_F(Container, OpensUnderALongNameAndFailsWithoutAnIndex) {
  const std::filesystem::path deep = folder_.path() / std::string(250, 'd');
  // A folder in the place of the index keeps it from being created. The opening must then fail and
  // leave no descriptor open.
  std::filesystem::create_directories(deep / "taken.psi");
  const auto descriptors = OpenDescriptors();
  EXPECT_TRUE(OpenContainer(deep / "empty.ps", streams_));
  EXPECT_FALSE(OpenContainer(deep / "taken.ps", streams_));
  EXPECT_EQ(OpenDescriptors(), descriptors);
  const ContainerFiles files = LoadContainer(deep / "empty.ps");
  EXPECT_EQ(files.data.size(), 1978u);
  // A header of 64 bytes and 32 stream entries of 32 bytes.
  EXPECT_EQ(files.index.size(), 1088u);
  EXPECT_TRUE(DigestMatches(files));
}

TEST_F(Container, WhereverTheDiskFillsUpWhatWasWrittenVerifies) {
  for (uint64_t room = 6000; room < 20'000; room += 211) {
    SCOPED_TRACE(room);
    FakeDisk disk;
    const auto writer = OpenContainer(path_, streams_);
    // Limited after the opening, so that the headers fit in any case.
    disk.LeaveFree(room);
    // Small frames far apart make the index, with its runs, grow as fast as the data.
    size_t written = 0;
    while (writer->Write(FrameAt(2000 * written, kKey, AsBytes("frame"))) == kWritten) ++written;
    // Finish must manage without any further room.
    disk.LeaveFree(0);
    ASSERT_TRUE(writer->Finish());
    const ContainerFiles files = LoadContainer(path_);
    ASSERT_TRUE(DigestMatches(files));
    // At 2000 ms apart each frame is a run of its own, so equal counts show that the failed write
    // left none in the index.
    ASSERT_EQ(ReadContainer(files)[0].runs.size(), written);
  }
}

TEST_F(Container, APackageReplacesItsFiles) {
  for (const std::string xml : {"<hxDVR/>", ""}) {
    WriteOneFrame();
    if (!xml.empty()) WriteWholeFile(sideFile_, xml);
    const ContainerFiles before = LoadContainer(path_);
    ASSERT_EQ(PackContainer(path_, xml.empty() ? "" : sideFile_, package_), PackageResult::kOk);
    const ContainerFiles after = SplitPackage(ReadWholeFile(package_));
    EXPECT_TRUE(after.data == before.data && after.index == before.index);
    EXPECT_EQ(after.sideFile, xml);
    EXPECT_EQ(ReadContainer(after)[0].frames.at(0).payload.size(), 300'000u);
    EXPECT_FALSE(exists(path_) || exists(path_ + "i") || exists(sideFile_));
  }
}

TEST_F(Container, AFailedPackageKeepsTheFilesAndLeavesNoPackage) {
  WriteOneFrame();
  WriteWholeFile(sideFile_, std::string(1000, 'x'));
  const auto descriptors = OpenDescriptors();
  // The package is written as 80 bytes of header, the index, the side file and the data, and the
  // room ends in each of them in turn: 1500 bytes hold the index but not the 1000 of the side file
  // after it.
  const std::pair<uint64_t, PackageResult> cases[] = {{79, PackageResult::kFailed},
                                                      {500, PackageResult::kIndexFailed},
                                                      {1500, PackageResult::kSideFileFailed},
                                                      {200'000, PackageResult::kFailed}};
  for (const auto& [room, result] : cases) {
    const FakeDisk disk(room);
    EXPECT_EQ(PackContainer(path_, sideFile_, package_), result) << room;
    // Removing the partial package must not overwrite the error of the failed write.
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_FALSE(exists(package_));
  }
  EXPECT_EQ(PackContainer(path_, sideFile_, folder_ / "missing/clip"), PackageResult::kFailed);
  EXPECT_EQ(PackContainer(path_, sideFile_, path_), PackageResult::kFailed);
  FakeDisk disk;
  // A write error may surface at the close, so a failed close has to count although all writes
  // succeeded.
  disk.FailCloses();
  EXPECT_EQ(PackContainer(path_, sideFile_, package_), PackageResult::kFailed);
  EXPECT_FALSE(exists(package_));

  EXPECT_TRUE(DigestMatches(LoadContainer(path_)) && exists(sideFile_));
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(Container, APackageAbove4GiBSaturatesItsShortFields) {
  WriteWholeFile(path_ + "i", "index");
  WriteWholeFile(path_, "");
  std::filesystem::resize_file(path_, 0x1'0000'0007);
  const FakeDisk disk;
  ASSERT_EQ(PackContainer(path_, "", package_), PackageResult::kOk);
  Bytes header(80);
  ASSERT_TRUE(File::OpenForReading(package_).ReadAt(0, header));
  // The index of 5 bytes lies at 80 and the data at 85. The 32-bit size of the data stops at
  // 0xffffffff, and the last 64-bit field holds it in full.
  EXPECT_EQ(crypto::ToHex(header), Digits("50000000 05000000 55000000 ffffffff 00000000 00000000 0000000000000000 "
                                          "5000000000000000 0500000000000000 5500000000000000 0700000001000000") +
                                       std::string(32, '0'));
  EXPECT_EQ(std::filesystem::file_size(package_), 0x1'0000'0007u + 85);
}

TEST(PsStreams, EachKindHasSixteenSlots) {
  PsStreams streams;
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(streams.AddVideo(4, 16, 16, ""), i);
    EXPECT_EQ(streams.AddAudio({}, ""), 16 + i);
  }
  EXPECT_FALSE(streams.AddVideo(4, 16, 16, "") || streams.AddAudio({}, ""));
}

TEST(PsStreams, AStreamMapFieldStatesNoMoreThanItHolds) {
  // Sixteens of a picture's sides in a byte; the frame size and rate of sound in 16 bits each.
  PsStreams streams;
  // 4096 / 16 = 256 exceeds a byte and becomes 255, while 4080 fits exactly. A negative side
  // becomes 0. Audio values above 16 bits are refused instead of clamped.
  ASSERT_EQ(streams.AddVideo(5, 4096, 2160, ""), 0);
  ASSERT_EQ(streams.AddVideo(5, 4080, -16, ""), 1);
  EXPECT_EQ(streams.slots()[0].widthIn16s, 255);
  EXPECT_EQ(streams.slots()[0].heightIn16s, 135);
  EXPECT_EQ(streams.slots()[1].widthIn16s, 255);
  EXPECT_EQ(streams.slots()[1].heightIn16s, 0);
  EXPECT_TRUE(streams.AddAudio({AudioCodec::kULaw, 65535, 65535}, ""));
  EXPECT_FALSE(streams.AddAudio({AudioCodec::kULaw, 65536, 8000}, ""));
  EXPECT_FALSE(streams.AddAudio({AudioCodec::kULaw, 320, 65536}, ""));
}

TEST(PsTime, ATimeOfDayPastMidnightLiesInTheNextDay) {
  const PsTime last{2023, 12, 31, 23, 59, 59, 999};
  EXPECT_EQ(UnpackPsDate(PackPsDate(last), PsTimeOfDay(last)), last);
  // 2 ms after 23:59:59.999 is 00:00:00.001, and the carry passes through day, month and year.
  EXPECT_EQ(UnpackPsDate(PackPsDate(last), PsTimeOfDay(last) + 2), (PsTime{2024, 1, 1, 0, 0, 0, 1}));
}

}  // namespace
}  // namespace hx::test
