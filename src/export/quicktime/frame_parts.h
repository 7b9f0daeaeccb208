#pragma once

#include <vector>

#include "core/bytes.h"

namespace hx::quicktime {

/// A video frame, split into what its sample holds and the headers that a movie keeps in the sample description. A
/// header that the frame lacks is empty.
struct FrameParts {
  /// The last unit of an H.264 sample, or the whole sample of another codec.
  ByteView sample;
  bool key = false;
  ByteView mpeg4Header;
  /// The first usable one of each kind, for the sample description.
  ByteView sps;
  ByteView pps;
  /// Every parameter set in front of an IDR slice, in order: the sample keeps them as units of their own, so that a
  /// player follows a change of picture size as it does in the camera's own stream.
  std::vector<ByteView> parameterSets;
};

/// The frame is the sample, headers included; the header is what precedes the first group or picture.
FrameParts SplitMpeg4KeyFrame(ByteView frame);

/// The sample runs from the first slice to the end, when that slice has a start code of four bytes; otherwise it is
/// the whole frame. Only an IDR frame is a key frame and gives parameter sets.
FrameParts SplitH264Frame(ByteView frame);

}  // namespace hx::quicktime
