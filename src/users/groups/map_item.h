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

  /// Where the server wrote the item, in the copy of its document that the tree keeps: the element that names the
  /// source, the child's `MapItem` for a link to a child, the group's own element for the link to the parent. None for
  /// an item that a host gave.
  XmlElement source;
  /// The item is as the server sent it, and goes back just as `source` holds it. A changed item keeps what else its
  /// source holds, and takes its own values over it.
  bool asRead = false;
  /// Its place among the sources that the group's element names, so that those that are no item keep theirs.
  uint32_t sequence = kNewItem;

  static constexpr uint32_t kNewItem = 0xFFFFFFFF;
};

/// Reads an item of a group from the element that names its source: the group's own element for the link to the
/// parent, a child's `Group` element for the link to the child. The item has no place on a map (none, in a map) when
/// the element has no `MapItem` child; the link to the parent is drawn from the element itself.
std::optional<MapItem> ReadMapItem(MapItem start, XmlElement element, bool inMap);

/// Writes the sources that the group's element names, which must hold none yet, and the link to the parent's map:
/// the items in their order, and among them, by `sequence`, the sources that a map holds without an item.
void WriteMapItems(std::span<const MapItem> items, std::span<const MapItem> unplaced, XmlNode groupElement, bool inMap);

/// Writes a map's link to a child's map into the child's element.
void WriteChildLink(const MapItem& item, XmlNode childElement);

/// An item as a host describes it. The caller decides `linksToParent`.
MapItem MapItemFromInfo(const HXAPI_GroupItemInfo& info);

/// Fills the fields of `out` that lie inside its size; `target` receives `linkedId` for a link to a group. Returns
/// the result of HXAPI_GetGroupItem.
int32_t CopyOut(const MapItem& item, uint32_t linkedId, bool inMap, HXAPI_GroupItemInfo& out);

/// Whether a host's record holds what CopyOut gives for the item: the item given back unchanged.
bool DescribesItem(const HXAPI_GroupItemInfo& info, const MapItem& item, uint32_t linkedId, bool inMap);

}  // namespace hx
