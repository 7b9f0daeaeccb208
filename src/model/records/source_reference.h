#pragma once

#include "core/source_id.h"
#include "core/xml.h"

namespace hx {

/// A video input, in the parts by which documents name it.
struct SourceReference {
  uint32_t pluginId = 0;
  uint32_t deviceNumber = 0;
  uint32_t context = 0;
  uint32_t inputNumber = 0;

  static constexpr SourceReference Of(SourceId id) {
    return {id.moduleId(), id.deviceNumber(), id.context(), id.inputNumber()};
  }
  constexpr SourceId id() const { return SourceId::Make(pluginId, deviceNumber, inputNumber, context); }

  bool operator==(const SourceReference&) const = default;
};

/// Appends a chain of elements of its own, from `Devices` down to `Input`, and returns that.
XmlNode WriteSourceReference(const SourceReference& reference, XmlNode parent);

/// Reads down from a `Devices` element. The parts that are missing stay 0.
SourceReference ReadSourceReference(XmlElement devices);

}  // namespace hx
