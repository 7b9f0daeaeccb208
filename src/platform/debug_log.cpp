#include "platform/debug_log.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/settings.h"

namespace hx {
namespace {

constexpr size_t kMaxLine = 255;

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

void DebugLog(const char* format, ...) {
  if (!settings::DebugOutput()) return;
  std::array<char, kMaxLine + 1> formatted{};
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(formatted.data(), formatted.size(), format, arguments);
  va_end(arguments);
  std::string_view text(formatted.data());
  if (text.ends_with('\n')) text.remove_suffix(1);
  // Texts of a peer go into some lines, and a line feed or an escape sequence in one would forge lines of its own.
  std::string line;
  for (const char c : text) {
    std::array<char, 5> escape{};
    if (IsControl(static_cast<unsigned char>(c))) {
      std::snprintf(escape.data(), escape.size(), "\\x%02x", static_cast<unsigned char>(c));
    } else {
      escape[0] = c;
    }
    const std::string_view piece(escape.data());
    if (line.size() + piece.size() > kMaxLine) break;
    line += piece;
  }
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

}  // namespace hx
