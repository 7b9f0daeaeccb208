#pragma once

#include <hxapi/callback.h>

#include <cstddef>
#include <type_traits>
#include <utility>

#include "core/source_id.h"
#include "core/xml.h"

namespace hx {

/// The way from every part of a handle to the host's callback.
///
/// The callback may call any export, so whoever raises an event holds no iterator or reference that an export could
/// invalidate. The handle itself outlives the call, and no packet is read while another is being handled.
class EventSink {
 public:
  void SetCallback(HXAPI_Callback callback) { callback_ = callback; }
  void SetCallbackEx(HXAPI_CallbackEx callback, void* user);
  bool HasCallback() const { return callback_ || callbackEx_; }
  /// While muted, nothing reaches the callback: what a closed connection's packet would still raise.
  void Mute(bool muted) { muted_ = muted; }

  /// Lifts the mute for the length of a call that the host makes from the callback: what that call raises is its own,
  /// not the packet's. A mute that the call sets itself, by closing the connection, outlasts it.
  class HostCall {
   public:
    explicit HostCall(EventSink& sink) : sink_(sink), wasMuted_(std::exchange(sink.muted_, false)) {}
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;
    ~HostCall() { sink_.muted_ = sink_.muted_ || wasMuted_; }

   private:
    EventSink& sink_;
    bool wasMuted_;
  };

  void Notify(int32_t code, intptr_t value, const void* data, size_t size) const;
  void NotifyCode(int32_t code, intptr_t value) const { Notify(code, value, nullptr, 0); }

  template <typename Record>
  void NotifyRecord(int32_t code, intptr_t value, const Record& record) const {
    static_assert(std::is_class_v<Record> && std::is_standard_layout_v<Record>);
    Notify(code, value, &record, sizeof record);
  }

  /// Raises an HXAPI_EventRecord with the low 32 bits of `seconds`.
  void OnEventRecord(SourceId source, int64_t seconds, uint16_t milliseconds, int32_t code, int32_t value,
                     uint32_t extra = 0) const;

  /// Raises `record` with the element's `Time` and `Milliseconds`, and its `Alarm` as the value. Raises nothing when
  /// `Time` or `Alarm` is missing.
  void NotifyTimedAlarm(int32_t code, XmlElement element, HXAPI_EventRecord record) const;

  /// Raises a record with the element's begin and end, and `source | bits` as its second id. Raises nothing when
  /// `BeginTime` or `EndTime` is missing.
  void NotifyTimeRange(XmlElement element, SourceId source, uint32_t bits, int32_t code) const;

 private:
  HXAPI_Callback callback_ = nullptr;
  HXAPI_CallbackEx callbackEx_ = nullptr;
  void* user_ = nullptr;
  bool muted_ = false;
};

}  // namespace hx
