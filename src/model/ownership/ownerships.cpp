#include "model/ownership/ownerships.h"

#include <algorithm>

#include "core/copy_out.h"

namespace hx {
namespace {

constexpr uint32_t kAllAreas = HXAPI_OWNS_USERS | HXAPI_OWNS_UPDATE | HXAPI_OWNS_ALERTS;

bool TakeTexts(const char* const* texts, uint32_t count, std::vector<std::string>& out) {
  if (count == 0) return true;
  if (!texts || std::find(texts, texts + count, nullptr) != texts + count) return false;
  out.assign(texts, texts + count);
  return true;
}

/// Nothing when a list or one of its texts is missing.
std::optional<Ownership> OwnershipFromApi(const HXAPI_OwnershipInfo& info) {
  Ownership ownership;
  ownership.areas = info.areas & kAllAreas;
  if (!TakeTexts(info.userNames, info.userCount, ownership.userNames) ||
      !TakeTexts(info.userGroupIds, info.userGroupCount, ownership.userGroupIds) ||
      (!info.alertIds && info.alertCount > 0)) {
    return std::nullopt;
  }
  ownership.alertIds.assign(info.alertIds, info.alertIds + info.alertCount);
  return ownership;
}

int32_t CopyItemText(const std::vector<std::string>& texts, uint32_t item, HXAPI_OwnershipItem& out) {
  if (item >= texts.size()) return HXAPI_OWNER_ITEM_BAD_ITEM;
  return TextFields().Copy(texts[item], out.text, out.textSize).result();
}

}  // namespace

void Ownerships::ParseOwnerships(XmlElement section) {
  if (!section) return;
  reported_ = true;
  owners_.clear();
  for (const XmlElement element : section.Children("Ownership")) {
    if (auto ownership = ReadOwnership(element)) owners_.push_back(std::move(*ownership));
  }
}

std::string_view Ownerships::FindOwnership(uint32_t areas, OwnedKind kind, std::string_view name,
                                           int32_t alertId) const {
  for (const Ownership& owner : owners_) {
    if (owner.Covers(areas, kind, name, alertId)) return owner.clientId;
  }
  return {};
}

bool Ownerships::IsOwnedByOther(uint32_t areas, OwnedKind kind, std::string_view name, int32_t alertId) const {
  const std::string_view owner = FindOwnership(areas, kind, name, alertId);
  return !owner.empty() && owner != clientId_;
}

void Ownerships::ForceReleaseOwnership(uint32_t areas, OwnedKind kind, std::string_view name) {
  Ownership release;
  release.clientId = FindOwnership(areas, kind, name);
  if (release.clientId.empty()) return;
  release.areas = areas & kAllAreas;
  if (!name.empty() && kind == OwnedKind::kUser) release.userNames.emplace_back(name);
  if (!name.empty() && kind == OwnedKind::kUserGroup) release.userGroupIds.emplace_back(name);
  Send(release, true);
}

int32_t Ownerships::GetOwnershipInfo(uint32_t index, HXAPI_OwnershipInfo* info) const {
  if (!reported_) return HXAPI_FAILED;
  if (!info) return HXAPI_OWNER_NULL;
  if (info->size != sizeof *info) return HXAPI_OWNER_INFO_BAD_SIZE;
  if (index >= owners_.size()) return HXAPI_OWNER_INFO_BAD_INDEX;
  const Ownership& owner = owners_[index];
  info->areas = owner.areas;
  info->userCount = static_cast<uint32_t>(owner.userNames.size());
  info->userGroupCount = static_cast<uint32_t>(owner.userGroupIds.size());
  info->alertCount = static_cast<uint32_t>(owner.alertIds.size());
  return TextFields().Copy(owner.clientId, info->owner, info->ownerSize).result();
}

int32_t Ownerships::GetOwnershipItem(uint32_t index, HXAPI_OwnershipItem* out, uint32_t item) const {
  if (!reported_) return HXAPI_FAILED;
  if (!out) return HXAPI_OWNER_NULL;
  if (index >= owners_.size()) return HXAPI_OWNER_ITEM_BAD_INDEX;
  if (out->size != sizeof *out) return HXAPI_OWNER_ITEM_BAD_SIZE;
  const Ownership& owner = owners_[index];
  switch (out->kind) {
    case HXAPI_OWNED_USER: return CopyItemText(owner.userNames, item, *out);
    case HXAPI_OWNED_USER_GROUP: return CopyItemText(owner.userGroupIds, item, *out);
    case HXAPI_OWNED_ALERT:
      if (item >= owner.alertIds.size()) return HXAPI_OWNER_ITEM_BAD_ITEM;
      out->alertId = owner.alertIds[item];
      return HXAPI_OK;
    default: return HXAPI_OWNER_ITEM_BAD_KIND;
  }
}

int32_t Ownerships::SetOwnershipName(std::string_view name) {
  if (!reported_) return HXAPI_OWNERSHIP_UNAVAILABLE;
  if (!rights_.fullAdmin()) return HXAPI_OWNERSHIP_NOT_FULL_ADMIN;
  clientId_ = name;
  return name.empty() ? HXAPI_FAILED : HXAPI_OK;
}

int32_t Ownerships::UpdateOwnership(const HXAPI_OwnershipInfo* info, bool release) {
  if (!reported_) return HXAPI_OWNERSHIP_UNAVAILABLE;
  if (!rights_.fullAdmin()) return HXAPI_OWNERSHIP_NOT_FULL_ADMIN;
  if (clientId_.empty()) return HXAPI_OWNERSHIP_NO_NAME;
  if (!info) return HXAPI_OWNERSHIP_UNAVAILABLE;
  auto ownership = OwnershipFromApi(*info);
  if (!ownership) return HXAPI_FAILED;
  ownership->clientId = clientId_;
  return Send(*ownership, release);
}

int32_t Ownerships::Send(const Ownership& ownership, bool release) {
  if (!ownership.OwnsAnything()) return HXAPI_OWNERSHIP_EMPTY;
  Request request = requests_.BuildRequestEnvelope("Ownerships", kStreamModule);
  request.document.root().Set("ClientID", ownership.clientId);
  if (!WriteOwnership(ownership, release, modules_, request.body)) return HXAPI_OWNERSHIP_NO_MODULE;
  return requests_.SendRequest(packet::kConfigChange, request, "ownership") ? HXAPI_OK : HXAPI_FAILED;
}

}  // namespace hx
