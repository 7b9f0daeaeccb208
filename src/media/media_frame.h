#pragma once

#include <hxapi/streaming.h>

#include <array>
#include <cstdint>

#include "connection/packet.h"
#include "core/bytes.h"
#include "core/source_id.h"

namespace hx {

/// What precedes every frame on the wire, in both directions.
struct MediaFrameHeader {
  uint32_t streamId = 0;
  uint32_t seconds = 0;  ///< Since 1970, UTC.
  uint16_t milliseconds = 0;
  uint8_t info = 0;
  uint8_t frameType = 0;       ///< HXAPI_FRAME_*
  uint32_t extensionSize = 0;  ///< The bytes between the header and the frame.
  std::array<uint8_t, 16> reserved{};
};
static_assert(sizeof(MediaFrameHeader) == kFrameHeaderSize);

/// A received frame. Its data lives until the packet has been handled.
struct MediaFrame {
  bool isLive;  ///< Otherwise a search found it.
  MediaFrameHeader header;
  ByteView data;

  bool isKeyFrame() const { return header.frameType == HXAPI_FRAME_KEY; }
};

using FrameInfo = HXAPI_FrameInfo;

inline FrameInfo MakeFrameInfo(SourceId source, const MediaFrameHeader& header) {
  FrameInfo info{};
  info.sourceId = source.value;
  info.time = header.seconds;
  info.milliseconds = header.milliseconds;
  info.frameType = header.frameType;
  info.info = header.info;
  return info;
}

}  // namespace hx
