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

/// The parts of an item that a request writes. A request writes every part of an item that a host gave anew, and of
/// one that the server sent only those that the host changed, over the rest of what the server wrote for it.
enum MapItemPart : uint32_t {
  kItemIndex = 1U << 0,
  kItemX = 1U << 1,
  kItemY = 1U << 2,
  kItemRotation = 1U << 3,
  kItemMirror = 1U << 4,
  kItemLabelPosition = 1U << 5,
  kItemBalloon = 1U << 6,
  kItemGraphic = 1U << 7,
  kItemFontSize = 1U << 8,
  kItemFontColor = 1U << 9,
  kItemFontFamily = 1U << 10,
  kItemFontStyle = 1U << 11,
  kItemFontWeight = 1U << 12,
  kItemFontFace = 1U << 13,
  kItemViewRotation = 1U << 14,
  kItemViewLength = 1U << 15,
  kItemViewWidth = 1U << 16,
  kItemViewColor = 1U << 17,
  /// Whether the item has a field of view at all.
  kItemView = 1U << 18,
  kEveryItemPart = (1U << 19) - 1,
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
  /// The MapItemPart bits that a request writes over what `source` holds: none for an item as the server sent it.
  uint32_t changed = kEveryItemPart;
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

/// The item that the server sent, `read`, with what a host's record for it changes: each part in which the record
/// differs from what CopyOut gives for `read` takes the record's value and is marked as changed.
MapItem MergeMapItem(MapItem read, const HXAPI_GroupItemInfo& record, uint32_t linkedId, bool inMap);

}  // namespace hx
