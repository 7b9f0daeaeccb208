#pragma once

#include "core/bytes.h"

namespace hx::quicktime {

/// A video frame, split into its sample and the headers that a movie keeps in the sample description. A header that
/// the frame lacks is empty.
struct FrameParts {
  ByteView sample;
  bool key = false;
  ByteView mpeg4Header;
  ByteView sps;
  ByteView pps;
};

/// The sample begins at the first group or picture, and is the whole frame when there is neither.
FrameParts SplitMpeg4KeyFrame(ByteView frame);

/// The sample runs from the first slice to the end, when that slice has a start code of four bytes; otherwise it is
/// the whole frame. Only an IDR frame is a key frame and gives parameter sets: the first usable one of each kind.
FrameParts SplitH264Frame(ByteView frame);

}  // namespace hx::quicktime
