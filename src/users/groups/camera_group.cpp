/*
 * Carries the camera group tree between the server's XML, the host's records and requests. ReadXml
 * fills a tree, ResolveIds then brings ids over from the previous one, and IndexById comes last,
 * since it gives new ids only to groups still at 0 and avoids those already in the map. Edits
 * change children and items in memory, and WriteXml turns a branch back into elements. Children
 * live by value in their parent's map, so code that puts a child under another group has to set
 * parent_ again.
 */
#include "users/groups/camera_group.h"

#include <hxapi/rights.h>

#include <tuple>
#include <utility>

#include "core/copy_out.h"
#include "core/text.h"
#include "model/sources/source_lists.h"

namespace hx {
namespace {

constexpr uint32_t kSeesGroups = HXAPI_PRIVILEGE_LIVE_GROUPS | HXAPI_PRIVILEGE_SEARCH_GROUPS;
constexpr uint32_t kSeesMaps = HXAPI_PRIVILEGE_LIVE_MAPS | HXAPI_PRIVILEGE_SEARCH_MAPS;

}  // namespace

uint32_t GroupIdSource::Next(const GroupIdMap& taken) {
  // Refused candidates count against left_ too, so the loop ends after at most kCount draws over
  // the life of the source. An id of 0 is passed over because it stands for no group.
  while (left_ > 0) {
    --left_;
    const uint32_t id = generator_.Next().value;
    if (id != 0 && !taken.contains(id)) return id;
  }
  return 0;
}

CameraGroup::CameraGroup(const HXAPI_GroupInfo& info) {
  name = TextOrEmpty(info.name);
  AssignFromInfo(info);
  if (!hasMap) mapGuid = {};
}

CameraGroup::CameraGroup(const CameraGroup& other)
    : GroupRecord(other), parent_(other.parent_), children_(other.children_) {
  // Copying children_ runs the copy constructor for each descendant, and each copy first points at
  // its original's parent. Every level then repoints its own direct children, so the whole new
  // tree is linked.
  AdoptChildren();
}

CameraGroup::CameraGroup(CameraGroup&& other) noexcept
    : GroupRecord(std::move(other)), parent_(other.parent_), children_(std::move(other.children_)) {
  // Moving the map keeps its nodes in place, so the children's own children still point at the
  // right group and just this level needs repointing.
  AdoptChildren();
}

CameraGroup& CameraGroup::operator=(const CameraGroup& other) {
  // Through a copy, since `other` may lie below this group.
  if (this != &other) *this = CameraGroup(other);
  return *this;
}

// Replacing children_ destroys the old subtree, so other must not lie in it; the copying
// assignment meets this by passing a temporary.
CameraGroup& CameraGroup::operator=(CameraGroup&& other) noexcept {
  GroupRecord::operator=(std::move(other));
  // NOLINTNEXTLINE(bugprone-use-after-move): the base's assignment moved only the GroupRecord part of `other`.
  children_ = std::move(other.children_);
  AdoptChildren();
  return *this;
}

void CameraGroup::AdoptChildren() {
  for (auto& [childName, child] : children_) child.parent_ = this;
}

void CameraGroup::AssignFromInfo(const HXAPI_GroupInfo& info) {
  description = TextOrEmpty(info.description);
  hasMap = (info.flags & HXAPI_GROUP_HAS_MAP) != 0;
  mapGuid = info.mapGuid;
  icon = info.icon;
  index = info.index;
  iconGuid = info.iconGuid;
}

// The walk starts at this group itself and compares addresses, so both groups must belong to the
// same copy of the tree.
bool CameraGroup::IsWithin(const CameraGroup& group) const {
  for (const CameraGroup* above = this; above; above = above->parent_) {
    if (above == &group) return true;
  }
  return false;
}

const CameraGroup* CameraGroup::FindById(uint32_t wanted) const {
  if (id == wanted) return this;
  for (const auto& [childName, child] : children_) {
    if (const CameraGroup* found = child.FindById(wanted)) return found;
  }
  return nullptr;
}

CameraGroup* CameraGroup::FindById(uint32_t wanted) {
  return const_cast<CameraGroup*>(std::as_const(*this).FindById(wanted));
}

const CameraGroup* CameraGroup::FindByPath(std::string_view path) const {
  if (path.empty()) return this;
  // For a path of A, newline, B, end is 1: A is looked up here and B below it. With a trailing
  // newline the rest is empty and gives A.
  const size_t end = path.find('\n');
  const CameraGroup* child = FindChild(path.substr(0, end));
  if (!child || end == std::string_view::npos) return child;
  return child->FindByPath(path.substr(end + 1));
}

const CameraGroup* CameraGroup::FindChild(std::string_view childName) const {
  const auto found = children_.find(childName);
  return found == children_.end() ? nullptr : &found->second;
}

CameraGroup* CameraGroup::FindChild(std::string_view childName) {
  return const_cast<CameraGroup*>(std::as_const(*this).FindChild(childName));
}

int32_t CameraGroup::CheckNewChild(std::string_view childName) const {
  if (childName.empty()) return HXAPI_GROUP_NO_NAME;
  if (children_.contains(childName)) return HXAPI_GROUP_NAME_TAKEN;
  return HXAPI_OK;
}

int32_t CameraGroup::AddChild(const CameraGroup& group) {
  if (const int32_t refusal = CheckNewChild(group.name)) return refusal;
  children_.emplace(group.name, group).first->second.parent_ = this;
  return HXAPI_OK;
}

CameraGroup::Node CameraGroup::ExtractChild(std::string_view childName) {
  const auto found = children_.find(childName);
  return found == children_.end() ? Node() : children_.extract(found);
}

int32_t CameraGroup::AddChild(Node node) {
  if (node.empty()) return HXAPI_GROUP_NO_NAME;
  CameraGroup& group = node.mapped();
  // A refusal destroys the node with everything below it; a caller that must keep it asks
  // CheckNewChild beforehand.
  if (const int32_t refusal = CheckNewChild(group.name)) return refusal;
  // The name may have changed while the node was out, and the key has to equal it for FindChild to
  // work.
  node.key() = group.name;
  group.parent_ = this;
  children_.insert(std::move(node));
  return HXAPI_OK;
}

CameraGroup* CameraGroup::CreateChild(const HXAPI_GroupInfo& info, int32_t& error) {
  CameraGroup* parentGroup = info.parentId == 0 ? this : FindById(info.parentId);
  if (!parentGroup) {
    error = HXAPI_GROUP_NOT_FOUND;
    return nullptr;
  }
  const CameraGroup group(info);
  error = parentGroup->AddChild(group);
  return error == HXAPI_OK ? parentGroup->FindChild(group.name) : nullptr;
}

void CameraGroup::AddMapItem(const HXAPI_GroupItemInfo& info) {
  MapItem item = MapItemFromInfo(info);
  // parent_ must already be set here, so a new group goes into the tree before its items are
  // added.
  item.linksToParent = item.kind == HXAPI_GROUP_ITEM_GROUP && parent_ && info.target == parent_->id;
  items.push_back(std::move(item));
}

void CameraGroup::ReplaceMapItems(std::span<const HXAPI_GroupItemInfo> records, bool hadMap) {
  // An item's source is its kind, whether it is an output, and what it names or leads to.
  using Key = std::tuple<uint32_t, bool, bool, uint32_t>;
  const auto keyOf = [](const MapItem& item, uint32_t linked) {
    return Key(item.kind, (item.flags & HXAPI_GROUP_ITEM_OUTPUT) != 0, item.linksToParent,
               item.linksToParent ? 0 : linked);
  };
  std::vector<MapItem> read = std::exchange(items, {});
  std::vector<uint32_t> linked;
  std::multimap<Key, size_t> unclaimed;
  for (size_t i = 0; i < read.size(); ++i) {
    // Links are compared by the id they lead to now, so the children must be in place under their
    // final parent before this runs.
    linked.push_back(read[i].kind == HXAPI_GROUP_ITEM_GROUP ? LinkedId(read[i]) : read[i].target);
    unclaimed.emplace(keyOf(read[i], linked[i]), i);
  }
  items.reserve(records.size());
  for (const HXAPI_GroupItemInfo& record : records) {
    AddMapItem(record);
    MapItem& item = items.back();
    // The first that was read of that source, since equal keys keep their order.
    const Key key = keyOf(item, item.target);
    const auto match = unclaimed.lower_bound(key);
    // lower_bound may land on a larger key, hence the comparison. With two old items of one
    // source, two records claim them in order and a third stays as AddMapItem made it.
    if (match == unclaimed.end() || match->first != key) continue;
    const size_t i = match->second;
    unclaimed.erase(match);
    if (hadMap == hasMap) {
      item = MergeMapItem(std::move(read[i]), record, linked[i], hasMap);
    } else {
      // A group that gains or loses its map places each item anew.
      item.source = read[i].source;
      item.sequence = read[i].sequence;
    }
  }
}

void CameraGroup::RenameChildLinks(std::string_view from, const std::string& to) {
  for (MapItem& item : items) {
    if (item.linkedChild == from) item.linkedChild = to;
  }
}

int32_t CameraGroup::GetInfo(HXAPI_GroupInfo& info) const {
  if (info.size < HX_END_OF(HXAPI_GroupInfo, childIds)) return HXAPI_GROUP_SHORT_INFO;
  info.flags = hasMap ? HXAPI_GROUP_HAS_MAP : 0;
  info.parentId = parent_ ? parent_->id : 0;
  CopyTextCutAndMeasure(name, info.name, info.nameSize);
  CopyTextCutAndMeasure(description, info.description, info.descriptionSize);
  info.mapGuid = mapGuid;
  info.icon = icon;
  info.itemCount = static_cast<uint32_t>(items.size());
  // childCount comes in as the room in childIds and goes out as the full number: with room for 2
  // and 5 children, two ids are written and childCount becomes 5.
  if (info.childIds) {
    uint32_t written = 0;
    for (auto child = children_.begin(); child != children_.end() && written < info.childCount; ++child) {
      info.childIds[written++] = child->second.id;
    }
  }
  info.childCount = static_cast<uint32_t>(children_.size());
  if (info.size >= HX_END_OF(HXAPI_GroupInfo, iconGuid)) {
    info.index = index;
    info.iconGuid = iconGuid;
  }
  return HXAPI_OK;
}

uint32_t CameraGroup::LinkedId(const MapItem& item) const {
  if (item.linksToParent) return parent_ ? parent_->id : 0;
  if (item.linkedChild) {
    const CameraGroup* child = FindChild(*item.linkedChild);
    return child ? child->id : 0;
  }
  return item.target;
}

int32_t CameraGroup::GetItem(uint32_t itemIndex, HXAPI_GroupItemInfo& out) const {
  if (itemIndex >= items.size()) return HXAPI_GROUP_ITEM_UNKNOWN;
  const MapItem& item = items[itemIndex];
  const uint32_t target = item.kind == HXAPI_GROUP_ITEM_GROUP ? LinkedId(item) : item.target;
  return CopyOut(item, target, hasMap, out);
}

bool CameraGroup::ReadXml(std::string_view groupName, XmlElement element, CameraGroup* parentGroup) {
  name = groupName;
  parent_ = parentGroup;
  description = element.Text("Description");
  ReadAttribute(element, "Index", index);
  // Map is read before the icon, children and items, since each of these depends on hasMap.
  if (element.Has("Map")) {
    Guid guid;
    if (!StringToGuid(element.Text("Map"), guid)) return false;
    hasMap = true;
    mapGuid = guid;
    if (parent_ && parent_->isGroup()) {
      if (auto link = ReadMapItem({.kind = HXAPI_GROUP_ITEM_GROUP, .linksToParent = true}, element, true)) {
        items.push_back(*std::move(link));
      }
    }
  }
  ReadAttribute(element, "IconGUID", iconGuid);
  if (const auto number = element.Int("Icon")) {
    icon = hasMap ? uint32_t{HXAPI_GROUP_MAP_ICON} : static_cast<uint32_t>(*number) + 1;
  }

  for (const XmlElement childElement : element.Children("Group")) {
    const char* childName = childElement.Find("Name");
    if (!childName) continue;
    // A second element of the same name adds to the first.
    const auto child = children_.try_emplace(childName).first;
    // Set before the call, since ReadXml judges by them whether the child stays and hands them on
    // to its own children.
    child->second.privileges = privileges;
    if (!child->second.ReadXml(childName, childElement, this)) {
      children_.erase(child);
    } else if (hasMap) {
      if (auto link = ReadMapItem({.kind = HXAPI_GROUP_ITEM_GROUP, .linkedChild = childName}, childElement, true)) {
        items.push_back(*std::move(link));
      }
    }
  }
  ReadItems(element);

  // A map needs a map privilege and a plain group a group privilege; either the live or the search
  // bit will do. Children were judged first, so a group whose children were all refused and that
  // has no items goes too.
  const bool mayBeSeen = ((privileges & kSeesGroups) != 0 || hasMap) && ((privileges & kSeesMaps) != 0 || !hasMap);
  return mayBeSeen && isGroup() && (!children_.empty() || !items.empty());
}

void CameraGroup::ReadItems(XmlElement element) {
  // sequence counts both lists, so after two items and one unplaced source the next source gets 3,
  // whichever list it joins.
  for (const SourceRefEntry& entry : ReadSourceNumbers(element)) {
    // Counted across the elements of one name, which fill one group.
    MapItem start{.kind = SourceKindToOrdinal(entry.kind),
                  .target = entry.id.value,
                  .flags = entry.output ? uint32_t{HXAPI_GROUP_ITEM_OUTPUT} : 0,
                  .sequence = static_cast<uint32_t>(items.size() + unplaced.size())};
    if (auto item = ReadMapItem(start, entry.element, hasMap)) {
      items.push_back(*std::move(item));
    } else {
      start.source = entry.element;
      start.changed = 0;
      unplaced.push_back(std::move(start));
    }
  }
}

void CameraGroup::ResolveIds(GroupIdMap& ids, const CameraGroup& previous) {
  id = previous.id;
  if (id != 0) ids[id] = this;
  // By exact name: a path would split a name that holds a newline.
  for (auto& [childName, child] : children_) {
    // A child without a match keeps id 0, as does everything below it, until IndexById.
    if (const CameraGroup* match = previous.FindChild(childName)) child.ResolveIds(ids, *match);
  }
}

void CameraGroup::IndexById(GroupIdMap& ids, GroupIdSource& source) {
  if (id == 0 && isGroup()) {
    id = source.Next(ids);
    if (id != 0) ids[id] = this;
  }
  for (auto& [childName, child] : children_) child.IndexById(ids, source);
}

std::map<std::string_view, const MapItem*> CameraGroup::ChildLinks() const {
  std::map<std::string_view, const MapItem*> links;
  if (!hasMap) return links;
  // Items from a host name their target by id, so ids are mapped back to names. The views point
  // into children_ and the pointers into items, so neither may change while the result is in use.
  std::map<uint32_t, std::string_view> names;
  for (const auto& [childName, child] : children_) {
    if (child.id != 0) names.emplace(child.id, childName);
  }
  // A child's element has room for one link: the first.
  for (const MapItem& item : items) {
    if (item.kind != HXAPI_GROUP_ITEM_GROUP || item.linksToParent) continue;
    if (item.linkedChild) {
      links.emplace(*item.linkedChild, &item);
    } else if (const auto found = names.find(item.target); found != names.end()) {
      links.emplace(found->second, &item);
    }
  }
  return links;
}

bool CameraGroup::WriteXml(XmlNode parent, const MapItem* link) const {
  if (!isGroup()) return false;
  // Siblings have different names, so no element of this name is there yet.
  const XmlNode element = XmlAppendChild(parent, "Group").Set("Name", name);
  // A removal carries the name, and an empty Map for a group with a map, but none of the children.
  if (deleted) {
    if (hasMap) element.Set("Map", "");
    return true;
  }
  // An icon of 0 wraps round and is written as -1, while one held as 5 goes out as 4.
  element.Set("Description", description).Set("Icon", hasMap ? 0 : static_cast<int32_t>(icon - 1));
  if (iconGuid != Guid()) element.Set("IconGUID", iconGuid);
  if (hasMap) element.Set("Map", mapGuid);
  if (index >= 0) element.Set("Index", index);
  if (link) WriteChildLink(*link, element);
  WriteMapItems(items, unplaced, element, hasMap);
  const auto links = ChildLinks();
  // Deleted children are written as well, which is how a removal below the top level gets into the
  // request.
  for (const auto& [childName, child] : children_) {
    const auto found = links.find(childName);
    child.WriteXml(element, found == links.end() ? nullptr : found->second);
  }
  return true;
}

}  // namespace hx
