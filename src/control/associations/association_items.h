#pragma once

#include <hxapi/associations.h>

#include <optional>
#include <string>

#include "core/modules.h"
#include "core/source_id.h"
#include "core/xml.h"

namespace hx {

/// One thing that is overlaid on a camera's picture.
struct AssociationItem {
  uint32_t kind = 0;  ///< HXAPI_ASSOCIATED_*
  SourceId id;
  uint32_t extra = 0;
  int32_t position = -1;
  uint32_t statusOnly = 0;
  std::string associationGuid = {};
};

/// Reads an `Item` of the association of `camera`. Nothing when it names no source, or names one in part.
std::optional<AssociationItem> ReadAssociationItem(XmlElement element, SourceId camera, const hxPlugin& modules);

/// Appends the `Item` for the host's `index`-th item. False for an unknown kind.
bool WriteAssociationItem(const HXAPI_AssociationItem& item, uint32_t index, XmlNode parent, const hxPlugin& modules);

}  // namespace hx
