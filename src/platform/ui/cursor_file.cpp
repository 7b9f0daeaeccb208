#include "platform/ui/cursor_file.h"

#include <algorithm>
#include <cstring>

#include "platform/file.h"

namespace hx::ui {
namespace {

constexpr uint64_t kMaxFileSize = 1 << 20;
constexpr uint32_t kMaxSide = 256;
constexpr uint16_t kCursorType = 2;
constexpr uint32_t kRgb = 0xFFFFFF;
constexpr uint32_t kOpaque = 0xFF000000;

/// The file's header with its first directory entry.
struct [[gnu::packed]] Directory {
  uint16_t reserved;
  uint16_t type;
  uint16_t count;
  uint8_t unused[4];
  uint16_t hotX;
  uint16_t hotY;
  uint32_t imageSize;
  uint32_t imageOffset;
};

/// The palette follows it, then the rows of colours, then the rows of the mask. Rows run from the bottom up.
struct BitmapHeader {
  uint32_t size;
  uint32_t width;
  uint32_t rows;  ///< Of colours and mask together.
  uint16_t planes;
  uint16_t bitsPerPixel;
  uint32_t compression;
  uint32_t unused[3];
  uint32_t paletteSize;
  uint32_t importantColours;
};

template <typename T>
bool Read(std::span<const uint8_t> file, uint64_t offset, T& value) {
  if (offset + sizeof value > file.size()) return false;
  std::memcpy(&value, &file[offset], sizeof value);
  return true;
}

size_t PitchOf(size_t width, size_t bits) { return (width * bits + 31) / 32 * 4; }

uint32_t ValueAt(const uint8_t* row, size_t x, size_t bits) {
  if (bits < 8) return uint32_t{row[x * bits / 8]} >> (8 - bits - x * bits % 8) & ((1u << bits) - 1);
  uint32_t value = 0;
  std::memcpy(&value, row + x * bits / 8, bits / 8);
  return value;
}

uint32_t Premultiply(uint32_t pixel) {
  uint32_t result = pixel & kOpaque;
  for (const int shift : {0, 8, 16}) result |= (pixel >> shift & 0xFF) * (pixel >> 24) / 0xFF << shift;
  return result;
}

uint32_t ApplyMask(uint32_t colour, bool masked) { return masked ? (colour == 0 ? 0 : kOpaque) : kOpaque | colour; }

bool IsSupported(const BitmapHeader& header) {
  constexpr uint16_t kDepths[] = {1, 4, 8, 24, 32};
  return header.size >= sizeof header && header.compression == 0 && std::ranges::count(kDepths, header.bitsPerPixel) &&
         header.width >= 1 && header.width <= kMaxSide && header.rows >= 2 && header.rows <= 2 * kMaxSide;
}

}  // namespace

std::optional<CursorImage> ParseCursorFile(std::span<const uint8_t> file) {
  Directory directory{};
  BitmapHeader header{};
  if (!Read(file, 0, directory) || directory.type != kCursorType || directory.count == 0) return std::nullopt;
  if (!Read(file, directory.imageOffset, header) || !IsSupported(header)) return std::nullopt;

  const size_t width = header.width;
  const size_t height = header.rows / 2;
  const size_t bits = header.bitsPerPixel;
  const bool indexed = bits <= 8;
  const uint64_t paletteSize = indexed && header.paletteSize == 0 ? 1u << bits : header.paletteSize;
  const uint64_t palette = uint64_t{directory.imageOffset} + header.size;
  const uint64_t colours = palette + 4 * paletteSize;
  const uint64_t mask = colours + height * PitchOf(width, bits);
  if (mask + height * PitchOf(width, 1) > file.size()) return std::nullopt;

  const auto valueAt = [&](uint64_t plane, size_t planeBits, size_t index) {
    return ValueAt(&file[plane + (height - 1 - index / width) * PitchOf(width, planeBits)], index % width, planeBits);
  };
  std::vector<uint32_t> pixels(width * height);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t value = valueAt(colours, bits, i);
    if (indexed && value >= paletteSize) return std::nullopt;
    pixels[i] = indexed ? ValueAt(&file[palette], value, 32) & kRgb : value;
  }
  // The mask counts only where the image has no alpha.
  const bool hasAlpha = std::ranges::max(pixels) > kRgb;
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = hasAlpha ? Premultiply(pixels[i]) : ApplyMask(pixels[i], valueAt(mask, 1, i) != 0);
  }
  const auto inside = [](size_t position, size_t side) { return static_cast<uint16_t>(std::min(position, side - 1)); };
  return CursorImage{static_cast<uint16_t>(width), static_cast<uint16_t>(height), inside(directory.hotX, width),
                     inside(directory.hotY, height), std::move(pixels)};
}

std::optional<CursorImage> ReadCursorFile(const std::string& path) {
  const File file = File::OpenForReading(path);
  const std::optional<uint64_t> size = file.Size();
  if (!size || *size > kMaxFileSize) return std::nullopt;
  std::vector<uint8_t> bytes(*size);
  return file.ReadAt(0, bytes) ? ParseCursorFile(bytes) : std::nullopt;
}

}  // namespace hx::ui
