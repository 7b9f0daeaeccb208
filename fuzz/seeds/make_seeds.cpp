// Makes first inputs for the fuzz targets: from what the test suite's servers sent, and from streams that ffmpeg and
// the library's own encoders make here. Each target gets a folder of the output, to merge into its corpus.
//
//   fuzz_seeds TRAFFIC_FOLDER OUTPUT_FOLDER
//
// TRAFFIC_FOLDER holds what the loopback servers of a test run pushed, as HXAPI_TEST_TRAFFIC writes it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/fuzz_input.h"
#include "decode/audio/audio_encoder.h"
#include "decode/decore/embedder.h"
#include "discovery/message_builder.h"
#include "model/settings/settings_blob.h"
#include "support/audio_stream.h"
#include "support/devices.h"
#include "support/environment.h"
#include "support/live_feed.h"
#include "support/recordings.h"
#include "support/video_stream.h"
#include "support/wire.h"

namespace hx::test {
namespace {

namespace fs = std::filesystem;
using fuzz::InputWriter;

/// Beyond this a seed only slows the fuzzer down.
constexpr size_t kMaxSeedSize = 64 << 10;
// The result target reads no more than this many steps of an input (its own kMaxSteps), so packets
// past them would only lengthen the seed. The two constants have to change together.
constexpr size_t kMaxResultSteps = 16;
/// The key that the settings target gives the library.
constexpr const char* kSettingsKey = "000102030405060708090a0b0c0d0e0f";
// The namespace passed to every datagram builder in Discovery. The Probe written out by hand there
// binds its prefix `p` to the same URI, so a change here has to be made there too.
constexpr std::string_view kProduct = "http://schemas.halvix.example/ws/2015/discovery";

/// Writes each distinct seed of one target once.
class SeedFolder {
 public:
  SeedFolder(const fs::path& output, const std::string& target) : folder_(output / target) {
    fs::create_directories(folder_);
  }
  ~SeedFolder() { std::printf("%zu seeds in %s\n", written_.size(), folder_.c_str()); }

  void Add(const std::string& seed) {
    // The insertion comes last in the condition, so an empty or oversized seed is neither
    // remembered nor counted. The set holds whole seeds rather than their hashes, so only equal
    // content counts as a repeat.
    if (seed.empty() || seed.size() > kMaxSeedSize || !written_.insert(seed).second) return;
    char name[17];
    // The name follows from the content: 16 hex digits and the terminating zero fill the 17 bytes.
    // The same seed gets the same file name again when two SeedFolders share a folder, as those
    // for result_documents do.
    std::snprintf(name, sizeof name, "%016zx", std::hash<std::string>()(seed));
    WriteWholeFile(folder_ / name, seed);
  }

 private:
  fs::path folder_;
  std::set<std::string> written_;
};

// Splits a recorded byte stream into packets by the little-endian length that opens each header
// and counts the header too. A packet cut off at the end is dropped, and those before it are kept.
std::vector<Packet> ReadTraffic(const std::string& stream) {
  std::vector<Packet> packets;
  for (size_t at = 0; at + kHeaderSize <= stream.size();) {
    const uint32_t length = Le32At(stream, at);
    // A length below the header's size would make the payload length below wrap around, and a
    // length of 0 would keep the loop at the same place for ever.
    if (length < kHeaderSize || at + length > stream.size()) break;
    // Only the low 16 bits are the status, and they are signed: 0xFFFF becomes -1.
    const auto status = static_cast<int16_t>(Le32At(stream, at + 12) & 0xFFFF);
    packets.push_back({Le32At(stream, at + 4), Le32At(stream, at + 8),
                       stream.substr(at + kHeaderSize, length - kHeaderSize), status});
    at += length;
  }
  return packets;
}

/// The same traffic as a server seals it. Each key offer names the public value 1, so that the handle agrees on the key
/// 1 whatever its secret exponent, and the packets after the server's 7/3 are sealed under that key.
std::string SealedSeed(const std::vector<Packet>& traffic) {
  constexpr SessionKey kNoKey = {};
  // The 64-bit number 1 in little-endian order, twice over to fill the key's 16 bytes.
  constexpr SessionKey kAgreed = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  // 1 to any power is 1 only under a modulus above 1, so a smaller recorded modulus is raised to
  // this one.
  constexpr uint64_t kLeastModulus = 5;
  SessionKey key = kNoKey;
  std::string seed;
  // A copy of each packet, because the offer's payload is rewritten and the caller still uses the
  // traffic for other seeds.
  for (Packet packet : traffic) {
    if (packet.Is(kKeyExchange, 1) && packet.payload.size() >= 24) {
      const uint64_t modulus = std::max(Le64At(packet.payload, 8), kLeastModulus);
      // Bytes 0 to 7 stay, 8 to 15 take the modulus, 16 to 23 the public value 1, and the rest
      // follows unchanged, so the payload keeps its length. The check for 24 bytes keeps both
      // substr calls within the payload.
      packet.payload = packet.payload.substr(0, 8) + Le64(modulus) + Le64(1) + packet.payload.substr(24);
    }
    seed += key == kNoKey ? EncodePlain(packet) : EncodeSealed(packet, key);
    // Set after the packet is encoded, so the first 7/3 itself still goes out plain and the packet
    // behind it is the first to be sealed. Traffic without a 7/3 stays plain throughout.
    if (packet.Is(kKeyExchange, 3)) key = kAgreed;
  }
  return seed;
}

/// A configuration, a status, a configuration and a status, as they came.
std::string DocumentsSeed(const std::vector<Packet>& traffic) {
  std::vector<std::string> documents;
  for (const Packet& packet : traffic) {
    // The number of documents found so far tells which kind is due: even a configuration, odd a
    // status. Of configuration, configuration, status, the second configuration is passed over,
    // since a status is due by then.
    const bool wanted = documents.size() % 2 == 0 ? packet.Is(kConfig, 2) : packet.Is(kStatus, 2);
    if (wanted && documents.size() < 4) documents.push_back(packet.payload);
  }
  std::string seed;
  for (const std::string& document : documents) seed += (seed.empty() ? "" : std::string(1, '\0')) + document;
  return seed;
}

/// The result target's query for a result, by what it answers.
uint8_t QueryFor(const std::string& result) {
  // These are indices into the result target's kQueries table, so reordering that table means
  // changing them here and in Recordings and ResultsSeed, which write such numbers directly.
  enum : uint8_t { kMedia = 0, kMediaAndText = 1, kMetaData = 2, kTriggers = 4, kLogs = 5, kNone = 6 };
  if (result.find("<Audit") != std::string::npos || result.find("<Logs") != std::string::npos) return kLogs;
  if (result.find("<Events") != std::string::npos) return kTriggers;
  // The order of the tests matters, because one result may match several. Type 0 and POSATM are
  // looked for before the plain device list, which would otherwise claim those results for the
  // media search.
  if (result.find("Type=\"0\"") != std::string::npos || result.find("Type='0'") != std::string::npos) return kMetaData;
  if (result.find("POSATM") != std::string::npos) return kMediaAndText;
  return result.find("<Devices") != std::string::npos ? kMedia : kNone;
}

/// The results and frames that came, each after the query that it answers.
std::string ResultsSeed(const std::vector<Packet>& traffic) {
  InputWriter seed;
  size_t steps = 0;
  for (const Packet& packet : traffic) {
    if (steps == kMaxResultSteps) break;
    char kind = 0;
    if (packet.Is(kPlayback, 2)) kind = 'R';
    if (packet.Is(kLive, 2)) kind = 'L';
    if (packet.Is(kPlayback, 3)) kind = 'F';
    if (packet.Is(kLive, 3)) kind = 'V';
    // Other packets are skipped before the step is counted, so logins and configurations do not
    // use up the 16 steps.
    if (kind == 0) continue;
    // The order in which the target takes a step: query, kind, piece. Frames and live results come
    // with query 6, which asks nothing and merely lets the server speak. 'R' is not a letter that
    // the target knows, so it falls to its default, a search or query result.
    seed.Put(kind == 'R' ? QueryFor(packet.payload) : uint8_t{6}).Put(kind).PutPiece(packet.payload);
    ++steps;
  }
  return seed.bytes();
}

// Turns each recorded stream into seeds for four targets. The configurations are gathered over all
// files first, because a settings seed pairs two of them.
void FromTraffic(const fs::path& traffic, const fs::path& output) {
  SeedFolder peerBytes(output, "peer_bytes");
  SeedFolder documents(output, "documents");
  SeedFolder results(output, "result_documents");
  SeedFolder settings(output, "settings_blobs");
  // Set before FromSettings, in the same order as in the settings target and with the same key, so
  // that blobs encoded here decode there.
  setenv("HXAPI_SETTINGS_KEY", kSettingsKey, 1);
  const auto codec = SettingsBlobCodec::FromSettings();

  std::vector<std::string> configs;
  std::vector<fs::path> files{fs::directory_iterator(traffic), {}};
  // A directory is listed in no particular order. Sorting keeps the pairs of configurations, and
  // the choice of every sixteenth one, the same from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string stream = ReadWholeFile(file);
    const std::vector<Packet> packets = ReadTraffic(stream);
    // The stream goes in as it came, including any tail that ReadTraffic gave up on.
    peerBytes.Add(stream);
    peerBytes.Add(SealedSeed(packets));
    documents.Add(DocumentsSeed(packets));
    results.Add(ResultsSeed(packets));
    for (const Packet& packet : packets) {
      if (packet.Is(kConfig, 2) && !packet.payload.empty()) configs.push_back(packet.payload);
    }
  }
  for (size_t i = 0; i < configs.size(); ++i) {
    const std::string& config = configs[i];
    // Form 2 of the settings target: primary, zero byte, backup. Each configuration is paired with
    // the next and the last with the first, so three give 0-1, 1-2 and 2-0, and a single one is
    // paired with itself.
    settings.Add(InputWriter().Put(uint8_t{2}).PutRest(config + '\0' + configs[(i + 1) % configs.size()]).bytes());
    // The compressed and the encoded form are made from every sixteenth configuration only: of 33,
    // from numbers 0, 16 and 32.
    if (i % 16 != 0) continue;
    settings.Add(InputWriter().Put(uint8_t{1}).PutRest(Compress(config)).bytes());
    const Bytes blob = codec->Encode(AsBytes(config));
    settings.Add(InputWriter().Put(uint8_t{0}).PutRest(AsText(blob)).bytes());
  }
}

/// A search that finds a camera's and a microphone's recordings, and their frames, as the loopback server sends them;
/// and live frames, to export.
void Recordings(const fs::path& output) {
  SeedFolder results(output, "result_documents");
  const VideoStream video = MakeVideoStream({.codec = kMjpeg, .width = 64, .height = 48, .frames = 4});
  const AudioSpec spec;
  AudioEncoder encoder;
  encoder.SetCodec(AudioCodec::kULaw, 0);
  const Pcm sound = MakeSound(640);
  std::vector<std::vector<uint8_t>> frames;
  // 640 samples make four frames of 160. The step and the encoded length are the same number, so
  // the last frame stays inside the sound only while its size is a multiple of 160.
  for (size_t at = 0; at < sound.size(); at += 160) {
    frames.push_back(encoder.Encode(AsBytes(&sound[at], 160 * sizeof(int16_t))));
  }
  const std::vector<Recording> recordings = {RecordingOf(0, video), RecordingOf(0, spec, frames)};
  // Played back, and exported to each type of file.
  for (const uint8_t query : {0, 7, 8, 9, 10}) {
    InputWriter seed;
    // The reply comes first, with the query that waits for it. The frames then follow one to a
    // step under query 6, so that no new search replaces the one they belong to.
    seed.Put(query).Put('R').PutPiece(SearchReply(recordings).payload);
    for (const Recording& recording : recordings) {
      for (const MediaFrame& frame : recording.frames) {
        seed.Put(uint8_t{6}).Put('F').PutPiece(FramePacket(recording.streamId, frame, kPlayback).payload);
      }
    }
    results.Add(seed.bytes());
  }
  results.Add(InputWriter().Put(uint8_t{2}).Put('R').PutPiece(SearchReply(recordings, 0).payload).bytes());

  // Live frames, exported to a container and to AVI with the second camera's G.726.
  AudioEncoder g726;
  g726.SetCodec(AudioCodec::kG726, 32000);
  for (const uint8_t query : {11, 12}) {
    InputWriter seed;
    const Clip clip = ClipOf(video);
    for (size_t i = 0; i < clip.size(); ++i) {
      // Only the first step arms the export and starts the streams. Repeating 11 or 12 would arm a
      // new export at each frame, so later steps use 6.
      seed.Put(i == 0 ? query : uint8_t{6}).Put('V').PutPiece(FramePacket(CameraStream(1), clip[i]).payload);
      // Copied from the picture's frame so that the sound keeps its time; only the type and the
      // data are replaced.
      MediaFrame audio = clip[i];
      audio.frameType = MediaFrame::kAudio;
      // The index wraps after four blocks to stay within the 640 samples: frame 5 would take
      // samples 160 to 319 again.
      audio.data = std::string(AsText(g726.Encode(AsBytes(&sound[160 * (i % 4)], 160 * sizeof(int16_t)))));
      seed.Put(uint8_t{6}).Put('V').PutPiece(FramePacket(AudioStream(1), audio).payload);
    }
    results.Add(seed.bytes());
  }
}

// Width and height need to be multiples of 16, since Media states them to the decoder target in
// whole macroblocks.
struct VideoCase {
  Codec codec;
  int width;
  int height;
  std::vector<std::string> arguments = {};
};

// The order decides which sound goes with which video in Media: entry v takes sound v of
// MakeSounds, so H.264 is paired with AAC.
const std::vector<VideoCase> kVideoCases = {
    {kMjpeg, 32, 32, {"-huffman", "default", "-force_duplicated_matrix", "1"}},
    {kMpeg2, 32, 32, {"-seq_disp_ext", "never"}},
    {kMpeg4, 48, 32},
    {kH264, 32, 32},
};

// Five frames with a key frame every three, so that a seed holds predicted pictures and a second
// key picture. The bitexact flag keeps the encoder's version text out of the stream.
VideoStream SmallStream(const VideoCase& video) {
  VideoOptions options{.codec = video.codec, .width = video.width, .height = video.height, .frames = 5};
  options.keyInterval = 3;
  options.bFrames = video.codec == kMpeg4 ? 1 : 0;
  options.arguments = {"-flags", "+bitexact"};
  options.arguments.insert(options.arguments.end(), video.arguments.begin(), video.arguments.end());
  return MakeVideoStream(options);
}

/// Frames of sound in each codec that audio inputs have, with the format that their inputs state.
struct SoundCase {
  AudioCodec codec;
  uint32_t sampleRate;
  uint32_t bitRate;
  uint16_t samplesPerFrame;
  std::vector<Bytes> frames;
};

std::vector<SoundCase> MakeSounds() {
  std::vector<SoundCase> cases;
  const Pcm sound = MakeSound(1600);
  for (const AudioCodec codec : {AudioCodec::kULaw, AudioCodec::kImaAdpcm, AudioCodec::kG726}) {
    AudioEncoder encoder;
    // 320 samples at 8000 Hz last 40 ms, as long as one picture in the export seeds.
    SoundCase sounds{codec, 8000, codec == AudioCodec::kG726 ? 32000U : 64000U, 320};
    encoder.SetCodec(codec, sounds.bitRate);
    for (size_t at = 0; at + 320 <= sound.size(); at += 320) {
      sounds.frames.push_back(encoder.Encode(AsBytes(&sound[at], 320 * sizeof(int16_t))));
    }
    cases.push_back(std::move(sounds));
  }
  const AacStream aac = MakeAacStream(MakeSound(4096), 16000);
  SoundCase sounds{AudioCodec::kAac, 16000, 32000, 1024};
  // At most four AAC frames, so the fifth picture of the video paired with them has no sound
  // beside it.
  for (size_t i = 0; i < aac.frames.size() && i < 4; ++i) sounds.frames.emplace_back(aac.frames[i]);
  cases.push_back(std::move(sounds));
  return cases;
}

void Media(const fs::path& output) {
  SeedFolder exports(output, "export_writers");
  SeedFolder audio(output, "audio_frames");
  SeedFolder decore(output, "decore");
  const std::vector<SoundCase> sounds = MakeSounds();

  for (const SoundCase& sound : sounds) {
    InputWriter seed;
    // The widths are part of the input's format: one byte, two of four bytes and one of two, then
    // the frames as pieces. A changed field type in SoundCase would shift all that follows.
    seed.Put(static_cast<uint8_t>(sound.codec)).Put(sound.sampleRate).Put(sound.bitRate).Put(sound.samplesPerFrame);
    for (const Bytes& frame : sound.frames) seed.PutPiece(frame);
    audio.Add(seed.bytes());
  }

  for (size_t v = 0; v < kVideoCases.size(); ++v) {
    const VideoCase& video = kVideoCases[v];
    const VideoStream stream = SmallStream(video);
    const SoundCase& sound = sounds[v % sounds.size()];
    // Each clip is written twice, the two seeds differing in this number alone.
    for (const uint32_t freeBytes : {0U, 6000U}) {
      InputWriter seed;
      seed.Put(static_cast<int8_t>(video.codec)).Put(static_cast<uint16_t>(video.width));
      seed.Put(static_cast<uint16_t>(video.height)).Put(uint8_t{25});
      seed.Put(static_cast<uint8_t>(sound.codec))
          .Put(sound.samplesPerFrame)
          .Put(static_cast<uint16_t>(sound.sampleRate));
      seed.Put(freeBytes);
      for (size_t i = 0; i < stream.frames.size(); ++i) {
        // 40 ms a picture matches the 25 written above. The seconds stay at kClipStart, which
        // holds for up to 25 frames; the five here end at 160 ms.
        const auto milliseconds = static_cast<uint16_t>(40 * i % 1000);
        // The first byte tells the frames apart: 1 for a key picture, 2 for another picture and 0
        // for sound.
        seed.Put(static_cast<uint8_t>(stream.frames[i].key ? 1 : 2)).Put(uint8_t{0}).Put(kClipStart).Put(milliseconds);
        seed.PutPiece(stream.frames[i].data);
        if (i < sound.frames.size())
          seed.Put(uint8_t{0}).Put(uint8_t{0}).Put(kClipStart).Put(milliseconds).PutPiece(sound.frames[i]);
      }
      exports.Add(seed.bytes());
    }

    // The decoder target's modes cover the other three codecs, so H.264 ends here with its export
    // seeds.
    if (video.codec == kH264) continue;
    const uint8_t mode = video.codec == kMjpeg ? 0 : video.codec == kMpeg2 ? 1 : 2;
    for (const uint8_t format : {3, 1, 4, 7}) {
      InputWriter seed;
      // Macroblocks less one: 48x32 gives 2 and 1.
      seed.Put(mode).Put(static_cast<uint8_t>(video.width / 16 - 1)).Put(static_cast<uint8_t>(video.height / 16 - 1));
      seed.Put(format).Put(static_cast<uint8_t>(format == 3 ? 1 : 2)).Put(uint8_t{0});
      // The watermark's enable word and mode, in the places where the marked pictures below put
      // theirs, followed by the 16 bytes of the key.
      seed.Put(uint32_t{mode == 1 ? 1U : 0U}).Put(uint8_t{5});
      for (int i = 0; i < 16; ++i) seed.Put(uint8_t{0});
      seed.Put(uint8_t{50});
      // MPEG-4 alone gets an empty piece and its first frame ahead of the stream, so the decoder
      // is given that key frame twice in a row.
      if (mode == 2) seed.PutPiece("").PutPiece(stream.frames[0].data);
      for (const VideoFrame& frame : stream.frames) seed.PutPiece(frame.data);
      decore.Add(seed.bytes());
    }
  }

  // MPEG-4 as encoders write it by default: user data, video packets, direct mode; and a layer smaller than the
  // decoder, which does not end at a macroblock's edge.
  const std::vector<std::vector<std::string>> mpeg4Variants = {
      {"-threads", "4"},
      {"-ps", "50", "-bf", "2"},
      {"-bf", "2", "-flags", "+mv4", "-mpeg_quant", "1"},
      {"-flags", "+ildct+ilme", "-alternate_scan", "1", "-bf", "2", "-ps", "100"},
  };
  for (const std::vector<std::string>& arguments : mpeg4Variants) {
    for (const bool smaller : {false, true}) {
      // 40x24 is two and a half by one and a half macroblocks.
      VideoOptions options{.codec = kMpeg4, .width = smaller ? 40 : 48, .height = smaller ? 24 : 32, .frames = 7};
      options.keyInterval = 6;
      options.source = "testsrc2=size=48x32,scroll=h=0.05:v=0.03";
      // Replaces the arguments without adding bitexact, unlike SmallStream, so that the encoder's
      // user data stays in the stream.
      options.arguments = arguments;
      const VideoStream stream = MakeVideoStream(options);
      InputWriter seed;
      // The decoder's size in macroblocks, less one; post-processing for the smaller layer.
      const auto byte = [](int value) { return static_cast<uint8_t>(value); };
      // The smaller layer gets a decoder of 4 by 3 macroblocks, 64x48 for its 40x24; the other one
      // exactly its own 48x32.
      seed.Put(uint8_t{2}).Put(byte(smaller ? 3 : 2)).Put(byte(smaller ? 2 : 1));
      seed.Put(uint8_t{3}).Put(byte(smaller ? 2 : 0)).Put(uint8_t{0});
      seed.Put(uint32_t{1}).Put(uint8_t{5});
      for (int i = 0; i < 16; ++i) seed.Put(uint8_t{0});
      seed.Put(uint8_t{100});
      for (const VideoFrame& frame : stream.frames) seed.PutPiece(frame.data);
      decore.Add(seed.bytes());
    }
  }

  // Marked pictures, with the key that verifies them.
  for (const Mode mode : {Mode::kMotionJpeg, Mode::kMpeg2Verify, Mode::kMpeg4}) {
    const decore::WatermarkOptions options = KeyedOptions(3, 2);
    // 6 by 2 macroblocks, which the seed states as 5 and 1. The two have to agree, as do the
    // embedder's mode and the seed's first byte.
    Embedder embedder(mode, 6, 2, options);
    InputWriter seed;
    seed.Put(static_cast<uint8_t>(mode == Mode::kMotionJpeg ? 0 : mode == Mode::kMpeg2Verify ? 1 : 2));
    seed.Put(uint8_t{5}).Put(uint8_t{1}).Put(uint8_t{3}).Put(uint8_t{1}).Put(uint8_t{0});
    seed.Put(options.enable).Put(static_cast<uint8_t>(options.mode));
    for (const uint8_t byte : options.key) seed.Put(byte);
    seed.Put(uint8_t{0});
    for (int i = 0; i < 3; ++i) {
      // Only the second and third MPEG-4 pictures are predicted. Mark and Write have to be told
      // the same, since one writes out what the other marked.
      const bool predicted = mode == Mode::kMpeg4 && i > 0;
      seed.PutPiece(embedder.Write(embedder.Mark(predicted), predicted));
    }
    decore.Add(seed.bytes());
  }
}

void Discovery(const fs::path& output) {
  SeedFolder datagrams(output, "discovery_datagrams");
  // Shared by the probe match, the Hello and the Bye. The two addresses, one of them IPv6, are
  // separated by a space, and the ampersand in the second scope has to be escaped in XML.
  const ws::SDiscoveryInfo info{.endpoint = "urn:uuid:0a1b2c3d-0000-4000-8000-000000000001",
                                .types = {"Server"},
                                .xaddrs = "http://10.0.0.7/ http://[fe80::1]/",
                                .scopes = {"onvif://www.onvif.org/name/Gate", "site&1"}};
  const auto add = [&](const Bytes& datagram) { datagrams.Add(std::string(AsText(datagram))); };
  add(ws::BuildProbe(kProduct, "zrv:Server"));
  add(ws::BuildProbe(kProduct, "zrv:Client zrv:Server"));
  add(ws::BuildProbeMatches(kProduct, "uuid:1b2c3d4e-0000-4000-8000-000000000002", info));
  add(ws::BuildAnnouncement(kProduct, info, ws::Announcement::kHello));
  add(ws::BuildAnnouncement(kProduct, info, ws::Announcement::kBye));
  // A standard peer's Hello, with prefixes of its own.
  datagrams.Add(
      "<e:Envelope xmlns:e='http://www.w3.org/2003/05/soap-envelope' "
      "xmlns:a='http://schemas.xmlsoap.org/ws/2004/08/addressing' "
      "xmlns:d='http://schemas.xmlsoap.org/ws/2005/04/discovery' xmlns:p='http://schemas.halvix.example/ws/2015/"
      "discovery'><e:Header><a:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe</a:Action>"
      "<a:MessageID>urn:uuid:2c3d4e5f-0000-4000-8000-000000000003</a:MessageID></e:Header><e:Body><d:Probe>"
      "<d:Types>p:Server</d:Types></d:Probe></e:Body></e:Envelope>");
}

}  // namespace
}  // namespace hx::test

// The try block spans the whole function, so a missing traffic folder or any other standard
// exception ends in exit code 1, apart from 2 for wrong usage. Seeds are written as they are
// added, so those made before a failure remain.
int main(int argc, char** argv) try {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TRAFFIC_FOLDER OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path output = argv[2];
  hx::test::FromTraffic(argv[1], output);
  hx::test::Recordings(output);
  hx::test::Media(output);
  hx::test::Discovery(output);
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
