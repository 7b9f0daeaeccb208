#pragma once

#include <string>

#include "core/xml.h"
#include "users/views/layout.h"

// A pane grid travels as a `Layout` element: `Rows` and `Cols` give the grid's size, one `Item` (X, Y, Width,
// Height) each of its slots. The names run crosswise: `Rows` holds the number of columns and `Cols` that of rows.

namespace hx {

/// A layout that the server defines by name.
struct CustomLayoutRecord {
  std::string name;
  std::string description;
  Layout grid;
};

/// The grid of a layout element; the empty layout when the element is absent, lacks a size of at least 1 by 1, holds
/// an item without four numbers of 0 or more, or holds no item or more than kMaxSlots. Whether the slots fit the grid
/// is not checked.
Layout ReadLayoutGrid(XmlElement element);

/// Sets the name, the grid's size and the panel size (unless unset) on `element`, and appends an item for each slot.
void WriteLayoutGrid(const CustomLayoutRecord& record, XmlNode element);

}  // namespace hx
