#pragma once

#include "core/document.h"
#include "core/event_sink.h"
#include "core/xml.h"

namespace hx {

/// How far the server holds back for lack of memory: a configuration states the level, a status reports changes.
class MemoryThrottling {
 public:
  explicit MemoryThrottling(const EventSink& events) : events_(events) {}

  void ParseMemory(DocumentKind kind, XmlElement section);

  /// -1 when the server did not say.
  int32_t level() const { return level_; }

 private:
  const EventSink& events_;
  int32_t level_ = -1;
};

}  // namespace hx
