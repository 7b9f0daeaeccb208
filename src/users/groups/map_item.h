#pragma once

#include <hxapi/groups.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/xml.h"
#include "model/colors.h"

namespace hx {

/// How an item's name is labelled. The numbers are the server's, passed on as they are.
struct MapLabelFont {
  int32_t fontSize = 10;
  uint32_t color = 0xFFFF00;
  int32_t fontFamily = 74;
  int32_t fontStyle = 90;
  int32_t fontWeight = 92;
  std::string fontFace;
};

/// Where a camera on a map looks. -1 is "not set".
struct MapFieldOfView {
  int32_t rotation = -1;
  int32_t length = -1;
  int32_t width = -1;
  uint32_t color = kNoColor;
  bool present = false;
};

/// One thing that a group holds and, on a map, how it is drawn.
struct MapItem {
  uint32_t kind = 0;  ///< HXAPI_GROUP_ITEM_*
  /// A source id. For a link to a group: its id when a host gave the item; see `linksToParent` and `linkedChild`.
  uint32_t target = 0;
  uint32_t flags = 0;  ///< HXAPI_GROUP_ITEM_* flags
  int32_t x = 0;
  int32_t y = 0;
  uint32_t balloon = HXAPI_BALLOON_NONE;
  int32_t rotation = 0;
  int32_t labelPosition = 0;
  uint32_t labelColor = kNoColor;
  int32_t mirror = 0;
  int32_t index = -1;
  MapLabelFont font;
  MapFieldOfView fieldOfView;
  std::string graphic;
  /// The link from a map to the map of the group that holds it.
  bool linksToParent = false;
  /// A link to a child's map, read from a document, names the child: ids are given after the items are read, and the
  /// child may yet be dropped.
  std::optional<std::string> linkedChild;
};

/// Reads an item of a group from the element that names its source: the group's own element for the link to the
/// parent, a child's `Group` element for the link to the child. The item has no place on a map (none, in a map) when
/// the element has no `MapItem` child; the link to the parent is drawn from the element itself.
std::optional<MapItem> ReadMapItem(MapItem start, XmlElement element, bool inMap);

/// Writes the items that have a form in requests into the group's element, which must hold no source yet.
void WriteMapItems(std::span<const MapItem> items, XmlNode groupElement, bool inMap);

/// An item as a host describes it. The caller decides `linksToParent`.
MapItem MapItemFromInfo(const HXAPI_GroupItemInfo& info);

/// Fills the fields of `out` that lie inside its size; `target` receives `linkedId` for a link to a group. Returns
/// the result of HXAPI_GetGroupItem.
int32_t CopyOut(const MapItem& item, uint32_t linkedId, bool inMap, HXAPI_GroupItemInfo& out);

}  // namespace hx
