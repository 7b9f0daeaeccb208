#include "export/avi/g726_order.h"

namespace hx {

void G726ToAviOrder(ByteSpan data, unsigned codeSize) {
  if (codeSize == 0 || codeSize > 8) return;
  // One byte's worth of code words at most is pending at a time, in both directions.
  uint32_t in = 0;
  unsigned inBits = 0;
  uint32_t out = 0;
  unsigned outBits = 0;
  size_t written = 0;
  for (const uint8_t byte : data) {
    in |= uint32_t{byte} << inBits;
    for (inBits += 8; inBits >= codeSize; inBits -= codeSize, in >>= codeSize) {
      out = out << codeSize | (in & ((1u << codeSize) - 1));
      outBits += codeSize;
      if (outBits >= 8) {
        outBits -= 8;
        data[written++] = static_cast<uint8_t>(out >> outBits);
      }
    }
  }
  // The input runs ahead of the output, so nothing is overwritten before it is read.
  if (outBits > 0) data[written++] = static_cast<uint8_t>(out << (8 - outBits));
  for (; written < data.size(); ++written) data[written] = 0;
}

}  // namespace hx
