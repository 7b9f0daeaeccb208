#pragma once

#include <cstdint>
#include <vector>

#include "core/event_sink.h"
#include "core/source_id.h"
#include "core/xml.h"

namespace hx {

class Cameras;

/// A source that an audited request named, with the times that it gave.
struct AuditedSource {
  SourceId source;
  int64_t start = 0;
  int64_t end = 0;

  bool operator==(const AuditedSource&) const = default;
};

/// The cameras and audio inputs under the `Devices` children of a request.
std::vector<AuditedSource> ReadAuditSourceList(XmlElement request);

/// Raises the records of the `Audit` element of a reply, which may be absent, and then the two events that end a trail.
/// `cameras` tells what a stream carries.
void OnAuditEntries(XmlElement audit, const Cameras& cameras, const EventSink& events);

}  // namespace hx
