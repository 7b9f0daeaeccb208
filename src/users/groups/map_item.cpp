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

constexpr std::array kBalloons{Balloon{HXAPI_BALLOON_NONE, "no"}, Balloon{HXAPI_BALLOON_CIRCLE, "circle"},
                               Balloon{HXAPI_BALLOON_SQUARE, "square"}, Balloon{HXAPI_BALLOON_STICKPIN, "stickpin"}};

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
  if (label.Has("Color")) font.color = item.labelColor;
}

void ReadFieldOfView(XmlElement element, MapFieldOfView& view) {
  view.present = true;
  ReadAttribute(element, "Rotation", view.rotation);
  ReadAttribute(element, "Length", view.length);
  ReadAttribute(element, "Width", view.width);
  view.color = ColorValueFromName(element.Text("Color"));
}

/// The attributes of a map element that place an item on the map.
constexpr std::array<std::string_view, 7> kPlacementAttributes{"Graphic", "X",        "Y",      "Rotation",
                                                               "Mirror",  "ShowName", "Balloon"};

template <typename T>
void SetOrUnset(XmlNode element, const char* attribute, bool set, T value) {
  if (set) {
    element.Set(attribute, value);
  } else {
    element.Unset(attribute);
  }
}

/// Gives a map element the item's placement, over what it may hold already.
void WritePlacement(const MapItem& item, XmlNode element) {
  if (!item.graphic.empty()) {
    element.Set("Graphic", item.graphic);
  } else if (item.linksToParent) {
    element.Set("Graphic", kParentLinkGraphic);
  } else {
    element.Unset("Graphic");
  }
  element.Set("X", item.x).Set("Y", item.y);
  SetOrUnset(element, "Rotation", item.rotation > 0, item.rotation);
  SetOrUnset(element, "Mirror", item.mirror > 0, 1);
  SetOrUnset(element, "ShowName", item.labelPosition != 0, item.labelPosition);
  element.Set("Balloon", BalloonName(item.balloon));

  const MapLabelFont& font = item.font;
  XmlGetOrCreateChild(element, "ShowName")
      .Set("Position", item.labelPosition)
      .Set("Color", ColorNameFromValue(font.color))
      .Set("FontFamily", font.fontFamily)
      .Set("FontFace", font.fontFace)
      .Set("FontSize", static_cast<uint32_t>(font.fontSize))
      .Set("FontStyle", font.fontStyle)
      .Set("FontWeight", font.fontWeight);

  const MapFieldOfView& view = item.fieldOfView;
  if (view.present) {
    XmlGetOrCreateChild(element, "ShowFOV")
        .Set("Rotation", view.rotation)
        .Set("Length", view.length)
        .Set("Width", view.width)
        .Set("Color", ColorNameFromValue(view.color));
  } else {
    element.RemoveChild(element.Child("ShowFOV"));
  }
}

/// The link to the parent's map is drawn by the group's own element, which also holds what the group is.
void WriteParentLink(const MapItem& item, XmlNode groupElement) {
  if (item.source) {
    for (const auto& [name, value] : item.source.Attributes()) {
      if (std::ranges::find(kPlacementAttributes, name) != kPlacementAttributes.end()) {
        groupElement.Set(std::string(name).c_str(), value);
      }
    }
    for (const char* child : {"ShowName", "ShowFOV"}) XmlAppendCopy(groupElement, item.source.Child(child));
  }
  if (!item.asRead) WritePlacement(item, groupElement);
}

void WriteReference(SourceReferenceWriter& sources, const MapItem& item, bool inMap) {
  const bool output = (item.flags & HXAPI_GROUP_ITEM_OUTPUT) != 0;
  const XmlNode reference = sources.Add(SourceKindFromOrdinal(item.kind), SourceId{item.target}, output, item.source);
  if (!reference || item.asRead) return;
  SetOrUnset(reference, "Index", item.index >= 0, item.index);
  if (inMap) WritePlacement(item, XmlGetOrCreateChild(reference, "MapItem"));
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
  item.source = item.linkedChild ? placement : element;
  item.asRead = true;
  if (!inMap) ReadAttribute(element, "Index", item.index);
  if (element.Flag("AutoContext") == true) item.flags |= HXAPI_GROUP_ITEM_AUTO_CONTEXT;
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
  const auto writeUnplacedBefore = [&](uint32_t sequence) {
    for (; next != unplaced.end() && next->sequence < sequence; ++next) WriteReference(sources, *next, inMap);
  };
  for (const MapItem& item : items) {
    if (item.kind == HXAPI_GROUP_ITEM_GROUP) {
      // The group's own Index is no item's: a link to the parent writes none.
      if (item.linksToParent && inMap) WriteParentLink(item, groupElement);
      continue;
    }
    writeUnplacedBefore(item.sequence);
    WriteReference(sources, item, inMap);
  }
  writeUnplacedBefore(MapItem::kNewItem);
}

void WriteChildLink(const MapItem& item, XmlNode childElement) {
  const XmlNode placement =
      item.source ? XmlAppendCopy(childElement, item.source) : XmlAppendChild(childElement, "MapItem");
  if (!item.asRead) WritePlacement(item, placement);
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

  if (out.font.size != sizeof out.font) return HXAPI_GROUP_ITEM_BAD_FONT;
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

bool DescribesItem(const HXAPI_GroupItemInfo& info, const MapItem& item, uint32_t linkedId, bool inMap) {
  HXAPI_GroupItemInfo read{
      .size = sizeof read, .font = {.size = sizeof read.font}, .fieldOfView = {.size = sizeof read.fieldOfView}};
  CopyOut(item, linkedId, inMap, read);
  const auto placement = [](const HXAPI_GroupItemInfo& record) {
    return std::tuple(record.kind, record.target, record.flags, record.x, record.y, record.balloon, record.rotation,
                      record.labelPosition, record.labelColor, record.mirror, record.index);
  };
  if (placement(info) != placement(read)) return false;
  if (!inMap) return true;
  const auto font = [](const HXAPI_MapLabelFontInfo& record) {
    return std::tuple(record.fontSize, record.color, record.fontFamily, record.fontStyle, record.fontWeight);
  };
  const auto view = [](const HXAPI_MapFieldOfViewInfo& record) {
    return std::tuple(record.rotation, record.length, record.width, record.color);
  };
  return font(info.font) == font(read.font) && TextOrEmpty(info.font.fontFace) == item.font.fontFace &&
         view(info.fieldOfView) == view(read.fieldOfView);
}

}  // namespace hx
