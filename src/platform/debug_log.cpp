#include "platform/debug_log.h"

#include <array>
#include <cstdarg>
#include <cstdio>

#include "platform/settings.h"

namespace hx {

void DebugLog(const char* format, ...) {
  if (!settings::DebugOutput()) return;
  constexpr size_t kMaxLine = 1024;
  std::array<char, kMaxLine> line{};
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line.data(), line.size(), format, arguments);
  va_end(arguments);
  std::fprintf(stderr, "%s\n", line.data());
}

}  // namespace hx
