#include "users/groups/camera_groups.h"

#include <map>
#include <set>

#include "core/text.h"

namespace hx {
namespace {

constexpr uint32_t kSeesGroupsOrMaps = HXAPI_PRIVILEGE_LIVE_GROUPS | HXAPI_PRIVILEGE_LIVE_MAPS |
                                       HXAPI_PRIVILEGE_SEARCH_GROUPS | HXAPI_PRIVILEGE_SEARCH_MAPS;

/// Where a map created under another group links to its parent's map.
constexpr int32_t kParentLinkX = 400;

/// The group at the top of the branch that holds `group`; a top-level group is its own.
const CameraGroup* TopLevelOf(const CameraGroup& group) {
  const CameraGroup* top = &group;
  while (top->parent() && top->parent()->isGroup()) top = top->parent();
  return top;
}

}  // namespace

void CameraGroups::OnNewServer() {
  root_ = CameraGroup();
  ids_.clear();
  topLevelIds_.clear();
  section_.reset();
}

void CameraGroups::ParseGroups(XmlElement section) {
  if (!section.Has("ID") || !modules_.HasPlugin(kGroupsModule)) return;
  // The previous tree names elements of the previous copy.
  const std::shared_ptr<const XmlDocument> previousSection = std::move(section_);
  const CameraGroup previous = std::move(root_);
  root_ = CameraGroup();
  ids_.clear();
  topLevelIds_.clear();
  if (!rights_.Allows(kSeesGroupsOrMaps)) return;

  section_ = std::make_shared<const XmlDocument>(XmlDocument::Copy(section));
  root_.privileges = rights_.privileges();
  root_.ReadXml({}, section_->root(), nullptr);
  root_.ResolveIds(ids_, previous);
  GroupIdSource source(modules_.GetSourceModuleId(kGroupsModule));
  root_.IndexById(ids_, source);
  for (const auto& [name, group] : root_.children()) topLevelIds_.push_back(group.id);
}

CameraGroups::CameraGroups(Sources& sources, const hxPlugin& modules, const Rights& rights, RequestSender& requests)
    : modules_(modules), rights_(rights), requests_(requests) {
  sources.Register(SourceKind::kGroup, [this](SourceId id) { return GetGroupEntry(id.value) != nullptr; });
}

const CameraGroup* CameraGroups::GetGroupEntry(uint32_t id) const {
  const auto found = ids_.find(id);
  return found == ids_.end() ? nullptr : found->second;
}

uint32_t CameraGroups::FindGroup(const char* path) const {
  const CameraGroup* group = root_.FindByPath(TextOrEmpty(path));
  return group ? group->id : 0;
}

int32_t CameraGroups::GetGroupInfo(uint32_t id, HXAPI_GroupInfo& info) const {
  const CameraGroup* group = GetGroupEntry(id);
  return group ? group->GetInfo(info) : HXAPI_GROUP_UNKNOWN;
}

int32_t CameraGroups::GetGroupItem(uint32_t id, uint32_t index, HXAPI_GroupItemInfo& item) const {
  const CameraGroup* group = GetGroupEntry(id);
  return group ? group->GetItem(index, item) : HXAPI_GROUP_UNKNOWN;
}

int32_t CameraGroups::CreateGroup(const HXAPI_GroupInfo* info, const HXAPI_GroupItemInfo* items, uint32_t count) {
  if (!info || !items) return HXAPI_GROUP_BAD_ARGUMENT;
  if (info->parentId != 0 && !GetGroupEntry(info->parentId)) return HXAPI_GROUP_NOT_FOUND;

  CameraGroup copy = root_;
  int32_t error = HXAPI_FAILED;
  CameraGroup* group = copy.CreateChild(*info, error);
  if (!group) return error != HXAPI_OK ? error : HXAPI_FAILED;
  for (uint32_t i = 0; i < count; ++i) group->AddMapItem(items[i]);
  // A top-level map has no parent map to link to.
  if ((info->flags & HXAPI_GROUP_HAS_MAP) != 0 && group->parent()->isGroup()) {
    group->AddMapItem({.size = sizeof(HXAPI_GroupItemInfo),
                       .kind = HXAPI_GROUP_ITEM_GROUP,
                       .target = group->parent()->id,
                       .x = kParentLinkX,
                       .index = -1});
  }
  return SendGroups(*group);
}

int32_t CameraGroups::UpdateGroup(uint32_t id, const HXAPI_GroupInfo* info, const HXAPI_GroupItemInfo* items,
                                  uint32_t count) {
  if (!info || !items || (info->childCount > 0 && !info->childIds)) return HXAPI_GROUP_BAD_ARGUMENT;
  if (!GetGroupEntry(id)) return HXAPI_GROUP_NOT_FOUND;
  if (info->parentId != 0 && !GetGroupEntry(info->parentId)) return HXAPI_GROUP_BAD_PARENT;
  if (count == 0 && info->childCount == 0) return HXAPI_GROUP_WOULD_BE_EMPTY;

  CameraGroup copy = root_;
  CameraGroup* group = copy.FindById(id);
  if (!group) return HXAPI_FAILED;

  // Every check comes before the first change, and the requests are built before the first is sent.
  CameraGroup* oldParent = group->parent();
  CameraGroup* newParent = info->parentId == 0 ? &copy : copy.FindById(info->parentId);
  if (!newParent) return HXAPI_FAILED;
  if (newParent->IsWithin(*group)) return HXAPI_GROUP_BAD_PARENT;
  const std::string newName = info->name ? info->name : group->name;
  const bool renamed = newName != group->name;
  const bool moved = newParent != oldParent;
  const CameraGroup* newTop = newParent == &copy ? group : TopLevelOf(*newParent);
  const bool hadMap = group->hasMap;
  if (renamed || moved) {
    if (const int32_t refusal = newParent->CheckNewChild(newName)) return refusal;
  }
  // The first of each name; a second of one name stays where it is.
  std::vector<CameraGroup*> listed;
  std::set<std::string_view> listedNames;
  for (uint32_t i = 0; i < info->childCount; ++i) {
    CameraGroup* child = copy.FindById(info->childIds[i]);
    if (!child || child == group || newParent->IsWithin(*child)) return HXAPI_GROUP_BAD_CHILD;
    if (listedNames.insert(child->name).second) listed.push_back(child);
  }

  // The server knows a group by its name and its branch. A group that leaves a branch, this one or a child that it
  // takes from elsewhere, is removed from there by a request for that branch; a new name within one branch takes the
  // removal of the old name first.
  std::map<const CameraGroup*, std::vector<uint32_t>> leaving;
  if (TopLevelOf(*group) != newTop) leaving[TopLevelOf(*group)].push_back(id);
  for (const CameraGroup* child : listed) {
    if (child->parent() != group && TopLevelOf(*child) != newTop) leaving[TopLevelOf(*child)].push_back(child->id);
  }
  std::optional<Request> rename;
  if (renamed && TopLevelOf(*group) == newTop) {
    rename = BuildRemovalRequest(std::span(&id, 1));
    if (!rename) return HXAPI_FAILED;
  }
  // The group's own branch first, then the others in the order in which their children were listed.
  std::vector<const CameraGroup*> branches{TopLevelOf(*group)};
  for (const CameraGroup* child : listed) branches.push_back(TopLevelOf(*child));
  std::vector<Request> removals;
  for (const CameraGroup* branch : branches) {
    const auto found = leaving.find(branch);
    if (found == leaving.end()) continue;
    std::optional<Request> removal = BuildRemovalRequest(found->second);
    if (!removal) return HXAPI_FAILED;
    removals.push_back(*std::move(removal));
    leaving.erase(found);
  }

  group->AssignFromInfo(*info);
  if (renamed && !moved) oldParent->RenameChildLinks(group->name, newName);
  if (renamed || moved) {
    CameraGroup::Node node = oldParent->ExtractChild(group->name);
    node.mapped().name = newName;
    newParent->AddChild(std::move(node));
  }
  // Each child is taken from where it was, after the move, so that none of them still holds the group, and before the
  // old children go. A node keeps its place in memory, so a listed child below another listed one is still found.
  std::vector<CameraGroup::Node> children;
  children.reserve(listed.size());
  for (CameraGroup* child : listed) children.push_back(child->parent()->ExtractChild(child->name));
  group->ClearChildren();
  for (CameraGroup::Node& child : children) group->AddChild(std::move(child));
  group->ReplaceMapItems(std::span(items, count), hadMap);

  const std::optional<Request> request = BuildGroupRequest(*group);
  if (!request) return HXAPI_FAILED;
  // The new branch goes before the old ones, so that a request that fails leaves a group in both rather than in
  // neither.
  std::vector<const Request*> order;
  if (rename) order.push_back(&*rename);
  order.push_back(&*request);
  for (const Request& removal : removals) order.push_back(&removal);
  for (size_t i = 0; i < order.size(); ++i) {
    if (!Send(*order[i])) return i == 0 ? int32_t{HXAPI_FAILED} : int32_t{HXAPI_GROUP_PARTLY_QUEUED};
  }
  return HXAPI_OK;
}

std::optional<Request> CameraGroups::BuildRemovalRequest(std::span<const uint32_t> removed) const {
  CameraGroup other = root_;
  CameraGroup* first = nullptr;
  for (const uint32_t removedId : removed) {
    CameraGroup* gone = other.FindById(removedId);
    if (!gone) return std::nullopt;
    gone->deleted = true;
    if (!first) first = gone;
  }
  return first ? BuildGroupRequest(*first) : std::nullopt;
}

int32_t CameraGroups::DeleteGroup(uint32_t id) {
  CameraGroup copy = root_;
  CameraGroup* group = copy.FindById(id);
  if (!group) return HXAPI_GROUP_UNKNOWN;
  group->deleted = true;
  return SendGroups(*group);
}

std::optional<Request> CameraGroups::BuildGroupRequest(const CameraGroup& group) const {
  Request request = requests_.BuildRequestEnvelope("Groups", kGroupsModule);
  if (!TopLevelOf(group)->WriteXml(request.body)) return std::nullopt;
  return request;
}

int32_t CameraGroups::SendGroups(const CameraGroup& group) {
  const std::optional<Request> request = BuildGroupRequest(group);
  return request && Send(*request) ? HXAPI_OK : HXAPI_FAILED;
}

}  // namespace hx
