#pragma once

#include <string>
#include <vector>

#include "connection/request_sender.h"
#include "control/associations/association_items.h"
#include "core/rights.h"
#include "core/sorted_table.h"

namespace hx {

class Cameras;

struct Association {
  std::string id;
  int32_t position = 0;
  int32_t opacity = 0;
  uint32_t color = 0;
  int32_t displayType = 0;
  int32_t labelControls = 0;
  std::string fontFace;
  uint32_t fontSize = 0;
  uint32_t fontColor = 0;
  uint32_t fontFamily = 0;
  uint32_t fontStyle = 0;
  uint32_t fontWeight = 0;
  std::vector<AssociationItem> items;
};

/// The sources that clients overlay on cameras: at most one association for each camera.
class Associations {
 public:
  /// All must outlive this object.
  Associations(const Cameras& cameras, const hxPlugin& modules, const Rights& rights, RequestSender& requests)
      : cameras_(cameras), modules_(modules), rights_(rights), requests_(requests) {}

  /// Either kind of document replaces them all. Without a section nothing changes.
  void ParseAssociations(XmlElement section);
  /// A new connection's first configuration is about to be applied: nothing of another server's remains.
  void OnNewServer() {
    received_ = false;
    byCamera_ = {};
  }

  // Each gives its export's result.
  int32_t NumAssociations() const { return received_ ? static_cast<int32_t>(byCamera_.size()) : HXAPI_FAILED; }
  int32_t GetAssociation(uint32_t index, HXAPI_AssociationInfo& info) const;
  int32_t GetAssociationForCamera(SourceId camera, HXAPI_AssociationInfo& info) const;
  int32_t UpdateAssociation(HXAPI_AssociationInfo* info);

 private:
  /// 0, or why the camera cannot have the association with this id.
  int32_t CheckCamera(SourceId camera, std::string_view id) const;

  const Cameras& cameras_;
  const hxPlugin& modules_;
  const Rights& rights_;
  RequestSender& requests_;

  bool received_ = false;
  SortedTable<SourceId, Association> byCamera_;
};

}  // namespace hx
