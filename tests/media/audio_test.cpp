/*
 * Sends sound through the client library in both directions and judges what arrives. Speak passes
 * PCM to the library and takes the encoded frames from the requests that the session sends. The
 * tests feed such frames back to the session, live or as stored recordings, and collect the
 * decoded sound in its event handler. The result is compared with the source by its
 * signal-to-noise ratio, and with another decoding sample by sample. Further tests cover time
 * stamps and the input that HXAPI_SendAudio refuses.
 */
#include <cmath>
#include <ctime>

#include "sound.h"
// clang-format off
#include <spandsp/telephony.h>
#include <spandsp/bit_operations.h>
#include <spandsp/g726.h>
// clang-format on
#include "support/matchers.h"
#include "support/recordings.h"

namespace hx::test {
namespace {

using Frames = std::vector<std::vector<uint8_t>>;

constexpr uint32_t kInput = AudioId(0);
constexpr int kULaw = 0, kIma = 1, kAac = 4, kG726 = 5;
constexpr int kFrameSamples = 1024;
constexpr size_t kFrames = 4;

// In decibels: an error of 1 on samples of 100 gives 10 * log10(10000) = 40. Equal signals give
// infinity, which passes every limit. A shorter heard makes at() throw, while extra samples at its
// end are ignored.
double SignalToNoise(const Pcm& signal, const Pcm& heard) {
  double power = 0;
  double noise = 0;
  for (size_t i = 0; i < signal.size(); ++i) {
    power += std::pow(signal[i], 2);
    noise += std::pow(signal[i] - heard.at(i), 2);
  }
  return 10 * std::log10(power / noise);
}

/// What the server receives when the host speaks `sound`.
Frames Speak(Session& session, const Pcm& sound) {
  Frames frames;
  // The sound must be a multiple of 1024 samples long, because each call reads a full block.
  for (size_t at = 0; at < sound.size(); at += kFrameSamples) {
    EXPECT_EQ(HXAPI_SendAudio(session, kInput, 0, &sound[at], 2 * kFrameSamples), 0);
    const std::string payload = session.TakeRequest().payload;
    // Just the encoded data is kept; a recording or a live stream gets its own header later.
    frames.emplace_back(payload.begin() + kHeaderSize, payload.end());
  }
  return frames;
}

TEST(Audio, EveryCodecIsHeardLiveAndStored) {
  struct Case {
    int codec;
    double leastDecibels;
  };
  for (const Case c : {Case{kULaw, 35}, Case{kIma, 15}, Case{kG726, 15}, Case{kAac, 70}}) {
    SCOPED_TRACE(c.codec);
    const AudioSpec spec{.codec = c.codec, .bitRate = 32000, .bufferSamples = kFrameSamples};
    const std::string config = DevicesSection(1, {}, {spec});
    Session session(config);
    Pcm sound = MakeSound(kFrames * kFrameSamples);
    Frames frames;
    // The library does not encode PCM to AAC, so these frames come from elsewhere. They are judged
    // against their own reference decoding, not against the sound that went in.
    if (c.codec == kAac) {
      AacStream aac = MakeAacStream(sound, spec.sampleRate);
      frames = std::move(aac.frames);
      sound = std::move(aac.decoded);
    } else {
      frames = Speak(session, sound);
    }

    Pcm heard;
    session.onEvent = [&](const Event& event) {
      if (event.code != HXAPI_EVENT_AUDIO_FRAME) return;
      // The samples are fetched inside the handler, while the event for their frame is being
      // delivered.
      const Pcm samples = DecodedSound(session).value();
      heard.insert(heard.end(), samples.begin(), samples.end());
    };
    const Recording recording = RecordingOf(0, spec, frames);
    PushFrames(session, AudioStream(0), recording.frames);
    // Leaves heard empty, so that the stored pass below starts from nothing.
    const Pcm live = std::exchange(heard, {});
    EXPECT_GE(SignalToNoise(sound, live), c.leastDecibels);

    // A configuration starts the decoder afresh.
    session.ApplyConfig(config);
    ServeRecordings(session.server(), {recording});
    ASSERT_EQ(FetchRecordings(session, {kInput}), frames.size());
    // Finding and fetching recordings must not play them; sound comes from HXAPI_SetAudioFrame
    // alone.
    EXPECT_THAT(heard, IsEmpty());
    for (uint32_t i = 0; i < frames.size(); ++i) EXPECT_EQ(HXAPI_SetAudioFrame(session, i), 0);
    EXPECT_EQ(HXAPI_SetAudioFrame(session, static_cast<uint32_t>(frames.size())), -1);
    // Live and stored frames must decode to exactly the same samples, not just to a similar sound.
    EXPECT_TRUE(heard == live);
  }
}

TEST(TalkBack, EncodesG726AtTheInputsBitRate) {
  struct Case {
    int bitRate;
    int codeBits;
    double leastDecibels;
  };
  for (const Case c : {Case{16000, 2, 18}, Case{24000, 3, 25}, Case{32000, 4, 30}, Case{40000, 5, 35}}) {
    SCOPED_TRACE(c.bitRate);
    const AudioSpec spec{.codec = kG726, .bitRate = c.bitRate, .bufferSamples = kFrameSamples};
    Session session(DevicesSection(1, {}, {spec}));
    const Pcm sound = MakeSound(kFrames * kFrameSamples);
    const Frames frames = Speak(session, sound);
    // 1024 samples of 2, 3, 4 or 5 bits take 256, 384, 512 or 640 bytes.
    for (const auto& frame : frames) EXPECT_EQ(frame.size(), kFrameSamples * c.codeBits / 8);

    // An independent decoder at the same rate, code words packed from the least significant bit up.
    const std::unique_ptr<g726_state_t, decltype(&g726_free)> judge(
        g726_init(nullptr, c.bitRate, G726_ENCODING_LINEAR, G726_PACKING_RIGHT), g726_free);
    Pcm expected;
    for (const auto& frame : frames) {
      // Room for all that the frame holds, whatever its size.
      Pcm pcm(frame.size() * 8 / static_cast<size_t>(c.codeBits));
      // One decoder state serves all frames in order, since G.726 adapts to the samples before.
      ASSERT_EQ(g726_decode(judge.get(), pcm.data(), frame.data(), static_cast<int>(frame.size())), kFrameSamples);
      expected.insert(expected.end(), pcm.begin(), pcm.end());
    }
    EXPECT_GE(SignalToNoise(sound, expected), c.leastDecibels);

    // Our own decoder reads the input's frames at its rate too.
    Pcm heard;
    session.onEvent = [&](const Event& event) {
      if (event.code != HXAPI_EVENT_AUDIO_FRAME) return;
      const Pcm samples = DecodedSound(session).value();
      heard.insert(heard.end(), samples.begin(), samples.end());
    };
    PushFrames(session, AudioStream(0), RecordingOf(0, spec, frames).frames);
    EXPECT_TRUE(heard == expected);
  }
}

TEST(Audio, AStoredFrameEndsAtItsTimeStamp) {
  const AudioSpec spec{.bufferSamples = kFrameSamples};
  Session session(DevicesSection(1, {}, {spec}));
  ServeRecordings(session.server(), {RecordingOf(0, spec, {{1, 2}, {}}, std::chrono::milliseconds(100))});
  ASSERT_EQ(FetchRecordings(session, {kInput}), 2);
  const Event stored = session.TakeEvents(HXAPI_EVENT_SEARCH_AUDIO_FRAME).at(0);
  const auto info = stored.As<HXAPI_FrameInfo>();
  // The frame lasts 1024 samples, or 128 ms at 8000 Hz, however few bytes it holds. It ends 100 ms
  // into the clip, so it starts 28 ms before the clip, at millisecond 972 of the previous second.
  EXPECT_THAT((std::array<uint32_t, 4>{info.time, info.milliseconds, info.endTime, info.endMilliseconds}),
              ElementsAre(kClipStart - 1, 972, kClipStart, 100));

  EXPECT_EQ(HXAPI_SetAudioFrame(session, 0), 0);
  // The empty frame was counted among the results, but there is nothing in it to decode.
  EXPECT_EQ(HXAPI_SetAudioFrame(session, 1), -1);
  EXPECT_EQ(session.TakeEvent(HXAPI_EVENT_AUDIO_FRAME).data, stored.data);
}

TEST(TalkBack, SendsOneStampedFrameOrNothing) {
  Session session(DevicesSection(1, {}, {{.codec = kIma}, {.codec = kAac}, {.output = false}}));
  const time_t before = time(nullptr);
  // With 1 as the third argument the bytes are sent as they are, so an odd number of them is fine
  // even for an AAC input.
  EXPECT_EQ(HXAPI_SendAudio(session, AudioId(1), 1, "odd", 3), 0);
  const Packet raw = session.TakeRequest();
  EXPECT_THAT(raw, IsPacket(kLive, 3));
  EXPECT_EQ(Le32At(raw.payload, 0), AudioStream(1));
  EXPECT_GE(Le32At(raw.payload, 4), before);
  EXPECT_LT(Le32At(raw.payload, 8), 1000u);
  // The stream, the seconds and the milliseconds take 12 bytes; 20 zero bytes fill the space up to
  // the data.
  EXPECT_EQ(raw.payload.substr(12), std::string(20, '\0') + "odd");

  // The frame is far longer than the one sample.
  const auto sample = std::make_unique<int16_t>(1000);
  EXPECT_EQ(HXAPI_SendAudio(session, kInput, 0, sample.get(), 2), 0);
  EXPECT_EQ(session.TakeRequest().payload.size(), kHeaderSize + 32 + 1);

  // Refused in turn: half a sample, no data, a null pointer, PCM for AAC, an entry with output
  // turned off, and an index beyond the three configured.
  EXPECT_EQ(HXAPI_SendAudio(session, kInput, 0, "odd", 3), -1);
  EXPECT_EQ(HXAPI_SendAudio(session, kInput, 0, "", 0), -1);
  EXPECT_EQ(HXAPI_SendAudio(session, kInput, 1, nullptr, 2), -1);
  EXPECT_EQ(HXAPI_SendAudio(session, AudioId(1), 0, "ab", 2), -1);
  EXPECT_EQ(HXAPI_SendAudio(session, AudioId(2), 1, "ab", 2), -1);
  EXPECT_EQ(HXAPI_SendAudio(session, AudioId(3), 1, "ab", 2), -1);
  // A refused call must not leave a request behind.
  EXPECT_THAT(session.TakeRequests(), IsEmpty());

  session.ApplyConfig(DevicesSection(1, {}, {{.codec = kULaw}}));
  // The literal is two zero bytes with its terminator, which makes one silent sample. Its µ-law
  // code is 0xFF.
  EXPECT_EQ(HXAPI_SendAudio(session, kInput, 0, "\0", 2), 0);
  EXPECT_EQ(session.TakeRequest().payload.substr(kHeaderSize), "\xFF");
}

}  // namespace
}  // namespace hx::test
