// The users and groups that the tests of accounts share, and room to read them into.
#pragma once

#include <hxapi/users.h>

#include <array>
#include <string>

#include "core/guid.h"
#include "support/devices.h"
#include "support/exact_buffer.h"

namespace hx::test {

constexpr const char* kGuardsId = "aaaaaaaa-0000-0000-0000-000000000001";
constexpr const char* kViewersId = "bbbbbbbb-0000-0000-0000-000000000002";

// Nothing here tells the caller whether the text parsed, so pass well-formed constants such as
// kGuardsId.
inline Guid GuidOf(const char* text) {
  Guid guid;
  StringToGuid(text, guid);
  return guid;
}

/// `kUser` is a full admin. Of the groups, only Guards and Viewers are read: the guards' id in capitals replaces the
/// first, and a group without privileges ends the list.
inline std::string UsersSection(const std::string& self = "<User Username='operator' Password='pw' Role='5'/>") {
  // The user `guard` names its group in capitals while the Viewers' id is written small, so the
  // two meet only if ids are compared as GUIDs and not as text. Guards names three video inputs,
  // one serial device, one soft trigger and no audio input, which fits the four places that
  // GroupRoom has for each list.
  return self + R"(
    <User Username="guard" Password="secret" Role="3"><UserGroup ID="BBBBBBBB-0000-0000-0000-000000000002"/></User>
    <User Username="kiosk" Level="3">
      <Devices ID="{CameraPI}"><Device Number="1"><Video><Input Number="3"/></Video><Audio><Input Number="0"/></Audio>
      </Device></Devices></User>
    <User Password="nameless" Role="5"/><User Username="roleless"/>
    <LDAP ID="S-1-5-21" Role="10"/><LDAP ID="S-1-5-22"/>
    <User Username="late" Role="12"><UserGroup ID="bbbbbbbb-0000-0000-0000-000000000002"/></User>
    <UserGroup ID="aaaaaaaa-0000-0000-0000-000000000001" Name="Old guards"><Privileges/></UserGroup>
    <UserGroup ID="not a GUID" Name="Odd"><Privileges AllowLive="1"/></UserGroup>
    <UserGroup ID="AAAAAAAA-0000-0000-0000-000000000001" Name="Guards" PTZPriority="3" RCCPriority="12"
               TWAPriority="x" AllAudio="1" AllVideo="0">
      <Privileges AllowLive="1" PTZ="1" Replay="0" AllowViewAdmin="1"/>
      <Devices ID="{CameraPI}"><Device Number="1"><Video><Input Number="0"/><Input Number="1"/><Input Number="2"/>
      </Video></Device></Devices>
      <Serial ID="{SerialPI}"><Input><Device ID="4"/></Input></Serial>
      <SoftTriggers ID="{SoftTriggerPI}"><Input Number="7"/></SoftTriggers>
    </UserGroup>
    <UserGroup ID="bbbbbbbb-0000-0000-0000-000000000002" Name="Viewers" AllSystem="1">
      <Privileges AllowLive="1" LiveViews="1" AllowCaseAdmin="1"/></UserGroup>
    <UserGroup ID="cccccccc-0000-0000-0000-000000000003" Name="Incomplete"/>
    <UserGroup ID="dddddddd-0000-0000-0000-000000000004" Name="Unread"><Privileges/></UserGroup>)";
}

// The argument replaces everything between the tags, the default users and groups included.
inline std::string Users(const std::string& users = UsersSection()) { return "<Users>" + users + "</Users>"; }

/// An HXAPI_UserGroupInfo with room for everything.
struct GroupRoom {
  // Leaves info pointing into this object's own buffers, so it can be used only while the
  // GroupRoom lives.
  GroupRoom() {
    info.description.name = name;
    info.description.nameSize = name.size;
    info.priorities = priorities.data();
    info.priorityCount = priorities.size();
    info.videoInputs = ids[0].data();
    info.audioInputs = ids[1].data();
    info.serialPorts = ids[2].data();
    info.softTriggers = ids[3].data();
    // Each row of ids has four places. A further list needs a row of its own, or two lists would
    // overwrite each other.
    info.videoInputCount = info.audioInputCount = info.serialPortCount = info.softTriggerCount = 4;
  }

  // A copied info would still point into the original's name, priorities and ids.
  GroupRoom(const GroupRoom&) = delete;
  GroupRoom& operator=(const GroupRoom&) = delete;

  ExactBuffer name{16};
  std::array<HXAPI_Priority, 4> priorities{};
  std::array<std::array<uint32_t, 4>, 4> ids{};
  // The structure and the description inside it each carry their own size. The pointers and counts
  // follow in the constructor's body, when the buffers above exist.
  HXAPI_UserGroupInfo info{.size = sizeof info, .description = {.size = sizeof(HXAPI_RoleDescription)}};
};

}  // namespace hx::test
