/*
 * An event is read in two layers: first the flat bytes of its data, then, depending on its code,
 * the texts and arrays that the value or the structure points to. As and Elements check sizes and
 * list pointers before these are followed, and throw std::logic_error for a broken promise, which
 * sets it apart from a bad read that a sanitizer reports. The reads add up in one volatile total.
 * A code without a case gets the flat read alone.
 */
#include "common/event_data.h"

#include <hxapi/hxapi.h>

#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

namespace hx::fuzz {
namespace {

/// What the reads add up to, so that no read can be left out.
volatile size_t touched = 0;

// A null text counts as absent. Otherwise strlen runs to the terminating zero, so a text that
// lacks one is read past its end, where a sanitizer can see it.
void Touch(const char* text) {
  if (text) touched = touched + std::strlen(text);
}

// Sums into a local first, so the volatile total is written once a call and not once a byte. Null
// is fine with a size of 0.
void Touch(const void* bytes, size_t size) {
  const auto* first = static_cast<const unsigned char*>(bytes);
  size_t sum = 0;
  for (size_t i = 0; i < size; ++i) sum += first[i];
  touched = touched + sum;
}

/// The event's data as the structure that it carries.
template <typename T>
T As(int32_t code, const void* data, int32_t size) {
  // The size must match exactly: a longer record is refused just like a shorter one.
  if (!data || size != static_cast<int32_t>(sizeof(T))) {
    throw std::logic_error("event " + std::to_string(code) + " has " + std::to_string(size) + " bytes of data");
  }
  T record;
  // Copying avoids any need for `data` to be aligned for T. The copy is shallow, so its pointers
  // still lead into the event's own memory.
  std::memcpy(&record, data, sizeof record);
  return record;
}

/// A list's elements, which must be there whenever it counts any.
template <typename T>
std::span<const T> Elements(int32_t code, const T* first, uint32_t count) {
  if (count != 0 && !first) throw std::logic_error("event " + std::to_string(code) + " counts a list it lacks");
  return {first, count};
}

}  // namespace

void TouchEventData(int32_t code, intptr_t value, const void* data, int32_t size) {
  // Comes before the cast to size_t, which would turn a negative size into a huge length. No data
  // at all, null with size 0, is accepted.
  if (size < 0 || (size > 0 && !data)) throw std::logic_error("event " + std::to_string(code) + " has no data");
  Touch(data, static_cast<size_t>(size));
  switch (code) {
    // Here `value` itself is the pointer to the text.
    case HXAPI_EVENT_SERIAL_TEXT: Touch(reinterpret_cast<const char*>(value)); break;
    case HXAPI_EVENT_BINARY_DATA:
    case HXAPI_EVENT_BINARY_DATA_STORED:
    // `value` points to a key of fixed length, which is read by that length and not up to a zero.
    case HXAPI_EVENT_BINARY_DATA_DELETED: Touch(reinterpret_cast<const void*>(value), HXAPI_BINARY_KEY_SIZE); break;
    case HXAPI_EVENT_SOFT_TRIGGER_NAMED:
    case HXAPI_EVENT_TIME_TRIGGER_NAMED: Touch(As<HXAPI_TriggerNameNotice>(code, data, size).name); break;
    case HXAPI_EVENT_AUDIT_RECORD: {
      const auto record = As<HXAPI_AuditRecord>(code, data, size);
      Touch(record.text1);
      Touch(record.text2);
      break;
    }
    case HXAPI_EVENT_LOG:
      // This event may come without a record; As would throw on size 0.
      if (size != 0) {
        const auto record = As<HXAPI_LogRecord>(code, data, size);
        Touch(record.name);
        Touch(record.text);
      }
      break;
    case HXAPI_EVENT_HARDWARE: {
      const auto hardware = As<HXAPI_HardwareInfo>(code, data, size);
      for (const char* text : {hardware.motherboardVendor, hardware.motherboardModel, hardware.biosVendor,
                               hardware.biosVersion, hardware.operatingSystem}) {
        Touch(text);
      }
      for (const char* processor : Elements(code, hardware.processors, hardware.processorCount)) Touch(processor);
      break;
    }
    case HXAPI_EVENT_MODULES: {
      const auto list = As<HXAPI_ModuleList>(code, data, size);
      for (const HXAPI_Module& module : Elements(code, list.modules, list.count)) {
        Touch(module.name);
        Touch(module.fileName);
        Touch(module.version);
      }
      break;
    }
    case HXAPI_EVENT_TIMEZONES: {
      const auto list = As<HXAPI_TimezoneList>(code, data, size);
      for (const HXAPI_TimezoneInfo& zone : Elements(code, list.timezones, list.count)) Touch(zone.name);
      break;
    }
    case HXAPI_EVENT_DETECTED_CAMERAS: {
      const auto list = As<HXAPI_DetectedCameraList>(code, data, size);
      for (const HXAPI_DetectedCamera& camera : Elements(code, list.cameras, list.count)) {
        for (const char* text :
             {camera.name, camera.mac, camera.ip, camera.model, camera.firmware, camera.maker, camera.adapter}) {
          Touch(text);
        }
      }
      break;
    }
    case HXAPI_EVENT_DETECTION_ADAPTERS: {
      const auto list = As<HXAPI_DetectionAdapterList>(code, data, size);
      for (const HXAPI_DetectionAdapter& adapter : Elements(code, list.adapters, list.count)) {
        Touch(adapter.address);
        Touch(adapter.mac);
      }
      break;
    }
    case HXAPI_EVENT_MONITORING_CHANGED: {
      const auto notice = As<HXAPI_MonitoringNotice>(code, data, size);
      Touch(notice.profile);
      Touch(notice.guid);
      break;
    }
    case HXAPI_EVENT_DIRECTORY_RESULT:
      // An empty result is allowed, as with the log event.
      if (size != 0) {
        const auto result = As<HXAPI_DirectoryQueryResult>(code, data, size);
        for (const HXAPI_DirectoryEntry& entry : Elements(code, result.entries, result.count)) {
          Touch(entry.name);
          Touch(entry.id);
        }
      }
      break;
    case HXAPI_EVENT_ACCESS_OPERATOR: {
      const auto status = As<HXAPI_AccessOperatorStatus>(code, data, size);
      const auto inputs = Elements(code, status.inputs, status.inputCount);
      // The inputs hold no texts to follow, so their bytes are read as one block.
      Touch(inputs.data(), inputs.size_bytes());
      break;
    }
    case HXAPI_EVENT_VIDEO_PUSH: {
      const auto pushed = As<HXAPI_VideoPushEvent>(code, data, size);
      // Checked first because the reads below go through this pointer.
      if (!pushed.message) throw std::logic_error("a push without its message");
      // The session GUID comes with its size and is read to that length; the other texts are read
      // up to their zero.
      Touch(pushed.message->sessionGuid, pushed.message->sessionGuidSize);
      Touch(pushed.message->toGuids);
      Touch(pushed.message->fromGuid);
      Touch(pushed.text);
      break;
    }
    case HXAPI_EVENT_CASE_CHANGED: {
      const auto notice = As<HXAPI_CaseNotice>(code, data, size);
      Touch(notice.caseGuid);
      Touch(notice.bookmarkGuid);
      break;
    }
    default: break;
  }
}

}  // namespace hx::fuzz
