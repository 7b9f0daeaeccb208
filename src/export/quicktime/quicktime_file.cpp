/*
 * Streams samples straight into the data atom and keeps only their offsets, sizes and codec
 * headers in memory, from which Finish builds the movie atom. AddVideoTrack writes the data atom's
 * header, and Append refuses samples until that is done, so it comes first after Open. Video,
 * sound and text all pass through Append, which rewrites the atom's size after each sample and
 * records the sample last, so the tables name only data that is in the file.
 */
#include "export/quicktime/quicktime_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "export/quicktime/frame_parts.h"

namespace hx {

using quicktime::FrameParts;

namespace {

/// In place of an atom's size: it follows the type, with 64 bits.
constexpr uint32_t kLongSize = 1;
// The 64-bit size stands behind the 4 bytes of kLongSize and the 4 of the type.
constexpr uint64_t kDataSizeOffset = 8;
constexpr uint64_t kDataHeaderSize = 16;
constexpr uint32_t kDefaultIntervalMs = 1000;

template <typename T>
std::array<uint8_t, sizeof(T)> BigEndian(T value) {
  std::array<uint8_t, sizeof(T)> bytes;
  StoreBe(bytes.data(), value);
  return bytes;
}

uint32_t MacTimeNow() {
  using Clock = std::chrono::system_clock;
  return static_cast<uint32_t>(quicktime::ToMacTime(Clock::to_time_t(Clock::now())));
}

}  // namespace

bool QuickTimeFile::Open(const std::string& path) { return file_.Create(path); }

bool QuickTimeFile::AddVideoTrack(const VideoFormat& format, const quicktime::ITextOverlayInfo& style,
                                  quicktime::AnnouncedLength announced) {
  // A file that already has bytes has its data atom, so a second video track is refused.
  if (file_.size() != 0) return false;
  movie_.created = MacTimeNow();
  movie_.video = {format, announced};
  if (style.HasText()) movie_.text = {quicktime::SampleTableTextAtom(style, static_cast<uint16_t>(format.height))};
  return file_.Append({quicktime::AtomBase().U32(kLongSize).Word("mdat").U64(kDataHeaderSize).Data()},
                      MovieSizeBound(movie_));
}

bool QuickTimeFile::AddAudioTrack(const AudioFormat& format) {
  constexpr AudioCodec kDescribed[] = {AudioCodec::kULaw, AudioCodec::kImaAdpcm, AudioCodec::kAac};
  if (std::ranges::find(kDescribed, format.codec) == std::end(kDescribed)) return false;
  // A rate of 0 passes, and the movie then states AudioFormat::kUsualRate.
  if (format.sampleRate > kMaxSampleRate) return false;
  movie_.sound = {format};
  return true;
}

bool QuickTimeFile::AddSample(SampleKind kind, ByteView data) {
  if (kind != SampleKind::kAudio) return AddVideoSample(kind == SampleKind::kKeyFrame, data);
  return !movie_.sound || Append(movie_.sound->samples, {}, data);
}

bool QuickTimeFile::AddTextSample(std::string_view text) {
  // The length in front of the text has 16 bits.
  if (text.size() > UINT16_MAX) return false;
  return !movie_.text || Append(movie_.text->samples, BigEndian(static_cast<uint16_t>(text.size())), AsBytes(text));
}

bool QuickTimeFile::Finish(uint32_t frameIntervalMs, uint32_t soundDelayMs) {
  // The file is moved out first, so the object lets go of it whichever way this returns.
  GrowingFile file = std::exchange(file_, {});
  if (file.size() == 0) return false;
  const quicktime::QuickTimeContainer atom =
      GetMovie(std::exchange(movie_, {}), frameIntervalMs ? frameIntervalMs : kDefaultIntervalMs, soundDelayMs);
  Bytes bytes;
  bytes.reserve(atom.TotalSize());
  ByteWriter out(bytes);
  atom.Write(out);
  return file.Close(bytes);
}

bool QuickTimeFile::AddVideoSample(bool key, ByteView data) {
  quicktime::VideoTrack& video = movie_.video;
  const bool h264 = video.format.fourCc == kH264FourCc;
  // For H.264 the slice type decides what is a key frame, not the caller's flag; MPEG-4 goes by
  // the flag.
  FrameParts parts{data};
  if (h264) parts = quicktime::SplitH264Frame(data);
  if (key && video.format.fourCc == kMpeg4FourCc) parts = quicktime::SplitMpeg4KeyFrame(data);

  // An H.264 sample is a row of units, each behind its length.
  Bytes prefix;
  if (h264) {
    ByteWriter writer(prefix);
    // With parameter sets of 10 and 4 bytes and a slice of 100, the prefix is 14 + 8 + 4 = 26
    // bytes and the sample 126.
    for (const ByteView unit : parts.parameterSets) writer.Be(static_cast<uint32_t>(unit.size())).Put(unit);
    writer.Be(static_cast<uint32_t>(parts.sample.size()));
  }
  // The sample description keeps the first headers, which describe the pictures that the movie begins with.
  const size_t headersSize = (video.mpeg4Header.empty() ? parts.mpeg4Header.size() : 0) +
                             (video.sps.empty() ? parts.sps.size() : 0) + (video.pps.empty() ? parts.pps.size() : 0);
  // Headers and key frame are noted only once the sample is in, so a failed Append leaves them as
  // they were.
  if (!Append(video.samples, prefix, parts.sample, headersSize)) return false;
  // The size already counts this sample, which gives numbers from 1.
  if (parts.key) video.keyFrames.push_back(static_cast<uint32_t>(video.samples.size()));
  if (video.mpeg4Header.empty()) video.mpeg4Header.assign(parts.mpeg4Header.begin(), parts.mpeg4Header.end());
  if (video.sps.empty()) video.sps.assign(parts.sps.begin(), parts.sps.end());
  if (video.pps.empty()) video.pps.assign(parts.pps.begin(), parts.pps.end());
  return true;
}

bool QuickTimeFile::Append(quicktime::Samples& samples, ByteView prefix, ByteView data, size_t headersSize) {
  const uint64_t start = file_.size();
  const uint64_t size = prefix.size() + data.size();
  const uint64_t movieSize = MovieSizeBound(movie_) + headersSize;
  if (start == 0) return false;
  // The sample table holds sizes of 32 bits; errno gives the caller a reason to report.
  if (size > UINT32_MAX || movieSize > UINT32_MAX) {
    errno = EFBIG;
    return false;
  }
  if (!file_.Append({prefix, data}, movieSize)) return false;
  // The atom begins at byte 0, so its size is the file's: after a first sample of 100 bytes it is
  // 116, and that sample's offset is 16.
  if (!file_.Overwrite(kDataSizeOffset, BigEndian(file_.size()))) {
    file_.SetEnd(start);
    return false;
  }
  samples.push_back({start, static_cast<uint32_t>(size)});
  return true;
}

}  // namespace hx
