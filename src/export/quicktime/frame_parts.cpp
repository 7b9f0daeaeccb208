/*
 * Splits a raw video frame at its start codes, so that a movie can also keep the codec's headers
 * in its sample description. Both splitters walk the frame with the same search and return views
 * into the caller's buffer, which must outlive the result. A frame in which they find no picture
 * comes back whole as the sample.
 */
#include "export/quicktime/frame_parts.h"

#include <string_view>

#include "export/quicktime/atoms.h"

namespace hx::quicktime {
namespace {

constexpr std::string_view kStartCode{"\0\0\1", 3};
constexpr size_t kNone = std::string_view::npos;

constexpr uint8_t kGroupOfVops = 0xB3;
constexpr uint8_t kVop = 0xB6;

enum NalType { kSlice = 1, kIdrSlice = 5, kSps = 7, kPps = 8 };
constexpr uint8_t kNalTypeMask = 0x1F;

/// The next start code that has a byte behind it.
size_t FindStartCode(ByteView frame, size_t from) {
  // Leaving the last byte out of the search lets callers read the byte behind the code unchecked.
  return frame.empty() ? kNone : AsText(frame.first(frame.size() - 1)).find(kStartCode, from);
}

bool HasFourBytes(ByteView frame, size_t startCode) { return startCode > 0 && frame[startCode - 1] == 0; }

/// Notes a unit in front of the first slice. `next` is the start code that ends it.
void ParseParameterSets(ByteView frame, size_t start, size_t next, FrameParts& parts) {
  // When next equals start, the byte before it is the 1 of the previous code, so end never falls
  // before start.
  const size_t end = HasFourBytes(frame, next) ? next - 1 : next;
  const ByteView unit = frame.subspan(start, end - start);
  const int type = frame[start] & kNalTypeMask;
  if ((type == kSps || type == kPps) && !unit.empty()) parts.parameterSets.push_back(unit);
  if (type == kSps && parts.sps.empty() && IsUsableSps(unit)) parts.sps = unit;
  if (type == kPps && parts.pps.empty() && IsUsablePps(unit)) parts.pps = unit;
}

}  // namespace

FrameParts SplitMpeg4KeyFrame(ByteView frame) {
  for (size_t at = FindStartCode(frame, 0); at != kNone; at = FindStartCode(frame, at + 1)) {
    const uint8_t code = frame[at + kStartCode.size()];
    if (code == kGroupOfVops || code == kVop) return {frame, true, frame.first(at)};
  }
  return {frame, true};
}

FrameParts SplitH264Frame(ByteView frame) {
  FrameParts parts;
  for (size_t at = FindStartCode(frame, 0); at != kNone;) {
    const size_t start = at + kStartCode.size();
    const int type = frame[start] & kNalTypeMask;
    if (type == kSlice || type == kIdrSlice) {
      // A frame written whole keeps its parameter sets in place.
      if (!HasFourBytes(frame, at)) parts.parameterSets.clear();
      parts.sample = HasFourBytes(frame, at) ? frame.subspan(start) : frame;
      parts.key = type == kIdrSlice;
      // Any other slice drops the parameter sets gathered on the way and keeps only the sample.
      return parts.key ? parts : FrameParts{parts.sample};
    }
    at = FindStartCode(frame, start);
    if (at != kNone) ParseParameterSets(frame, start, at, parts);
  }
  return {frame};
}

}  // namespace hx::quicktime
