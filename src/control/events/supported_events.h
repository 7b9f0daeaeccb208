#pragma once

#include <cstdint>
#include <vector>

#include "core/xml.h"
#include "model/records/event_capabilities.h"

namespace hx {

struct EventSourceInfo;

/// The kinds of sources and targets that the server can link. All three lists are empty until it has told.
class SupportedEvents {
 public:
  /// A flag that the section leaves out keeps its value.
  void ParseCapabilities(XmlElement section);

  const std::vector<uint32_t>& sources() const { return sources_; }
  const std::vector<uint32_t>& healthCodes() const { return healthCodes_; }
  const std::vector<uint32_t>& targets() const { return targets_; }

  bool SupportsLink(const EventSourceInfo& source, uint32_t targetKind) const;

 private:
  EventCapabilities capabilities_;
  std::vector<uint32_t> sources_;
  std::vector<uint32_t> healthCodes_;
  std::vector<uint32_t> targets_;
};

}  // namespace hx
