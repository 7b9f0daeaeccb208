#include "model/profiles/notifications.h"

#include "core/source_id.h"
#include "core/text.h"

namespace hx {
namespace {

constexpr std::pair<std::string_view, int32_t> kRecipientKinds[] = {
    {"to", HXAPI_RECIPIENT_TO}, {"cc", HXAPI_RECIPIENT_CC}, {"bcc", HXAPI_RECIPIENT_BCC}};

/// Recipients stand directly under the profile, or one level down in a list of any name.
std::vector<Notifications::Recipient> ReadNotifyRecipients(XmlElement profile) {
  std::vector<Notifications::Recipient> recipients;
  const auto take = [&](XmlElement element) {
    for (const auto& [name, kind] : kRecipientKinds) {
      if (element.Name() == name) recipients.push_back({kind, std::string(TextOrEmpty(element.Content()))});
    }
  };
  for (const XmlElement child : profile.Children()) {
    if (child.Name() == "body") continue;
    take(child);
    for (const XmlElement listed : child.Children()) take(listed);
  }
  return recipients;
}

}  // namespace

void Notifications::ParseNotify(XmlElement section) {
  if (!section) return;
  servers_.clear();
  for (const XmlElement element : section.Child("Servers").Children("smtp")) {
    servers_.push_back(RecordRead<NotifyServer>(element));
  }
  std::map<uint32_t, Profile> profiles;
  for (const XmlElement element : section.Child("Profiles").Children("smtp")) {
    if (element.Misfits("ID", kWordField)) continue;
    Profile profile{RecordRead<NotifyProfile>(element), ReadNotifyRecipients(element)};
    const auto id = static_cast<uint32_t>(profile.id);
    profiles[id] = std::move(profile);
  }
  profiles_ = SortedTable(std::move(profiles));
}

bool Notifications::GetNotifyServerInfo(HXAPI_NotifyServerInfo& info, bool withPassword) const {
  if (info.size != sizeof info || info.index >= servers_.size()) return false;
  const NotifyServer& server = servers_[info.index];
  info.description = server.description.c_str();
  info.address = server.address.c_str();
  info.port = server.port;
  info.username = server.username.c_str();
  info.password = withPassword ? server.password.text().c_str() : "";
  return true;
}

bool Notifications::GetNotifyProfileInfo(HXAPI_NotifyProfileInfo& info) const {
  const Profile* profile = info.size == sizeof info ? profiles_.Find(info.profileId) : nullptr;
  if (!profile) return false;
  info.attach = profile->attach;
  info.description = profile->description.c_str();
  info.throttleSeconds = profile->throttleSeconds;
  info.from = profile->from.c_str();
  info.subject = profile->subject.c_str();
  info.body = profile->body.c_str();
  info.recipientCount = static_cast<uint32_t>(profile->recipients.size());
  return true;
}

bool Notifications::GetNotifyProfileRecip(HXAPI_NotifyRecipient& out) const {
  const Profile* profile = out.size == sizeof out ? profiles_.Find(out.profileId) : nullptr;
  if (!profile || out.index >= profile->recipients.size()) return false;
  out.kind = profile->recipients[out.index].kind;
  out.address = profile->recipients[out.index].address.c_str();
  return true;
}

}  // namespace hx
