#include "control/associations/associations.h"

#include "core/copy_out.h"
#include "core/guid.h"
#include "core/text.h"
#include "model/devices/cameras.h"
#include "model/sources/source_lists.h"

namespace hx {
namespace {

/// Visits the display values of a record or of a host's structure, in the order in which requests carry them.
template <typename Values, typename Visit>
void ForEachDisplayValue(Values& values, Visit visit) {
  visit("Position", values.position);
  visit("Opacity", values.opacity);
  visit("Color", values.color);
  visit("DisplayType", values.displayType);
  visit("LabelControls", values.labelControls);
  visit("FontFace", values.fontFace);
  visit("FontColor", values.fontColor);
  visit("FontFamily", values.fontFamily);
  visit("FontSize", values.fontSize);
  visit("FontStyle", values.fontStyle);
  visit("FontWeight", values.fontWeight);
}

int32_t CopyItems(const std::vector<AssociationItem>& items, HXAPI_AssociationInfo& info) {
  const bool fits = items.empty() || (info.items && items.size() <= info.itemCount);
  info.itemCount = static_cast<uint32_t>(items.size());
  if (!fits) return HXAPI_ASSOCIATION_ITEMS;
  for (size_t i = 0; i < items.size(); ++i) {
    HXAPI_AssociationItem& out = info.items[i];
    if (out.size < HX_END_OF(HXAPI_AssociationItem, extra)) return HXAPI_ASSOCIATION_SHORT_ITEM;
    out.position = items[i].position;
    out.kind = items[i].kind;
    out.id = items[i].id.value;
    out.extra = items[i].extra;
    if (out.size >= HX_END_OF(HXAPI_AssociationItem, statusOnly)) out.statusOnly = items[i].statusOnly;
  }
  return HXAPI_OK;
}

int32_t CopyOut(SourceId camera, const Association& association, HXAPI_AssociationInfo& info) {
  TextFields texts;
  texts.Copy(association.id, info.id, info.idSize).Copy(association.fontFace, info.fontFace, info.fontFaceSize);
  info.camera = camera.value;
  info.position = association.position;
  info.opacity = association.opacity;
  info.color = association.color;
  info.displayType = association.displayType;
  info.labelControls = association.labelControls;
  info.fontSize = association.fontSize;
  info.fontColor = association.fontColor;
  info.fontFamily = association.fontFamily;
  info.fontStyle = association.fontStyle;
  info.fontWeight = association.fontWeight;
  const int32_t items = CopyItems(association.items, info);
  return items < 0 ? items : items | texts.result();
}

}  // namespace

void Associations::ParseAssociations(XmlElement section) {
  if (!section) return;
  received_ = true;
  byCamera_ = {};
  if (section.Flag("IsSupported") == false) return;

  std::map<SourceId, Association> associations;
  for (const XmlElement element : section.Children("Association")) {
    const std::vector<SourceId> cameras = ReadSourceIdList(element, SourceKind::kVideo, modules_);
    if (cameras.empty()) continue;
    // A second element for one camera adds to the first.
    Association& association = associations[cameras.front()];
    association.id = element.Text("ID");
    association.fontFace.clear();
    ForEachDisplayValue(association, [&](const char* name, auto& value) { ReadAttribute(element, name, value); });
    for (const XmlElement child : element.Children("Item")) {
      if (auto item = ReadAssociationItem(child, cameras.front(), modules_))
        association.items.push_back(*std::move(item));
    }
  }
  byCamera_ = SortedTable(std::move(associations));
}

int32_t Associations::GetAssociation(uint32_t index, HXAPI_AssociationInfo& info) const {
  const auto camera = byCamera_.KeyAt(index);
  return camera ? GetAssociationForCamera(*camera, info) : HXAPI_FAILED;
}

int32_t Associations::GetAssociationForCamera(SourceId camera, HXAPI_AssociationInfo& info) const {
  if (info.size != sizeof info) return HXAPI_ASSOCIATION_WRONG_SIZE;
  if (const Association* association = byCamera_.Find(camera)) return CopyOut(camera, *association, info);
  info.idSize = 0;
  return HXAPI_OK;
}

int32_t Associations::CheckCamera(SourceId camera, std::string_view id) const {
  if (!cameras_.Find(camera)) return HXAPI_ASSOCIATION_UNKNOWN_CAMERA;
  const Association* existing = byCamera_.Find(camera);
  if (existing && (id.empty() || id != existing->id)) return HXAPI_ASSOCIATION_TAKEN;
  if (camera.context() != 0) return HXAPI_ASSOCIATION_NOT_PRIMARY;
  return HXAPI_OK;
}

int32_t Associations::UpdateAssociation(HXAPI_AssociationInfo* info) {
  if (!rights_.MayConfigure()) return HXAPI_ASSOCIATION_NO_RIGHTS;
  if (!info || info->size < sizeof *info || (info->itemCount > 0 && !info->items)) return HXAPI_ASSOCIATION_BAD_INFO;

  const SourceId camera{info->camera};
  const bool isDeletion = camera.value == 0 && info->itemCount == 0;
  if (const int32_t refusal = isDeletion ? 0 : CheckCamera(camera, TextOrEmpty(info->id))) return refusal;
  if (TextOrEmpty(info->id).empty()) {
    if (isDeletion || !info->id || !NewGuidString({info->id, info->idSize})) return HXAPI_ASSOCIATION_NO_ID;
    info->idSize = HXAPI_GUID_TEXT_SIZE;
  }

  const Association* held = isDeletion ? nullptr : byCamera_.Find(camera);
  const Request request = requests_.BuildRequestEnvelope("Associations", kGroupsModule);
  const XmlNode element = XmlAppendChild(request.body, "Association").Set("ID", info->id);
  if (isDeletion) {
    element.Set("Delete", 1);
  } else {
    ForEachDisplayValue(*info, [&](const char* name, auto value) { element.Set(name, value); });
    // A face that the host read without a buffer for it stays the server's.
    if (!info->fontFace && held) element.Set("FontFace", held->fontFace);
    AddSourceElement(camera, element, modules_);
  }
  const std::span<const AssociationItem> heldItems = held ? std::span(held->items) : std::span<const AssociationItem>();
  for (uint32_t i = 0; i < info->itemCount; ++i) {
    if (!WriteAssociationItem(info->items[i], i, heldItems, element, modules_)) return HXAPI_ASSOCIATION_UNKNOWN_KIND;
  }
  return requests_.SendRequest(packet::kConfigChange, request, "association") ? HXAPI_OK : HXAPI_FAILED;
}

}  // namespace hx
