#include "model/memory_throttling.h"

namespace hx {

void MemoryThrottling::ParseMemory(DocumentKind kind, XmlElement section) {
  const auto level = section.Int("Throttling");
  if (kind == DocumentKind::kConfig) {
    level_ = level.value_or(-1);
  } else if (level) {
    events_.OnEventRecord({}, IntAttributeOrZero(section, "Time"), 0, HXAPI_EVENT_MEMORY_THROTTLING, *level);
  }
}

}  // namespace hx
