#include "users/push/video_push_clients.h"

#include <algorithm>

#include "core/copy_out.h"
#include "core/guid.h"
#include "users/push/guid_buffer.h"

namespace hx {

void VideoPushClients::ReadVideoPushTargets(XmlElement users) {
  if (!users) return;
  targets_.clear();
  if (!server_.supportsRemoteClient() || !rights_.Allows(HXAPI_PRIVILEGE_ALLOW_REMOTE)) return;
  for (const XmlElement user : users.Children("User")) {
    const std::string_view guid = user.Text("ClientGUID");
    if (guid.empty()) continue;
    targets_.push_back({.name = std::string(user.Text("ClientName")),
                        .guid = std::string(guid),
                        .type = user.Int("ClientType").value_or(HXAPI_VIDEO_PUSH_DEFAULT_TYPE),
                        .flags = user.UInt("ClientFlags").value_or(0),
                        .maxPanels = user.Int("ClientMaxPanels").value_or(0),
                        .isSelf = IsOwnIdentity(guid)});
  }
}

void VideoPushClients::OnClosed() {
  identities_.clear();
  targets_.clear();
}

std::string VideoPushClients::FirstIdentityGuid() const {
  const auto own =
      std::ranges::find_if(identities_, [](const VideoPushClient& identity) { return !identity.guid.empty(); });
  return own == identities_.end() ? std::string() : own->guid;
}

const VideoPushClient* VideoPushClients::FindClient(std::string_view guid, const std::vector<VideoPushClient>& list) {
  const auto found = std::ranges::find(list, guid, &VideoPushClient::guid);
  return found == list.end() ? nullptr : &*found;
}

int32_t VideoPushClients::GetVideoPushTarget(uint32_t index, HXAPI_VideoPushClientInfo* info) const {
  if (index >= targets_.size()) return HXAPI_FAILED;
  if (!info || info->size < sizeof(HXAPI_VideoPushClientInfo)) return HXAPI_VIDEO_PUSH_BAD_INFO;
  const VideoPushClient& target = targets_[index];
  const bool nameCopied = CopyTextWhole(target.name, info->name, info->nameSize);
  const bool guidCopied = CopyTextWhole(target.guid, info->guid, info->guidSize);
  info->type = target.type;
  info->flags = target.flags;
  info->maxPanels = target.maxPanels;
  const uint32_t missing = std::max(nameCopied ? 0 : info->nameSize, guidCopied ? 0 : info->guidSize);
  return static_cast<int32_t>(missing);
}

std::string VideoPushClients::NewClientGuid() const {
  std::string guid = GuidToStdString(NewGuid());
  while (FindClient(guid, targets_)) guid = GuidToStdString(NewGuid());
  return guid;
}

int32_t VideoPushClients::UpdateVideoPushClient(HXAPI_VideoPushClientInfo* info) {
  if (!info) return HXAPI_FAILED;
  if (!server_.supportsRemoteClient()) return HXAPI_VIDEO_PUSH_UNSUPPORTED;
  if (info->type == HXAPI_VIDEO_PUSH_REMOVE) {
    if (!info->guid) return HXAPI_VIDEO_PUSH_REMOVE_WITHOUT_GUID;
    const std::string_view guid = TextInBuffer(info->guid, info->guidSize);
    if (std::erase_if(identities_, [&](const VideoPushClient& own) { return own.guid == guid; }) == 0) {
      return HXAPI_VIDEO_PUSH_NOT_OWN;
    }
    return SendVideoPushClient();
  }
  if (info->flags != 0 && !info->name) return HXAPI_VIDEO_PUSH_FLAGS_WITHOUT_NAME;

  std::string guid;
  if (AsksForNewGuid(info->guid, info->guidSize)) {
    guid = NewClientGuid();
    if (!PutNewGuid(guid, info->guid, info->guidSize)) return HXAPI_VIDEO_PUSH_GUID_NO_ROOM;
  } else {
    guid = TextInBuffer(info->guid, info->guidSize);
    const VideoPushClient* target = FindClient(guid, targets_);
    if (target && !target->isSelf) return HXAPI_VIDEO_PUSH_GUID_TAKEN;
  }

  VideoPushClient identity{.name = info->name ? info->name : "",
                           .guid = guid,
                           .type = info->type,
                           .flags = info->flags,
                           .maxPanels = info->maxPanels,
                           .isSelf = true};
  const auto own = std::ranges::find(identities_, guid, &VideoPushClient::guid);
  if (own != identities_.end()) {
    *own = std::move(identity);
  } else {
    identities_.push_back(std::move(identity));
  }
  return SendVideoPushClient();
}

int32_t VideoPushClients::SendVideoPushClient() {
  Request request = requests_.BuildRequestEnvelope();
  if (identities_.empty()) XmlAppendChild(request.body, "Setup");
  for (const VideoPushClient& own : identities_) {
    XmlAppendChild(request.body, "Setup")
        .Set("GUID", own.guid)
        .Set("Name", own.name)
        .Set("Type", own.type)
        .Set("MaxPanels", own.maxPanels)
        .Set("Flags", own.flags);
  }
  return requests_.SendRequest(packet::kVideoPushClients, request, "rcc-clients") ? HXAPI_OK : HXAPI_FAILED;
}

}  // namespace hx
