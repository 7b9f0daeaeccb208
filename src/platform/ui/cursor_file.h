#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hx::ui {

struct CursorImage {
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t hotX = 0;
  uint16_t hotY = 0;
  std::vector<uint32_t> pixels;  ///< 0xAARRGGBB, multiplied by alpha, the top row first.
};

/// The first image of a ".cur" file: an uncompressed bitmap of 1, 4, 8, 24 or 32 bits, up to 256 pixels a side. Pixels
/// that would invert the screen become black.
std::optional<CursorImage> ParseCursorFile(std::span<const uint8_t> file);
std::optional<CursorImage> ReadCursorFile(const std::string& path);

}  // namespace hx::ui
