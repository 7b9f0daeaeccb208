#include "model/ownership/ownership.h"

#include <algorithm>

#include "core/rights.h"

namespace hx {
namespace {

/// An area's element stands for the whole area when it names nothing in particular.
bool IsEmpty(XmlElement element) { return !element.Child() && !element.Content(); }

void AppendTexts(XmlElement parent, const char* child, const char* attribute, std::vector<std::string>& texts) {
  for (const XmlElement element : parent.Children(child)) {
    if (const char* text = element.Find(attribute)) texts.emplace_back(text);
  }
}

}  // namespace

bool Ownership::Covers(uint32_t anyOfAreas, OwnedKind kind, std::string_view name, int32_t alertId) const {
  if ((areas & anyOfAreas) != 0) return true;
  if (kind == OwnedKind::kNone) return false;
  if (name.empty()) return kind == OwnedKind::kAlert && std::ranges::find(alertIds, alertId) != alertIds.end();
  return std::ranges::any_of(kind == OwnedKind::kUser ? userNames : userGroupIds,
                             [&](const std::string& owned) { return UserNameEquals(owned, name); });
}

std::optional<Ownership> ReadOwnership(XmlElement element) {
  Ownership ownership;
  ownership.clientId = element.Text("ClientID");
  for (const XmlElement users : element.Children("Users")) {
    if (IsEmpty(users)) ownership.areas |= HXAPI_OWNS_USERS;
    AppendTexts(users, "User", "Username", ownership.userNames);
    AppendTexts(users, "UserGroup", "ID", ownership.userGroupIds);
  }
  if (IntAttributeOrZero(element.Child("Update"), "ID") != 0) ownership.areas |= HXAPI_OWNS_UPDATE;
  for (const XmlElement alerts : element.Children("Alerts")) {
    if (IntAttributeOrZero(alerts, "ID") == 0) continue;
    if (IsEmpty(alerts)) ownership.areas |= HXAPI_OWNS_ALERTS;
    for (const XmlElement alert : alerts.Children("Alert")) {
      if (const auto id = alert.Int("ID")) ownership.alertIds.push_back(*id);
    }
  }
  if (ownership.clientId.empty() || !ownership.OwnsAnything()) return std::nullopt;
  return ownership;
}

bool WriteOwnership(const Ownership& ownership, bool release, const hxPlugin& modules, XmlNode parent) {
  const XmlNode element = XmlAppendChild(parent, "Ownership").Set("ClientID", ownership.clientId);
  if (release) element.Set("Delete", true);

  bool modulesKnown = true;
  const auto appendSection = [&](const char* name, std::string_view module) {
    modulesKnown = modulesKnown && modules.HasPlugin(module);
    return XmlAppendChild(element, name).Set("ID", static_cast<int32_t>(modules.GetPluginId(module)));
  };
  if (ownership.areas & HXAPI_OWNS_USERS) XmlAppendChild(element, "Users");
  if (ownership.areas & HXAPI_OWNS_UPDATE) appendSection("Update", kUpdateModule);
  if (ownership.areas & HXAPI_OWNS_ALERTS) appendSection("Alerts", kGroupsModule);
  for (const std::string& name : ownership.userNames) {
    XmlAppendChild(XmlAppendChild(element, "Users"), "User").Set("Username", name);
  }
  for (const std::string& id : ownership.userGroupIds) {
    XmlAppendChild(XmlAppendChild(element, "Users"), "UserGroup").Set("ID", id);
  }
  if (!ownership.alertIds.empty()) {
    const XmlNode alerts = appendSection("Alerts", kGroupsModule);
    for (const int32_t id : ownership.alertIds) XmlAppendChild(alerts, "Alert").Set("ID", id);
  }
  return modulesKnown;
}

}  // namespace hx
