#pragma once

#include <hxapi/groups.h>

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/guid.h"
#include "core/xml.h"
#include "model/sources/source_ids.h"
#include "users/groups/map_item.h"

namespace hx {

class CameraGroup;

/// What a group is, apart from its place in the tree.
struct GroupRecord {
  uint32_t id = 0;
  /// The user's privileges when the tree was read.
  uint32_t privileges = 0;
  bool hasMap = false;
  Guid mapGuid;
  /// The server's icon number plus 1; 0 for none.
  uint32_t icon = 0;
  Guid iconGuid;
  std::string name;
  std::string description;
  std::vector<MapItem> items;
  /// The sources that a map names without placing them on it. They are not items, and go back with the map.
  std::vector<MapItem> unplaced;
  int32_t index = -1;
  /// Only in a copy that a request is built from.
  bool deleted = false;
};

/// Group id to the group that bears it. It does not own the groups.
using GroupIdMap = std::map<uint32_t, CameraGroup*>;

/// Hands out the ids of one reading of the tree: the GroupsPI module's id with a counter of 1, 2, ... in the bits that
/// it leaves free, skipping the ids that are taken. There are kCount of them.
class GroupIdSource {
 public:
  static constexpr uint32_t kCount = 1U << 20;

  explicit GroupIdSource(uint32_t moduleId) : generator_(moduleId) {}

  /// 0 once every id is taken.
  uint32_t Next(const GroupIdMap& taken);

 private:
  SourceIdGenerator generator_;
  uint32_t left_ = kCount;
};

/// One node of the camera group tree. A group owns its children by value, keyed by name, and each child points back at
/// the group that holds it: copies and moves keep that true, so a copied tree can be changed freely. The root has no
/// name, id 0 and no parent.
class CameraGroup : public GroupRecord {
 public:
  using Children = std::map<std::string, CameraGroup, std::less<>>;
  /// A child taken out with everything below it. Its address does not change while it is out or put back.
  using Node = Children::node_type;

  CameraGroup() = default;
  /// A group as a host describes it, with no id and no parent.
  explicit CameraGroup(const HXAPI_GroupInfo& info);
  /// A copy has the parent of the original. Assigning keeps the group's own parent.
  CameraGroup(const CameraGroup& other);
  CameraGroup(CameraGroup&& other) noexcept;
  CameraGroup& operator=(const CameraGroup& other);
  CameraGroup& operator=(CameraGroup&& other) noexcept;
  ~CameraGroup() = default;

  /// Takes what a host gives, except the name, which is the key among siblings: rename by taking the child out.
  void AssignFromInfo(const HXAPI_GroupInfo& info);

  const CameraGroup* parent() const { return parent_; }
  CameraGroup* parent() { return parent_; }
  const Children& children() const { return children_; }
  /// A group of the tree with a name, as opposed to the root.
  bool isGroup() const { return !name.empty(); }
  /// Whether this is `group` or lies below it.
  bool IsWithin(const CameraGroup& group) const;

  // Lookups. The path is names separated by newlines; an empty one gives this group.
  const CameraGroup* FindById(uint32_t wanted) const;
  CameraGroup* FindById(uint32_t wanted);
  const CameraGroup* FindByPath(std::string_view path) const;
  CameraGroup* FindChild(std::string_view childName);
  const CameraGroup* FindChild(std::string_view childName) const;

  // Changes of children. Adding gives 0, HXAPI_GROUP_NO_NAME or HXAPI_GROUP_NAME_TAKEN, and sets the parent.
  int32_t AddChild(const CameraGroup& group);
  /// Puts a child that was taken out here, under the name that it has now.
  int32_t AddChild(Node node);
  /// What adding a child of that name would give.
  int32_t CheckNewChild(std::string_view childName) const;
  /// Empty when there is no child of that name.
  Node ExtractChild(std::string_view childName);
  void ClearChildren() { children_.clear(); }
  /// A new child from a host's description under the group `info.parentId` (0: this one). Null, with `error` set, when
  /// that is unknown or refuses it.
  CameraGroup* CreateChild(const HXAPI_GroupInfo& info, int32_t& error);

  // Items. A host's item that links to a group names it by id.
  void AddMapItem(const HXAPI_GroupItemInfo& info);
  /// Makes the host's records the items. A record that names the source of an item that was read keeps what the server
  /// wrote for that item, but for the values in which it differs from what HXAPI_GetGroupItem gave; unless the group
  /// gains or loses its map, which it had as `hadMap`, and then the record's values are all written.
  void ReplaceMapItems(std::span<const HXAPI_GroupItemInfo> records, bool hadMap);
  /// Lets the links to a child's map follow the child to a new name.
  void RenameChildLinks(std::string_view from, const std::string& to);

  // Copies out; each gives its export's result.
  int32_t GetInfo(HXAPI_GroupInfo& info) const;
  int32_t GetItem(uint32_t index, HXAPI_GroupItemInfo& out) const;

  /// Reads one `Group` element into this group, which a sibling element of the same name may have filled already.
  /// Returns whether the group stays: one that the user may see and that holds something. The root never stays. The
  /// items keep views of the elements, which must outlive the tree and its copies.
  bool ReadXml(std::string_view groupName, XmlElement element, CameraGroup* parentGroup);
  /// Gives this group, and those below it, the ids of the groups on the same paths in `previous`, the root of the
  /// tree that this one replaces.
  void ResolveIds(GroupIdMap& ids, const CameraGroup& previous);
  /// Gives the groups that have no id yet the first free ones, this one first and then the children in name order.
  /// A tree with more groups than ids leaves the last ones without: 0, and out of the map.
  void IndexById(GroupIdMap& ids, GroupIdSource& source);
  /// Writes this group and all below it, or its removal, as a `Group` under `parent`; `link` is the parent map's link
  /// to this one. False for the root.
  bool WriteXml(XmlNode parent, const MapItem* link = nullptr) const;

 private:
  void AdoptChildren();
  /// The id of the group that a link item leads to; 0 when it is gone.
  uint32_t LinkedId(const MapItem& item) const;
  /// The links of this map to its children's maps, by the child's name.
  std::map<std::string_view, const MapItem*> ChildLinks() const;
  void ReadItems(XmlElement element);

  CameraGroup* parent_ = nullptr;
  Children children_;
};

}  // namespace hx
