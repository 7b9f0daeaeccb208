#pragma once

#include <hxapi/associations.h>

#include <optional>
#include <span>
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
  /// A video output that names no input that it shows, and so shows the association's camera; `id` then has that
  /// camera's input under the output's device.
  bool namesNoInput = false;
};

/// Reads an `Item` of the association of `camera`. Nothing when it names no source, or names one in part.
std::optional<AssociationItem> ReadAssociationItem(XmlElement element, SourceId camera, const hxPlugin& modules);

/// Appends the `Item` for the host's `index`-th item. An item that is one of `held`, the association's as the server
/// wrote them, goes back in the same form. False for an unknown kind.
bool WriteAssociationItem(const HXAPI_AssociationItem& item, uint32_t index, std::span<const AssociationItem> held,
                          XmlNode parent, const hxPlugin& modules);

}  // namespace hx
