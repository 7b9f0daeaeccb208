/*
 * Writes an AVI file as its samples arrive. Creating a stream puts provisional headers at the
 * start, WriteSample appends chunks and gathers their index entries in memory, and Close adds the
 * index and overwrites the headers with the final sizes, rates and lengths. The headers must keep
 * their length once samples follow, because the first sample lies right behind them.
 */
#include "export/avi/avi_writer.h"

#include <algorithm>
#include <cerrno>

#include "export/avi/g726_order.h"
#include "export/avi/riff_writer.h"

namespace hx {
namespace {

constexpr uint32_t kKeyFrameFlag = 0x10;

struct IndexEntry {
  FourCc chunkId;
  uint32_t flags;
  uint32_t offset;  ///< Of the chunk's header, from the word "movi".
  uint32_t size;
};

}  // namespace

bool CAviWriter::Open(const std::string& path) {
  Close();
  // Room for the index chunk's own header, which Close fills in when the size is known.
  index_.resize(sizeof(RiffChunkHeader));
  return file_.Create(path);
}

bool CAviWriter::CreateVideoStream(const VideoFormat& format) {
  if (video_) return false;
  video_ = AviVideoStream(format);
  return WriteProvisionalHeaders();
}

bool CAviWriter::CreateAudioStream(const AudioFormat& format) {
  // A second stream makes the headers longer, and they are written again from the start of the
  // file, so no sample may exist yet.
  if (!video_ || audio_ || samplesSize_ != 0 || format.sampleRate > kMaxSampleRate) return false;
  audioFormat_ = format;
  audio_ = AviAudioStream(format, ImaBlockBytes(format));
  g726CodeSize_ = format.codec == AudioCodec::kG726 ? G726CodeSize(format.bitRate) : 0;
  return WriteProvisionalHeaders();
}

bool CAviWriter::WriteSample(SampleKind kind, ByteView data) {
  std::optional<AviStream>& stream = kind == SampleKind::kAudio ? audio_ : video_;
  if (!stream) return file_.isOpen();
  Bytes repacked;
  if (kind == SampleKind::kAudio && g726CodeSize_ != 0) {
    repacked.assign(data.begin(), data.end());
    G726ToAviOrder(repacked, g726CodeSize_);
    data = repacked;
  }

  const ByteView padding = RiffPadding(data.size());
  const uint64_t chunkSize = sizeof(RiffChunkHeader) + data.size() + padding.size();
  const uint64_t indexSize = index_.size() + sizeof(IndexEntry);
  // Five bytes of data take 8 + 5 + 1 = 14 in the file and 16 more in the index; counting both
  // leaves room for the index at Close.
  if (file_.size() + chunkSize + indexSize > kMaxFileSize) {
    errno = EFBIG;
    return false;
  }

  const bool firstAudio = kind == SampleKind::kAudio && audioBytes_ == 0;
  const RiffChunkHeader header{stream->chunkId, static_cast<uint32_t>(data.size())};
  // The entry comes first: memory that runs out must not leave a sample without one.
  ByteWriter(index_).Le(IndexEntry{header.id, kind == SampleKind::kKeyFrame ? kKeyFrameFlag : 0,
                                   static_cast<uint32_t>(sizeof(FourCc) + samplesSize_), header.size});
  if (!file_.Append({BytesOf(header), data, padding}, indexSize)) {
    // Takes the entry back, so that the index matches the samples in the file.
    index_.resize(index_.size() - sizeof(IndexEntry));
    return false;
  }
  samplesSize_ += chunkSize;
  // A block of IMA ADPCM is a frame, and its size is what the frames have, whatever the input says.
  if (firstAudio && audioFormat_->codec == AudioCodec::kImaAdpcm) {
    // The new stream starts with zero counts, so it must be in place before CountAudio.
    audio_ = AviAudioStream(*audioFormat_, static_cast<uint32_t>(data.size()));
  }
  if (kind == SampleKind::kAudio) {
    CountAudio(data.size());
  } else {
    ++stream->header.length;
  }
  stream->header.suggestedBufferSize = std::max(stream->header.suggestedBufferSize, header.size);
  return true;
}

// With blocks of 5 bytes, 12 bytes so far count as (12 + 4) / 5 = 3 blocks; an AAC sample counts
// as one, whatever its size.
void CAviWriter::CountAudio(size_t bytes) {
  AviStreamHeader& header = audio_->header;
  audioBytes_ += bytes;
  if (audioFormat_->codec == AudioCodec::kAac) {
    ++header.length;
    return;
  }
  // The length counts blocks, so that the sound lasts as long as its bytes play, whatever the frames' sizes.
  const uint64_t blocks = (audioBytes_ + header.sampleSize - 1) / header.sampleSize;
  header.length = static_cast<uint32_t>(std::min<uint64_t>(blocks, UINT32_MAX));
}

bool CAviWriter::SetVideoRate(uint32_t rate, uint32_t scale) {
  if (!video_ || rate == 0 || scale == 0) return false;
  video_->header.rate = rate;
  video_->header.scale = scale;
  return true;
}

bool CAviWriter::Close() {
  bool complete = false;
  if (video_) {
    if (audio_) {
      // In the stream's own units, which players count from the first picture.
      const AviStreamHeader& audio = audio_->header;
      // A delay of 500 ms at rate 8000 and scale 1 gives 500 * 8000 / 1000 = 4000.
      const uint64_t start = uint64_t{audioDelayMs_} * audio.rate / (uint64_t{audio.scale} * 1000);
      audio_->header.start = static_cast<uint32_t>(std::min<uint64_t>(start, UINT32_MAX));
    }
    StoreLe(index_.data(), RiffChunkHeader{"idx1", static_cast<uint32_t>(index_.size() - sizeof(RiffChunkHeader))});
    const bool headersWritten = file_.Overwrite(0, Headers(index_.size()));
    // The file is closed first, so that this happens even when the headers could not be written.
    complete = file_.Close(index_) && headersWritten;
  }
  *this = {};
  return complete;
}

bool CAviWriter::WriteProvisionalHeaders() {
  // Headers written for the video stream alone are dropped before the longer ones follow.
  file_.SetEnd(0);
  if (file_.Append({Headers(0)}, index_.size())) return true;
  *this = {};
  return false;
}

Bytes CAviWriter::Headers(uint64_t indexSize) const {
  return AviHeaders(*video_, audio_ ? &*audio_ : nullptr, samplesSize_, indexSize);
}

}  // namespace hx
