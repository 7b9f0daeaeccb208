/*
 * Makes a frame available while its event runs, then restores that of the enclosing delivery.
 */
#include "media/current_frame.h"

#include <utility>

namespace hx {

void CurrentFrame::Deliver(int32_t code, intptr_t value, const FrameInfo& info, ByteView data) {
  const ByteView outer = std::exchange(data_, data);
  events_.NotifyRecord(code, value, info);
  data_ = outer;
}

}  // namespace hx
