/*
 * Builds the payload of each kind of movie atom, field by field in file order; the size and type
 * in front are added by QuickTimeContainer. Small helpers lay down the openings that many atoms
 * share, such as the version word, an entry count or a sample description. The functions keep no
 * state, but the sample tables of one track must be built from the same Samples, since they refer
 * to each other by position.
 */
#include "export/quicktime/atoms.h"

#include <algorithm>
#include <cstdlib>

namespace hx::quicktime {
namespace {

constexpr uint32_t kOne = 0x00010000;  // In 16.16 fixed point.
constexpr uint16_t kFullVolume = 0x0100;
constexpr uint32_t kFirstDescription = 1;

// The tags of ISO/IEC 14496-1.
constexpr uint8_t kStreamDescriptor = 3;
constexpr uint8_t kDecoderDescriptor = 4;
constexpr uint8_t kDecoderSpecificDescriptor = 5;
constexpr uint8_t kSyncLayerDescriptor = 6;

/// Begins with the word that holds version 0 and the flags.
AtomBase Versioned(uint32_t flags = 0) { return AtomBase().U32(flags); }

// The one time serves as both the creation and the modification time.
AtomBase Dated(uint32_t created, uint32_t flags = 0) { return Versioned(flags).U32(created).U32(created); }

// The caller must append exactly as many entries as it announces here.
AtomBase Table(size_t entries) { return Versioned().U32(static_cast<uint32_t>(entries)); }

// Nine 32-bit numbers by rows. The last column is in 2.30 fixed point, so its 1 is 0x40000000 and
// not kOne.
AtomBase IdentityMatrix() { return AtomBase().U32(kOne).Zeros(12).U32(kOne).Zeros(12).U32(0x40000000); }

/// Begins a sample description, whose samples lie where the first data reference points.
AtomBase Description() { return AtomBase().Zeros(6).U16(1); }

AtomBase SoundDescription(bool compressed, uint16_t sampleRate) {
  constexpr uint16_t kChannels = 1;
  constexpr uint16_t kBitsPerSample = 16;
  constexpr uint16_t kVariableCompression = 0xFFFE;
  AtomBase atom = Description();
  atom.Zeros(8).U16(kChannels).U16(kBitsPerSample).U16(compressed ? kVariableCompression : 0).U16(0);
  // The 16-bit rate moves into the upper half of a 16.16 number: 8000 becomes 0x1F400000. A rate
  // above 65535 would not fit, hence the narrow parameter.
  return atom.U32(sampleRate * kOne);
}

/// The length takes as many bytes as it needs, seven bits in each.
AtomBase Descriptor(uint8_t tag, const AtomBase& body) {
  AtomBase atom;
  atom.U8(tag);
  for (int shift = 21; shift > 0; shift -= 7) {
    // A size of 300 gives 0x82 here at shift 7 and 0x2C below, as 2 * 128 + 44. Leading zero
    // groups are skipped, but never one in the middle, because a size that reaches a higher group
    // is also nonzero at each lower shift. The top bit says that another length byte follows.
    if (body.Size() >> shift) atom.U8(static_cast<uint8_t>(0x80 | body.Size() >> shift));
  }
  return atom.U8(body.Size() & 0x7F).Put(body.Data());
}

struct ElementaryStream {
  uint16_t id;
  uint8_t priority;
  uint8_t objectType;
  uint8_t streamType;
};

// Works from the inside out, because each descriptor states the length of its finished body: the
// decoder's own data goes into the decoder descriptor, and that goes into the stream descriptor
// beside the sync layer.
AtomBase StreamDescription(const ElementaryStream& stream, ByteView decoderSpecific) {
  constexpr size_t kBufferSizeAndBitRates = 11;
  constexpr uint8_t kPredefinedForFiles = 2;
  AtomBase decoder;
  decoder.U8(stream.objectType).U8(stream.streamType).Zeros(kBufferSizeAndBitRates);
  decoder.Put(Descriptor(kDecoderSpecificDescriptor, AtomBase().Put(decoderSpecific)).Data());
  AtomBase body;
  body.U16(stream.id).U8(stream.priority).Put(Descriptor(kDecoderDescriptor, decoder).Data());
  body.Put(Descriptor(kSyncLayerDescriptor, AtomBase().U8(kPredefinedForFiles)).Data());
  return Versioned().Put(Descriptor(kStreamDescriptor, body).Data());
}

}  // namespace

std::string ToPascalString(std::string_view text) {
  constexpr size_t kMaxLength = 253;
  text = text.substr(0, kMaxLength);
  // The cut to 253 keeps the length within its single count byte. An empty text gets no count byte
  // at all.
  return text.empty() ? std::string() : std::string(1, static_cast<char>(text.size())).append(text);
}

AtomBase MVDHAtom(uint32_t created, uint32_t timeScale, uint32_t duration, uint32_t nextTrackId) {
  constexpr size_t kPreviewAndSelectionTimes = 24;
  AtomBase atom = Dated(created);
  atom.U32(timeScale).U32(duration).U32(kOne).U16(kFullVolume).Zeros(10).Put(IdentityMatrix().Data());
  return atom.Zeros(kPreviewAndSelectionTimes).U32(nextTrackId);
}

AtomBase TKHDAtom(uint32_t created, uint32_t trackId, uint32_t duration, TrackKind kind, uint16_t width,
                  uint16_t height) {
  constexpr uint32_t kEnabledAndShownEverywhere = 0xF;
  AtomBase atom = Dated(created, kEnabledAndShownEverywhere);
  // Only sound tracks get a volume; the others state 0.
  atom.U32(trackId).Zeros(4).U32(duration).Zeros(12).U16(kind == TrackKind::kSound ? kFullVolume : 0).Zeros(2);
  return atom.Put(IdentityMatrix().Data()).U32(width * kOne).U32(height * kOne);
}

AtomBase ELSTAtom(uint32_t emptyDuration, uint32_t mediaDuration) {
  constexpr uint32_t kEntries = 2;
  constexpr uint32_t kEmpty = UINT32_MAX;  // A media time of -1.
  AtomBase atom;
  atom.Zeros(4).U32(kEntries);
  // A media time of -1 makes this entry a pause. With 250 in a time scale of 1000, the track waits
  // a quarter of a second before the second entry plays the media from time 0.
  atom.U32(emptyDuration).U32(kEmpty).U32(kOne);
  return atom.U32(mediaDuration).U32(0).U32(kOne);
}

AtomBase MDHDAtom(uint32_t created, uint32_t timeScale, uint32_t duration) {
  return Dated(created).U32(timeScale).U32(duration).Zeros(4);
}

AtomBase HDLRAtom(TrackKind kind) {
  constexpr std::pair<FourCc, std::string_view> kHandlers[] = {
      {"vide", "VideoHandler"}, {"soun", "SoundHandler"}, {"text", "Apple Text Media Handler"}};
  // Indexed by the enum's value, so the table must keep the order of TrackKind: video, sound,
  // text.
  const auto& [subtype, name] = kHandlers[static_cast<size_t>(kind)];
  return Versioned().Zeros(4).Word(subtype).Zeros(12).Put(AsBytes(ToPascalString(name)));
}

AtomBase VMHDAtom() { return Versioned(1).Zeros(8); }

AtomBase SMHDAtom() { return Versioned().Zeros(4); }

AtomBase GMINAtom() {
  constexpr uint16_t kDitherCopy = 0x0040;
  constexpr uint16_t kGrey = 0x8000;
  return Versioned().U16(kDitherCopy).U16(kGrey).U16(kGrey).U16(kGrey).Zeros(4);
}

AtomBase GenericMediaInfoTextAtom() { return AtomBase().Zeros(36); }

AtomBase DREFAtom() {
  constexpr uint32_t kEntrySize = 12;
  constexpr uint32_t kInThisFile = 1;
  // The entry's 12 bytes are its size, its type and its flags. The flag says that the media is in
  // this very file, so no address follows.
  return Table(1).U32(kEntrySize).Word("url ").U32(kInThisFile);
}

// Announces one description, which has to be added as a child atom.
AtomBase STSDAtom() { return Table(1); }

AtomBase ImageAtom(FourCc fourCc, uint16_t width, uint16_t height) {
  constexpr uint32_t kNormalQuality = 0x200;
  constexpr uint32_t kResolution = 72 * kOne;
  constexpr uint16_t kFramesPerSample = 1;
  constexpr uint16_t kDepth = 24;
  constexpr uint16_t kNoColourTable = 0xFFFF;
  std::string compressor = ToPascalString(fourCc == kMjpegFourCc ? "JPEG" : fourCc == kH264FourCc ? "libx264" : "");
  // The name field is 32 bytes long whatever it holds. "JPEG" takes a count byte and four
  // characters, and zeros fill the rest; an empty name becomes 32 zeros.
  compressor.resize(32);

  AtomBase atom = Description();
  atom.Zeros(4).Word("vtrl").Zeros(4).U32(kNormalQuality).U16(width).U16(height).U32(kResolution).U32(kResolution);
  return atom.Zeros(4).U16(kFramesPerSample).Put(AsBytes(compressor)).U16(kDepth).U16(kNoColourTable);
}

AtomBase SoundULAWAtom(uint16_t sampleRate) { return SoundDescription(false, sampleRate); }

AtomBase SoundADPCMAtom(uint16_t sampleRate) { return SoundDescription(true, sampleRate); }

AtomBase SoundAACAtom(uint16_t sampleRate) { return SoundDescription(true, sampleRate); }

AtomBase AudioMp4aESDSAtom(uint16_t sampleRate) {
  return StreamDescription({.id = 1, .priority = 0x1F, .objectType = 0x40, .streamType = 0x15},
                           AtomBase().U16(AacStreamConfig(sampleRate)).Data());
}

AtomBase ESDSAtom(ByteView header) {
  // Without a header the stream descriptor is empty: its tag and a length of 0 follow the version
  // word.
  if (header.empty()) return Versioned().Put(Descriptor(kStreamDescriptor, {}).Data());
  return StreamDescription({.id = 0, .priority = 0, .objectType = 0x20, .streamType = 0x11}, header);
}

AtomBase AVCCAtom(ByteView sps, ByteView pps) {
  constexpr uint8_t kVersion = 1;
  constexpr size_t kProfileAndLevelSize = 3;
  constexpr uint8_t kFourByteLengths = 0xFF;
  constexpr uint8_t kOneSps = 0xE1;
  constexpr uint8_t kOnePps = 1;
  AtomBase atom;
  atom.U8(kVersion);
  if (sps.empty()) {
    atom.Zeros(kProfileAndLevelSize);
  } else {
    // Skips the unit's header byte and copies the three bytes after it, which is why a set that is
    // not empty needs at least 4 bytes.
    atom.Put(sps.subspan(1, kProfileAndLevelSize));
  }
  // The counts stay at one even for an empty set, which is then written with length 0. The 16-bit
  // lengths hold because the usability checks refuse longer sets.
  atom.U8(kFourByteLengths).U8(kOneSps).U16(static_cast<uint16_t>(sps.size())).Put(sps);
  return atom.U8(kOnePps).U16(static_cast<uint16_t>(pps.size())).Put(pps);
}

AtomBase SampleTableTextAtom(const ITextOverlayInfo& style, uint16_t trackHeight) {
  constexpr uint32_t kKeyedText = 0x4000;
  constexpr int32_t kLeft = 0, kCentre = 1, kRight = -1;
  constexpr int32_t kColumns[] = {kLeft, kCentre, kRight};
  constexpr uint16_t kWhite = 0xFFFF;
  constexpr uint8_t kBold = 1;

  const int position = style.Position();
  const bool placed = position >= 1 && position <= 9;
  // Widened before abs, which is undefined for the smallest int. The cap at the track height
  // bounds the offset computed from it.
  const int64_t margin = std::min<int64_t>(std::abs(int64_t{style.Margin()}), trackHeight);
  // With a height of 480 and a margin of 20, positions 4 to 9 start at 440; positions 1 to 3 and
  // unknown ones start at 0.
  const auto top = static_cast<uint16_t>(placed && position > 3 ? trackHeight - 2 * margin : 0);

  AtomBase atom = Description();
  // Positions run in rows of three: 5 gives (5 - 1) % 3 = 1, the centre, and 9 gives 2, the right,
  // whose -1 is stored as 0xFFFFFFFF. A position outside 1 to 9 is centred.
  atom.U32(kKeyedText).U32(static_cast<uint32_t>(placed ? kColumns[(position - 1) % 3] : kCentre));
  atom.U16(kWhite).U16(kWhite).U16(kWhite).U16(top).Zeros(16).U8(kBold).U8(0).U16(style.FontSize());
  // Doubling a byte scales it to 16 bits.
  for (const uint8_t component : {style.Red(), style.Green(), style.Blue()}) atom.U8(component).U8(component);
  return atom.Put(AsBytes(ToPascalString(style.FontName())));
}

AtomBase STTSAtom(uint32_t sampleCount, uint32_t sampleDuration) {
  // One entry covers the whole track, so all its samples last equally long.
  return Table(1).U32(sampleCount).U32(sampleDuration);
}

AtomBase STSSAtom(std::span<const uint32_t> syncSamples) {
  AtomBase atom = Table(syncSamples.size());
  for (const uint32_t number : syncSamples) atom.U32(number);
  return atom;
}

// An entry holds until the next one, so this single one gives every chunk from the first on one
// sample.
AtomBase STSCAtom() { return Table(1).U32(1).U32(1).U32(kFirstDescription); }

AtomBase STSCAudioAtom(const Samples& samples) {
  AtomBase atom = Table(samples.size());
  uint32_t chunk = 0;
  // Each byte counts as a sample here, so a chunk's size is also its sample count: sizes 160 and
  // 80 give the entries 1, 160, 1 and 2, 80, 1. Chunk numbers begin at 1 and follow the order of
  // the offset table.
  for (const SampleRecord& sample : samples) atom.U32(++chunk).U32(sample.size).U32(kFirstDescription);
  return atom;
}

AtomBase STSZAtom(const Samples& samples) {
  constexpr uint32_t kSizesVary = 0;
  // A common size of 0 tells the reader that a size for each sample follows.
  AtomBase atom = Versioned().U32(kSizesVary).U32(static_cast<uint32_t>(samples.size()));
  for (const SampleRecord& sample : samples) atom.U32(sample.size);
  return atom;
}

// States a common size of 1 and therefore no table. The count must equal the sum of the sizes that
// STSCAudioAtom lists.
AtomBase STSZAudioAtom(uint32_t byteCount) { return Versioned().U32(1).U32(byteCount); }

AtomBase ChunkOffsetTableAtom(const Samples& samples) {
  AtomBase atom = Table(samples.size());
  // Offsets take 64 bits, so a movie may grow past 4 GiB; the atom's type must be the one for wide
  // offsets.
  for (const SampleRecord& sample : samples) atom.U64(sample.offset);
  return atom;
}

}  // namespace hx::quicktime
