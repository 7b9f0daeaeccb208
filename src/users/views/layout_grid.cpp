/*
 * Turns a pane grid from its XML element into a Layout and back, with the same pair of crossed
 * attribute names in both directions. Reading is all or nothing: one bad item or size gives up the
 * whole grid, so a caller gets either the full slot list or an empty layout.
 */
#include "users/views/layout_grid.h"

namespace hx {
namespace {

constexpr const char* kColumns = "Rows";
constexpr const char* kRows = "Cols";

/// Nothing unless all four are there, and none is negative.
std::optional<SlotRect> ReadItem(XmlElement item) {
  const auto x = item.Int("X");
  const auto y = item.Int("Y");
  const auto width = item.Int("Width");
  const auto height = item.Int("Height");
  if (!x || !y || !width || !height || *x < 0 || *y < 0 || *width < 0 || *height < 0) return std::nullopt;
  return SlotRect{*x, *y, *width, *height};
}

}  // namespace

Layout ReadLayoutGrid(XmlElement element) {
  const auto columns = element.Int(kColumns);
  const auto rows = element.Int(kRows);
  if (!columns || !rows || *columns < 1 || *rows < 1) return {};
  std::vector<SlotRect> slots;
  for (const XmlElement child : element.Children("Item")) {
    const auto slot = ReadItem(child);
    // The size is tested before the push, so 48 items pass and a 49th rejects the element.
    if (!slot || slots.size() == kMaxSlots) return {};
    slots.push_back(*slot);
  }
  if (slots.empty()) return {};

  Layout layout;
  if (const auto panelSize = element.Int("PanelSize")) layout.SetPanelSize(*panelSize);
  if (const auto sunkenBorders = element.Int("SunkenBorders")) layout.SetSunkenBorders(*sunkenBorders);
  layout.SetSlots(std::move(slots), *columns, *rows);
  return layout;
}

void WriteLayoutGrid(const CustomLayoutRecord& record, XmlNode element) {
  const Layout& grid = record.grid;
  element.Set("Name", record.name).Set(kColumns, grid.columnCount()).Set(kRows, grid.rowCount());
  // Leaving the attribute out keeps a later reading at -1, since ReadLayoutGrid sets the panel
  // size only when it finds one.
  if (grid.panelSize() != -1) element.Set("PanelSize", grid.panelSize());
  for (const SlotRect& slot : grid.slots()) {
    XmlAppendChild(element, "Item")
        .Set("X", slot.x)
        .Set("Y", slot.y)
        .Set("Width", slot.width)
        .Set("Height", slot.height);
  }
}

}  // namespace hx
