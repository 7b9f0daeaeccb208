#pragma once

#include <hxapi/users.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/guid.h"
#include "core/secret.h"
#include "core/xml.h"
#include "model/sources/source_ids.h"

namespace hx {

/// A kind of resource that a user group is granted whole by one flag, or else one by one in a list.
struct ResourceList {
  uint32_t flag;  ///< HXAPI_RESOURCES_*
  const char* attribute;
  SourceKind kind;
  uint32_t* HXAPI_UserGroupInfo::*items;
  uint32_t HXAPI_UserGroupInfo::*count;
};

/// In the order of HXAPI_UserGroupInfo, which is also the order of the flags.
inline constexpr std::array<ResourceList, 4> kResourceLists{{
    {HXAPI_RESOURCES_VIDEO_INPUTS, "AllVideo", SourceKind::kVideo, &HXAPI_UserGroupInfo::videoInputs,
     &HXAPI_UserGroupInfo::videoInputCount},
    {HXAPI_RESOURCES_AUDIO_INPUTS, "AllAudio", SourceKind::kAudio, &HXAPI_UserGroupInfo::audioInputs,
     &HXAPI_UserGroupInfo::audioInputCount},
    {HXAPI_RESOURCES_SERIAL_PORTS, "AllSerial", SourceKind::kSerialPort, &HXAPI_UserGroupInfo::serialPorts,
     &HXAPI_UserGroupInfo::serialPortCount},
    {HXAPI_RESOURCES_SOFT_TRIGGERS, "AllSoftTrigger", SourceKind::kSoftTrigger, &HXAPI_UserGroupInfo::softTriggers,
     &HXAPI_UserGroupInfo::softTriggerCount},
}};

struct PriorityAttribute {
  uint32_t kind;  ///< HXAPI_PRIORITY_*
  const char* attribute;
};

inline constexpr std::array<PriorityAttribute, 3> kPriorityAttributes{{
    {HXAPI_PRIORITY_PTZ, "PTZPriority"},
    {HXAPI_PRIORITY_TWO_WAY_AUDIO, "TWAPriority"},
    {HXAPI_PRIORITY_REMOTE_CONTROL, "RCCPriority"},
}};

/// A user group, or the rights of a user who is limited to inputs of its own.
struct UserGroupRecord {
  std::string name;
  Guid guid;
  uint32_t privileges = 0;     ///< HXAPI_PRIVILEGE_*
  uint32_t resourceFlags = 0;  ///< HXAPI_RESOURCES_*
  uint32_t adminBits = 0;      ///< HXAPI_ADMIN_*
  /// The server grants every resource in one attribute, `AllSystem`, rather than kind by kind.
  bool allSystem = false;
  /// In the order read; a kind may come more than once.
  std::vector<HXAPI_Priority> priorities;
  /// Source ids, by the rows of kResourceLists.
  std::array<std::vector<uint32_t>, kResourceLists.size()> resources;
};

/// A local or a directory user.
struct UserRecord {
  /// A directory user's is its directory id.
  std::string name;
  SecretText password;
  int32_t role = 0;  ///< HXAPI_ROLE_*
  bool directory = false;
  /// The group that the user's role names, shared with the table of groups; null for none.
  std::shared_ptr<const UserGroupRecord> groupRecord;
  /// The element that the server sent of a local user, which a new password goes over; it lives in the copy of the
  /// section that the table of users keeps.
  XmlElement sent = {};

  /// The user's group, else an empty one.
  const UserGroupRecord& group() const {
    static const UserGroupRecord kNone;
    return groupRecord ? *groupRecord : kNone;
  }
  bool belongsToGroup() const { return group().guid != Guid{}; }
};

}  // namespace hx
