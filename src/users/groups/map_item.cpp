/*
 * Carries one item of a camera group between its XML element, the `MapItem` and the host's record.
 * ReadMapItem remembers the element in `source` and marks nothing as changed. CopyOut fills the
 * host's record from the item, and MergeMapItem compares a record that comes back with that same
 * output, setting a `changed` bit for each part that differs. The writers start from `source` and
 * lay only the marked parts over it. An item from MapItemFromInfo has no `source` and has every
 * bit set, so all its parts are written.
 */
#include "users/groups/map_item.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "core/copy_out.h"
#include "core/text.h"
#include "model/sources/source_lists.h"

namespace hx {
namespace {

/// What a link to the parent's map shows when it names no image of its own.
constexpr const char* kParentLinkGraphic = "images/Map_ToParent.png";

struct Balloon {
  uint32_t value;
  std::string_view name;
};

// Searched by name when reading and by value when writing, so a shape listed here comes back under
// the name it was read with.
constexpr std::array kBalloons{Balloon{HXAPI_BALLOON_NONE, "no"}, Balloon{HXAPI_BALLOON_CIRCLE, "circle"},
                               Balloon{HXAPI_BALLOON_SQUARE, "square"}, Balloon{HXAPI_BALLOON_STICKPIN, "stickpin"}};

// An empty name means no balloon, while a name outside the table, say "hexagon", becomes
// HXAPI_BALLOON_OTHER. The server's own name still survives a host's update: as long as the record
// gives the same value back, MergeMapItem leaves kItemBalloon unset and WritePlacement does not
// touch the attribute.
uint32_t BalloonFromName(std::string_view name) {
  if (name.empty()) return HXAPI_BALLOON_NONE;
  for (const Balloon& balloon : kBalloons) {
    if (balloon.name == name) return balloon.value;
  }
  return HXAPI_BALLOON_OTHER;
}

/// A shape that has no name of its own is drawn as a circle.
std::string_view BalloonName(uint32_t value) {
  for (const Balloon& balloon : kBalloons) {
    if (balloon.value == value) return balloon.name;
  }
  return "circle";
}

void ReadLabel(XmlElement label, MapItem& item) {
  ReadAttribute(label, "Position", item.labelPosition);
  item.labelColor = ColorValueFromName(label.Text("Color"));
  MapLabelFont& font = item.font;
  font.fontFace = label.Text("FontFace");
  ReadAttribute(label, "FontSize", font.fontSize);
  ReadAttribute(label, "FontFamily", font.fontFamily);
  ReadAttribute(label, "FontStyle", font.fontStyle);
  ReadAttribute(label, "FontWeight", font.fontWeight);
  // Guarded so that a label without a `Color` leaves the font the colour it had, 0xFFFF00 by
  // default. `labelColor` has no such guard and takes the converted text either way.
  if (label.Has("Color")) font.color = item.labelColor;
}

void ReadFieldOfView(XmlElement element, MapFieldOfView& view) {
  // The element's existence alone makes the view present, even when it gives no numbers;
  // MergeMapItem relies on this difference.
  view.present = true;
  ReadAttribute(element, "Rotation", view.rotation);
  ReadAttribute(element, "Length", view.length);
  ReadAttribute(element, "Width", view.width);
  view.color = ColorValueFromName(element.Text("Color"));
}

/// The attributes of a map element that place an item on the map.
constexpr std::array<std::string_view, 7> kPlacementAttributes{"Graphic", "X",        "Y",      "Rotation",
                                                               "Mirror",  "ShowName", "Balloon"};

// Removing the attribute matters for an element copied from the server: merely skipping the write
// would leave the old value standing there.
template <typename T>
void SetOrUnset(XmlNode element, const char* attribute, bool set, T value) {
  if (set) {
    element.Set(attribute, value);
  } else {
    element.Unset(attribute);
  }
}

/// Gives a map element the parts of the item's placement that it changes, over what the element holds already.
void WritePlacement(const MapItem& item, XmlNode element) {
  // True when at least one of the given bits is marked, so a mask of several parts asks whether
  // any of them changed.
  const auto changes = [&](uint32_t parts) { return (item.changed & parts) != 0; };
  // MergeMapItem never marks the graphic, so an item that the server sent keeps its image. An item
  // from MapItemFromInfo carries no graphic, so it gets the default image if it links to the
  // parent and none otherwise.
  if (changes(kItemGraphic)) {
    if (!item.graphic.empty()) {
      element.Set("Graphic", item.graphic);
    } else if (item.linksToParent) {
      element.Set("Graphic", kParentLinkGraphic);
    } else {
      element.Unset("Graphic");
    }
  }
  if (changes(kItemX)) element.Set("X", item.x);
  if (changes(kItemY)) element.Set("Y", item.y);
  // A rotation of 90 is written as 90, and one of 0 or less removes the attribute. Any positive
  // mirror is written as 1.
  if (changes(kItemRotation)) SetOrUnset(element, "Rotation", item.rotation > 0, item.rotation);
  if (changes(kItemMirror)) SetOrUnset(element, "Mirror", item.mirror > 0, 1);
  // The label's position goes to two places: this attribute, which disappears at 0, and `Position`
  // in the `ShowName` child below, which is then written as 0.
  if (changes(kItemLabelPosition)) SetOrUnset(element, "ShowName", item.labelPosition != 0, item.labelPosition);
  if (changes(kItemBalloon)) element.Set("Balloon", BalloonName(item.balloon));

  constexpr uint32_t kLabel = kItemLabelPosition | kItemFontSize | kItemFontColor | kItemFontFamily | kItemFontStyle |
                              kItemFontWeight | kItemFontFace;
  // The child is created only for a changed label part, so moving an item that has no label does
  // not give it an empty one.
  if (changes(kLabel)) {
    const MapLabelFont& font = item.font;
    const XmlNode label = XmlGetOrCreateChild(element, "ShowName");
    if (changes(kItemLabelPosition)) label.Set("Position", item.labelPosition);
    if (changes(kItemFontColor)) label.Set("Color", ColorNameFromValue(font.color));
    if (changes(kItemFontFamily)) label.Set("FontFamily", font.fontFamily);
    if (changes(kItemFontFace)) label.Set("FontFace", font.fontFace);
    if (changes(kItemFontSize)) label.Set("FontSize", static_cast<uint32_t>(font.fontSize));
    if (changes(kItemFontStyle)) label.Set("FontStyle", font.fontStyle);
    if (changes(kItemFontWeight)) label.Set("FontWeight", font.fontWeight);
  }

  const MapFieldOfView& view = item.fieldOfView;
  if (!changes(kItemView | kItemViewRotation | kItemViewLength | kItemViewWidth | kItemViewColor)) return;
  // An item that has lost its view loses the whole element, whichever of the view's bits brought
  // it here.
  if (!view.present) {
    element.RemoveChild(element.Child("ShowFOV"));
    return;
  }
  const XmlNode wedge = XmlGetOrCreateChild(element, "ShowFOV");
  // kItemView alone writes all four values, because a view that has just appeared has no element
  // yet that could hold the unchanged ones. For an existing view, a new width writes `Width` and
  // nothing else.
  if (changes(kItemView | kItemViewRotation)) wedge.Set("Rotation", view.rotation);
  if (changes(kItemView | kItemViewLength)) wedge.Set("Length", view.length);
  if (changes(kItemView | kItemViewWidth)) wedge.Set("Width", view.width);
  if (changes(kItemView | kItemViewColor)) wedge.Set("Color", ColorNameFromValue(view.color));
}

/// The link to the parent's map is drawn by the group's own element, which also holds what the group is.
void WriteParentLink(const MapItem& item, XmlNode groupElement) {
  if (item.source) {
    for (const auto& [name, value] : item.source.Attributes()) {
      // `source` is here the group's own element, so only the attributes that concern the drawing
      // are carried over. The others describe the group and are not this link's to write.
      if (std::ranges::find(kPlacementAttributes, name) != kPlacementAttributes.end()) {
        groupElement.Set(std::string(name).c_str(), value);
      }
    }
    for (const char* child : {"ShowName", "ShowFOV"}) XmlAppendCopy(groupElement, item.source.Child(child));
  }
  // Has to follow the copying, or the server's old values would overwrite the host's changes.
  WritePlacement(item, groupElement);
}

void WriteReference(SourceReferenceWriter& sources, const MapItem& item, bool inMap) {
  const bool output = (item.flags & HXAPI_GROUP_ITEM_OUTPUT) != 0;
  const XmlNode reference = sources.Add(SourceKindFromOrdinal(item.kind), SourceId{item.target}, output, item.source);
  // An item without changes is finished once Add has made its reference from `source`.
  if (!reference || item.changed == 0) return;
  if ((item.changed & kItemIndex) != 0) SetOrUnset(reference, "Index", item.index >= 0, item.index);
  // Outside a map only the index is written, whatever other bits are set. Inside one, a change of
  // the index alone does not create a `MapItem`.
  if (inMap && (item.changed & ~kItemIndex) != 0) WritePlacement(item, XmlGetOrCreateChild(reference, "MapItem"));
}

int32_t OrDefault(int32_t value, int32_t fallback) { return value != 0 ? value : fallback; }

/// Returns whether the face was copied.
bool CopyFont(const MapLabelFont& font, HXAPI_MapLabelFontInfo& out) {
  out.fontSize = font.fontSize;
  out.color = font.color;
  out.fontFamily = font.fontFamily;
  out.fontStyle = font.fontStyle;
  out.fontWeight = font.fontWeight;
  return CopyTextWhole(font.fontFace, out.fontFace, out.fontFaceSize);
}

}  // namespace

std::optional<MapItem> ReadMapItem(MapItem start, XmlElement element, bool inMap) {
  const XmlElement placement = start.linksToParent ? element : element.Child("MapItem");
  if (inMap && !placement) return std::nullopt;
  MapItem item = std::move(start);
  // Keeps the element that the matching writer starts from: WriteChildLink copies a `MapItem`,
  // while the other writers take the element that names the source or the group's own.
  item.source = item.linkedChild ? placement : element;
  item.changed = 0;
  if (!inMap) ReadAttribute(element, "Index", item.index);
  if (element.Flag("AutoContext") == true) item.flags |= HXAPI_GROUP_ITEM_AUTO_CONTEXT;
  // Outside a map an item needs no placement: it is complete with its index and flags, and the
  // rest stays as `start` had it.
  if (!placement) return item;

  if (placement.Flag("Mirror") == true) item.flags |= HXAPI_GROUP_ITEM_MIRROR;
  ReadAttribute(placement, "X", item.x);
  ReadAttribute(placement, "Y", item.y);
  ReadAttribute(placement, "Rotation", item.rotation);
  ReadAttribute(placement, "Mirror", item.mirror);
  item.balloon = BalloonFromName(placement.Text("Balloon"));
  item.graphic = placement.Text("Graphic");
  if (const XmlElement label = placement.Child("ShowName")) ReadLabel(label, item);
  if (const XmlElement view = placement.Child("ShowFOV")) ReadFieldOfView(view, item.fieldOfView);
  return item;
}

void WriteMapItems(std::span<const MapItem> items, std::span<const MapItem> unplaced, XmlNode groupElement,
                   bool inMap) {
  SourceReferenceWriter sources(groupElement);
  auto next = unplaced.begin();
  // Merges the two lists by `sequence`. `next` only moves forward, so `unplaced` must be in
  // ascending order. With items 0, 3 and a new one, and unplaced sources 1 and 5, the order
  // written is 0, 1, 3, 5, new.
  const auto writeUnplacedBefore = [&](uint32_t sequence) {
    for (; next != unplaced.end() && next->sequence < sequence; ++next) WriteReference(sources, *next, inMap);
  };
  for (const MapItem& item : items) {
    if (item.kind == HXAPI_GROUP_ITEM_GROUP) {
      // The group's own Index is no item's: a link to the parent writes none.
      if (item.linksToParent && inMap) WriteParentLink(item, groupElement);
      // Links to children are passed over here, since they belong in the child's element, which
      // WriteChildLink fills.
      continue;
    }
    writeUnplacedBefore(item.sequence);
    WriteReference(sources, item, inMap);
  }
  // Writes the sources that come after the last item. The comparison is strict, so each unplaced
  // source needs a real sequence below kNewItem to be written.
  writeUnplacedBefore(MapItem::kNewItem);
}

void WriteChildLink(const MapItem& item, XmlNode childElement) {
  // A link read from the server starts as a copy of its `MapItem`, and a new link as an empty one
  // that WritePlacement then fills.
  const XmlNode placement =
      item.source ? XmlAppendCopy(childElement, item.source) : XmlAppendChild(childElement, "MapItem");
  WritePlacement(item, placement);
}

MapItem MapItemFromInfo(const HXAPI_GroupItemInfo& info) {
  MapItem item{.kind = info.kind,
               .target = info.target,
               .flags = info.flags,
               .x = info.x,
               .y = info.y,
               .balloon = info.balloon,
               .rotation = info.rotation,
               .labelPosition = info.labelPosition,
               .labelColor = info.labelColor,
               .mirror = info.mirror,
               .index = info.index};

  const MapLabelFont defaults;
  const HXAPI_MapLabelFontInfo& font = info.font;
  item.font = {.fontSize = OrDefault(font.fontSize, defaults.fontSize),
               .color = font.color,
               .fontFamily = OrDefault(font.fontFamily, defaults.fontFamily),
               .fontStyle = OrDefault(font.fontStyle, defaults.fontStyle),
               .fontWeight = OrDefault(font.fontWeight, defaults.fontWeight),
               .fontFace = TextOrEmpty(font.fontFace).empty() ? "Arial" : font.fontFace};

  const HXAPI_MapFieldOfViewInfo& view = info.fieldOfView;
  // Only a video item can have a view, and at least one number must be above zero, so a zeroed
  // record gives none. Rotation 0, length 40 and width -7 make a present view of 0, 40 and -1.
  if (info.kind == HXAPI_GROUP_ITEM_VIDEO && (view.rotation > 0 || view.length > 0 || view.width > 0)) {
    const auto orUnset = [](int32_t value) { return value >= 0 ? value : -1; };
    item.fieldOfView = {.rotation = orUnset(view.rotation),
                        .length = orUnset(view.length),
                        .width = orUnset(view.width),
                        .color = view.color,
                        .present = true};
  }
  return item;
}

int32_t CopyOut(const MapItem& item, uint32_t linkedId, bool inMap, HXAPI_GroupItemInfo& out) {
  // `size` tells how much of the record the host has, and no field that ends beyond it may be
  // written. Everything up to `labelColor` is the minimum; below that the record is left
  // untouched.
  if (out.size < HX_END_OF(HXAPI_GroupItemInfo, labelColor)) return HXAPI_GROUP_ITEM_SHORT;
  out.kind = item.kind;
  out.target = linkedId;
  out.flags = item.flags;
  out.x = item.x;
  out.y = item.y;
  out.balloon = item.balloon;
  out.rotation = item.rotation;
  out.labelPosition = item.labelPosition;
  out.labelColor = item.labelColor;
  if (out.size < HX_END_OF(HXAPI_GroupItemInfo, mirror)) return HXAPI_OK;
  out.mirror = item.mirror;
  if (out.size >= HX_END_OF(HXAPI_GroupItemInfo, index)) out.index = item.index;
  if (!inMap || out.size < HX_END_OF(HXAPI_GroupItemInfo, font)) return HXAPI_OK;

  // The nested font has a size of its own, which must match exactly. The fields filled above
  // remain filled when this refuses.
  if (out.font.size != sizeof out.font) return HXAPI_GROUP_ITEM_BAD_FONT;
  // A face that could not be copied does not end the work: the field of view is still filled, and
  // the result is returned afterwards.
  const int32_t result = CopyFont(item.font, out.font) ? int32_t{HXAPI_OK} : HXAPI_GROUP_ITEM_FACE_NOT_COPIED;
  if (out.size < HX_END_OF(HXAPI_GroupItemInfo, fieldOfView)) return result;

  HXAPI_MapFieldOfViewInfo& view = out.fieldOfView;
  if (view.size == sizeof view) {
    view.rotation = item.fieldOfView.rotation;
    view.length = item.fieldOfView.length;
    view.width = item.fieldOfView.width;
    view.color = item.fieldOfView.color;
  } else if (item.fieldOfView.present) {
    return HXAPI_GROUP_ITEM_BAD_FIELD_OF_VIEW;
  }
  return result;
}

MapItem MergeMapItem(MapItem read, const HXAPI_GroupItemInfo& record, uint32_t linkedId, bool inMap) {
  // Both sizes are the full ones, so that CopyOut gets as far as the field of view. No buffer is
  // given for the face, which is why the face is compared with the item's own further down.
  HXAPI_GroupItemInfo before{
      .size = sizeof before, .font = {.size = sizeof before.font}, .fieldOfView = {.size = sizeof before.fieldOfView}};
  // Must come before `read` is moved from below.
  CopyOut(read, linkedId, inMap, before);
  const MapItem given = MapItemFromInfo(record);
  MapItem item = std::move(read);
  item.changed = 0;
  // The raw record decides whether a part differs, but the stored value comes from `given`, with
  // defaults applied. If the server's size is 12 and the record says 0, the item takes 10 and
  // kItemFontSize is marked.
  const auto take = [&](bool differs, uint32_t part, auto& field, const auto& value) {
    if (!differs) return;
    field = value;
    item.changed |= part;
  };
  take(record.index != before.index, kItemIndex, item.index, given.index);
  take(record.x != before.x, kItemX, item.x, given.x);
  take(record.y != before.y, kItemY, item.y, given.y);
  take(record.rotation != before.rotation, kItemRotation, item.rotation, given.rotation);
  take(record.mirror != before.mirror, kItemMirror, item.mirror, given.mirror);
  take(record.labelPosition != before.labelPosition, kItemLabelPosition, item.labelPosition, given.labelPosition);
  take(record.balloon != before.balloon, kItemBalloon, item.balloon, given.balloon);

  const HXAPI_MapLabelFontInfo& font = record.font;
  MapLabelFont& itemFont = item.font;
  take(font.fontSize != before.font.fontSize, kItemFontSize, itemFont.fontSize, given.font.fontSize);
  take(font.color != before.font.color, kItemFontColor, itemFont.color, given.font.color);
  take(font.fontFamily != before.font.fontFamily, kItemFontFamily, itemFont.fontFamily, given.font.fontFamily);
  take(font.fontStyle != before.font.fontStyle, kItemFontStyle, itemFont.fontStyle, given.font.fontStyle);
  take(font.fontWeight != before.font.fontWeight, kItemFontWeight, itemFont.fontWeight, given.font.fontWeight);
  // A record read without room for the face gives none, or what its buffer held before, mostly nothing: either keeps
  // the server's, where a new item would take the default face.
  take(!TextOrEmpty(font.fontFace).empty() && font.fontFace != itemFont.fontFace, kItemFontFace, itemFont.fontFace,
       given.font.fontFace);

  // A field of view that the record gives as it was read stays as the server wrote it, present or not.
  const HXAPI_MapFieldOfViewInfo& view = record.fieldOfView;
  const HXAPI_MapFieldOfViewInfo& viewBefore = before.fieldOfView;
  const auto numbers = [](const HXAPI_MapFieldOfViewInfo& info) {
    return std::tuple(info.rotation, info.length, info.width, info.color);
  };
  // Needed because `given` derives presence from the numbers. A view that is present with -1 in
  // all three would come back as absent, and without this test an untouched record would delete
  // it.
  if (numbers(view) != numbers(viewBefore)) {
    MapFieldOfView& itemView = item.fieldOfView;
    take(itemView.present != given.fieldOfView.present, kItemView, itemView.present, given.fieldOfView.present);
    take(view.rotation != viewBefore.rotation, kItemViewRotation, itemView.rotation, given.fieldOfView.rotation);
    take(view.length != viewBefore.length, kItemViewLength, itemView.length, given.fieldOfView.length);
    take(view.width != viewBefore.width, kItemViewWidth, itemView.width, given.fieldOfView.width);
    take(view.color != viewBefore.color, kItemViewColor, itemView.color, given.fieldOfView.color);
  }
  return item;
}

}  // namespace hx
