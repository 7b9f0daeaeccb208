#include "media/playback/track_cursor.h"

#include <algorithm>

#include "decode/decompressor.h"
#include "media/search/search_store.h"

namespace hx {
namespace {

/// What a decoder leaves of a frame is padding when it is no longer than this.
constexpr size_t kMaxTrailingBytes = 56;

}  // namespace

void TrackCursor::DecodeUpTo(const Source& source, uint32_t position) {
  const Run& run = source.track.RunAt(position);
  const std::optional<uint32_t> key = source.track.KeyFrameBefore(run, position + 1);
  // Frames before the first key frame may give no picture, and must then not show a later one.
  if (runBegin_ != run.begin || (!key && next_ > position + 1)) {
    source.decoder.Release();
    *this = TrackCursor();
    runBegin_ = next_ = run.begin;
  }
  if (!source.decoder.Open(run.format.standard, run.format.size)) return;

  const uint32_t delay = !key ? 0 : delay_ ? *delay_ : MeasureDelay(source, run);
  const uint32_t start = key.value_or(run.begin);
  const bool canGoOn = start <= next_ && next_ <= position + delay + 1 && drainedAt_.value_or(run.end) == run.end;
  if (!canGoOn) Restart(source, start);
  Advance(source, run, position, delay);
  if (canGoOn || gotPicture_ || delay == 0) return;

  // The frames that follow a key frame and are shown before it may refer to the group before.
  if (const std::optional<uint32_t> earlier = source.track.KeyFrameBefore(run, start)) {
    Restart(source, *earlier);
    Advance(source, run, position, delay);
  }
}

uint32_t TrackCursor::MeasureDelay(const Source& source, const Run& run) {
  const uint32_t first = *source.track.FirstKeyFrame(run);
  const uint32_t end = std::min(run.end, first + kMaxDelay + 1);
  Restart(source, first);
  while (!gotPicture_ && next_ < end) DecodeStoredFrame(source, source.track.IndexAt(next_++));

  const uint32_t delay = std::min(static_cast<uint32_t>(source.decoder.pendingCount()), kMaxDelay);
  // A run that was too short to tell may still grow.
  if (gotPicture_ || next_ < run.end) delay_ = delay;
  return delay;
}

void TrackCursor::Restart(const Source& source, uint32_t position) {
  source.decoder.Flush();
  next_ = position;
  drainedAt_.reset();
  gotPicture_ = false;
}

void TrackCursor::Advance(const Source& source, const Run& run, uint32_t position, uint32_t delay) {
  for (; next_ <= position + delay; ++next_) {
    if (next_ >= run.end) {
      drainedAt_ = run.end;
      if (source.decoder.pendingCount() > 0) gotPicture_ |= source.decoder.Decompress({}).gotPicture;
      continue;
    }
    const uint32_t index = source.track.IndexAt(next_);
    const bool isNeeded = next_ >= position || source.store.video()[index].frameType != HXAPI_FRAME_DISPOSABLE;
    if (isNeeded) DecodeStoredFrame(source, index);
  }
}

void TrackCursor::DecodeStoredFrame(const Source& source, uint32_t index) {
  const SearchFrameRecord& record = source.store.video()[index];
  source.buffer.Reserve(record.length);
  ByteSpan data = source.buffer.bytes().first(record.length);
  // To the decoder an empty frame would be the end of the stream.
  if (data.empty() || !source.store.file().Read(data, record.offset)) return;
  for (;;) {
    const DecodeResult result = source.decoder.Decompress(data);
    gotPicture_ |= result.gotPicture;
    if (result.used <= 0 || static_cast<size_t>(result.used) + kMaxTrailingBytes >= data.size()) return;
    data = data.subspan(static_cast<size_t>(result.used));
  }
}

}  // namespace hx
