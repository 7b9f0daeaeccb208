#include "platform/debug_log.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/settings.h"

namespace hx {

void DebugLog(const char* format, ...) {
  if (!settings::DebugOutput()) return;
  // A longer line is cut.
  constexpr size_t kMaxLine = 256;
  std::array<char, kMaxLine> line{};
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line.data(), line.size(), format, arguments);
  va_end(arguments);
  const size_t length = std::strlen(line.data());
  const bool ended = length > 0 && line[length - 1] == '\n';
  std::fprintf(stderr, ended ? "%s" : "%s\n", line.data());
}

}  // namespace hx
