#include "model/colors.h"

namespace hx {
namespace {

struct Color {
  std::string_view name;
  uint32_t value;
};

constexpr Color kColors[] = {
    {"WHITE", 0xFFFFFF},      {"CYAN", 0x00FFFF},      {"LIGHT MAGENTA", 0xFF00FF}, {"YELLOW", 0xFFFF00},
    {"LIGHT GREY", 0xC0C0C0}, {"RED", 0xFF0000},       {"LIME GREEN", 0x00FF00},    {"BLUE", 0x0000FF},
    {"GREY", 0x808080},       {"TURQUOISE", 0x008080}, {"PURPLE", 0x800080},        {"DARK OLIVE GREEN", 0x808000},
    {"BLACK", 0x000000},      {"FIREBRICK", 0x800000}, {"FOREST GREEN", 0x008000},  {"NAVY", 0x000080},
};

}  // namespace

uint32_t ColorValueFromName(std::string_view name) {
  for (const Color& color : kColors) {
    if (color.name == name) return color.value;
  }
  return kNoColor;
}

const char* ColorNameFromValue(uint32_t value) {
  for (const Color& color : kColors) {
    if (color.value == value) return color.name.data();
  }
  return "YELLOW";
}

}  // namespace hx
