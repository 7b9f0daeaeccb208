// The payloads of the atoms that a movie is made of.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "export/quicktime/atom_tree.h"
#include "export/quicktime/text_overlay.h"

namespace hx::quicktime {

/// Movies count seconds from 1904.
inline constexpr int64_t kSecondsFrom1904To1970 = 2082844800;
constexpr int64_t ToMacTime(int64_t seconds) { return seconds + kSecondsFrom1904To1970; }
constexpr int64_t FromMacTime(int64_t seconds) { return seconds - kSecondsFrom1904To1970; }

/// A count byte and at most 253 characters. An empty text stays empty.
std::string ToPascalString(std::string_view text);

enum class TrackKind { kVideo, kSound, kText };

/// Where a sample lies in the file. Every sample is a chunk of its own.
struct SampleRecord {
  uint64_t offset;
  uint32_t size;
};
/// It grows without copying, so a long movie costs no more memory than its records.
using Samples = std::deque<SampleRecord>;

// Headers.

AtomBase MVDHAtom(uint32_t created, uint32_t timeScale, uint32_t duration, uint32_t nextTrackId);
AtomBase TKHDAtom(uint32_t created, uint32_t trackId, uint32_t duration, TrackKind kind, uint16_t width,
                  uint16_t height);
AtomBase MDHDAtom(uint32_t created, uint32_t timeScale, uint32_t duration);
AtomBase HDLRAtom(TrackKind kind);
AtomBase VMHDAtom();
AtomBase SMHDAtom();
AtomBase GMINAtom();
AtomBase GenericMediaInfoTextAtom();
AtomBase DREFAtom();
/// A track that begins `emptyDuration` into the movie and then plays its media of `mediaDuration` from the start, both
/// in the movie's time scale.
AtomBase ELSTAtom(uint32_t emptyDuration, uint32_t mediaDuration);

// Sample descriptions.

AtomBase STSDAtom();
AtomBase ImageAtom(FourCc fourCc, uint16_t width, uint16_t height);
AtomBase SoundULAWAtom(uint16_t sampleRate);
AtomBase SoundADPCMAtom(uint16_t sampleRate);
AtomBase SoundAACAtom(uint16_t sampleRate);
AtomBase AudioMp4aESDSAtom(uint16_t sampleRate);
/// `header` is what precedes the first picture of an MPEG-4 part 2 stream. It may be empty.
AtomBase ESDSAtom(ByteView header);
/// Each parameter set is empty or has a length that IsUsableSps or IsUsablePps accepts.
AtomBase AVCCAtom(ByteView sps, ByteView pps);
AtomBase SampleTableTextAtom(const ITextOverlayInfo& style, uint16_t trackHeight);

constexpr bool IsUsableSps(ByteView unit) { return unit.size() >= 4 && unit.size() <= UINT16_MAX; }
constexpr bool IsUsablePps(ByteView unit) { return unit.size() >= 2 && unit.size() <= UINT16_MAX; }

// Sample tables. The audio forms describe sound that is counted in bytes rather than in frames.

AtomBase STTSAtom(uint32_t sampleCount, uint32_t sampleDuration);
AtomBase STSSAtom(std::span<const uint32_t> syncSamples);
AtomBase STSCAtom();
AtomBase STSCAudioAtom(const Samples& samples);
AtomBase STSZAtom(const Samples& samples);
AtomBase STSZAudioAtom(uint32_t byteCount);
AtomBase ChunkOffsetTableAtom(const Samples& samples);

}  // namespace hx::quicktime
