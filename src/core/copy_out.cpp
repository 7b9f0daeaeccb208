#include "core/copy_out.h"

namespace hx {

void CopyTextCut(std::string_view text, char* buffer, uint32_t size) {
  if (buffer && size > 0) buffer[text.copy(buffer, size - 1)] = '\0';
}

bool CopyTextWhole(std::string_view text, char* buffer, uint32_t& size) {
  const bool fits = buffer && size > text.size();
  if (fits) CopyTextCut(text, buffer, size);
  size = NeededSize(text);
  return fits;
}

}  // namespace hx
