#pragma once

#include <hxapi/groups.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "connection/request_sender.h"
#include "core/rights.h"
#include "core/xml_document.h"
#include "model/sources/sources.h"
#include "users/groups/camera_group.h"

namespace hx {

/// The server's camera group tree with its maps: mirrored from the configuration, changed by request. Every change is
/// made on a copy of the tree and sent as the branch of the top-level group that it touches.
class CameraGroups {
 public:
  /// All must outlive this object, which answers for groups in `sources`.
  CameraGroups(Sources& sources, const hxPlugin& modules, const Rights& rights, RequestSender& requests);
  CameraGroups(const CameraGroups&) = delete;
  CameraGroups& operator=(const CameraGroups&) = delete;

  /// Rebuilds the tree from a configuration's section, so that groups whose paths stay keep their ids. Without the
  /// user's right to see groups or maps the tree is empty.
  void ParseGroups(XmlElement section);
  /// A new connection's first configuration is about to be applied: nothing of another server's remains.
  void OnNewServer();

  /// The group with the id, or null. Valid until the next configuration.
  const CameraGroup* GetGroupEntry(uint32_t id) const;

  // Each gives its export's result.
  int32_t NumGroups() const { return static_cast<int32_t>(topLevelIds_.size()); }
  uint32_t GetGroupId(uint32_t index) const { return index < topLevelIds_.size() ? topLevelIds_[index] : 0; }
  uint32_t FindGroup(const char* path) const;
  int32_t GetGroupInfo(uint32_t id, HXAPI_GroupInfo& info) const;
  int32_t GetGroupItem(uint32_t id, uint32_t index, HXAPI_GroupItemInfo& item) const;
  int32_t CreateGroup(const HXAPI_GroupInfo* info, const HXAPI_GroupItemInfo* items, uint32_t count);
  /// Checks everything, and builds each request, before it sends anything.
  int32_t UpdateGroup(uint32_t id, const HXAPI_GroupInfo* info, const HXAPI_GroupItemInfo* items, uint32_t count);
  int32_t DeleteGroup(uint32_t id);

 private:
  /// The request that carries the branch of the top-level group that holds `group`. None for the root.
  std::optional<Request> BuildGroupRequest(const CameraGroup& group) const;
  /// The request that carries the branch that holds the groups `removed`, all of one branch, without them.
  std::optional<Request> BuildRemovalRequest(std::span<const uint32_t> removed) const;
  bool Send(const Request& request) { return requests_.SendRequest(packet::kConfigChange, request, "group"); }
  int32_t SendGroups(const CameraGroup& group);

  const hxPlugin& modules_;
  const Rights& rights_;
  RequestSender& requests_;

  /// A copy of the section that the tree was read from, whose elements its items name, so that requests can send them
  /// back as they came.
  std::shared_ptr<const XmlDocument> section_;
  CameraGroup root_;
  GroupIdMap ids_;
  /// The root's children in name order, for the index getter.
  std::vector<uint32_t> topLevelIds_;
};

}  // namespace hx
