#include "core/event_sink.h"

namespace hx {

void EventSink::SetCallbackEx(HXAPI_CallbackEx callback, void* user) {
  callbackEx_ = callback;
  user_ = user;
}

void EventSink::Notify(int32_t code, intptr_t value, const void* data, size_t size) const {
  if (muted_) return;
  if (callback_) {
    callback_(code, value, data, static_cast<int32_t>(size));
  } else if (callbackEx_) {
    callbackEx_(code, value, data, static_cast<int32_t>(size), user_);
  }
}

void EventSink::OnEventRecord(SourceId source, int64_t seconds, uint16_t milliseconds, int32_t code, int32_t value,
                              uint32_t extra) const {
  NotifyRecord(code, value,
               HXAPI_EventRecord{.sourceId = source.value,
                                 .time = static_cast<uint32_t>(seconds),
                                 .milliseconds = milliseconds,
                                 .extra = extra});
}

void EventSink::NotifyTimedAlarm(int32_t code, XmlElement element, HXAPI_EventRecord record) const {
  const auto alarm = element.Int("Alarm");
  if (!alarm || !ReadAttribute(element, "Time", record.time)) return;
  ReadAttribute(element, "Milliseconds", record.milliseconds);
  NotifyRecord(code, *alarm, record);
}

void EventSink::NotifyTimeRange(XmlElement element, SourceId source, uint32_t bits, int32_t code) const {
  HXAPI_EventRecord record{.sourceId = source.value, .extra = source.value | bits};
  if (!ReadAttribute(element, "BeginTime", record.time) || !ReadAttribute(element, "EndTime", record.endTime)) return;
  ReadAttribute(element, "BeginMilliseconds", record.milliseconds);
  ReadAttribute(element, "EndMilliseconds", record.endMilliseconds);
  NotifyRecord(code, 0, record);
}

}  // namespace hx
