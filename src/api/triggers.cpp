#include <hxapi/triggers.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

namespace {

constexpr SourceId kNoSoftTrigger{0xFFFFFFFF};

template <typename Body>
int32_t TryConfigChange(HXAPI_Handle handle, Body body) {
  return Call(handle, false, body) ? int32_t{HXAPI_OK} : int32_t{HXAPI_SOFT_TRIGGER_REFUSED};
}

}  // namespace

int32_t HXAPI_NumSoftTriggers(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return static_cast<int32_t>(h.data().softTriggers.names().size()); });
}

uint32_t HXAPI_GetSoftTriggerId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, kNoSoftTrigger.value,
              [&](Handle& h) { return h.data().softTriggers.names().KeyAt(index).value_or(kNoSoftTrigger).value; });
}

int32_t HXAPI_GetSoftTriggerName(HXAPI_Handle handle, uint32_t id, char* buffer, uint32_t size) {
  return Try(handle, [&](Handle& h) { return h.data().softTriggers.GetSoftTriggerName({id}, buffer, size); });
}

int32_t HXAPI_GetSoftTriggerGuid(HXAPI_Handle handle, uint32_t id, char* buffer, uint32_t size) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().softTriggers.GetSoftTriggerGuid({id}, buffer, size); });
}

int32_t HXAPI_SetSoftTrigger(HXAPI_Handle handle, uint32_t id, int32_t on) {
  Try(handle, [&](Handle& h) { return h.data().softTriggers.SetSoftTrigger({id}, on != 0); });
  return HXAPI_OK;
}

int32_t HXAPI_CreateSoftTrigger(HXAPI_Handle handle, const char* name) {
  return HXAPI_CreateSoftTriggerWithGuid(handle, name, nullptr);
}

int32_t HXAPI_CreateSoftTriggerWithGuid(HXAPI_Handle handle, const char* name, const char* guid) {
  return TryConfigChange(handle, [&](Handle& h) { return h.data().softTriggers.CreateSoftTrigger(name, guid); });
}

int32_t HXAPI_DeleteSoftTrigger(HXAPI_Handle handle, uint32_t id) {
  return TryConfigChange(handle, [&](Handle& h) { return h.data().softTriggers.DeleteSoftTrigger({id}); });
}

int32_t HXAPI_NumTimeTriggers(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return static_cast<int32_t>(h.data().timeTriggers.triggers().size()); });
}

uint32_t HXAPI_GetTimeTriggerId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, 0,
              [&](Handle& h) { return h.data().timeTriggers.triggers().KeyAt(index).value_or(SourceId{}).value; });
}

int32_t HXAPI_GetTimeTriggerInfo(HXAPI_Handle handle, HXAPI_TimeTriggerInfo* info) {
  return Try(handle, [&](Handle& h) { return info && h.data().timeTriggers.GetTimeTriggerInfo(*info); });
}

int32_t HXAPI_UpdateTimeTrigger(HXAPI_Handle handle, const HXAPI_TimeTriggerInfo* info) {
  return Try(handle, [&](Handle& h) { return info && h.data().timeTriggers.UpdateTimeTrigger(*info); });
}

int32_t HXAPI_NumInputTriggers(HXAPI_Handle handle, uint32_t device) {
  return Call(handle, 0, [&](Handle& h) {
    return static_cast<int32_t>(h.data().deviceTriggers.PortsOf({device}).inputNames.size());
  });
}

uint32_t HXAPI_GetInputTriggerId(HXAPI_Handle /*handle*/, uint32_t device, uint32_t index) { return device | index; }

int32_t HXAPI_GetInputTriggerName(HXAPI_Handle handle, uint32_t device, uint32_t number, char* buffer, uint32_t size) {
  return Try(handle,
             [&](Handle& h) { return h.data().deviceTriggers.GetInputTriggerName({device}, number, buffer, size); });
}

int32_t HXAPI_GetInputTriggerNameEx(HXAPI_Handle handle, uint32_t id, char* buffer, uint32_t size) {
  return Try(handle, [&](Handle& h) { return h.data().deviceTriggers.GetInputTriggerNameEx({id}, buffer, size); });
}

int32_t HXAPI_NumOutputTriggers(HXAPI_Handle handle, uint32_t device) {
  return Call(handle, 0, [&](Handle& h) {
    return static_cast<int32_t>(h.data().deviceTriggers.PortsOf({device}).outputs.size());
  });
}

uint32_t HXAPI_GetOutputTriggerId(HXAPI_Handle handle, uint32_t device, uint32_t index) {
  return Call(handle, 0, [&](Handle& h) { return h.data().deviceTriggers.GetOutputTriggerId({device}, index).value; });
}

int32_t HXAPI_GetOutputTriggerInfo(HXAPI_Handle handle, uint32_t id, HXAPI_OutputTriggerInfo* info) {
  return Try(handle, [&](Handle& h) { return info && h.data().deviceTriggers.GetOutputTriggerInfo({id}, *info); });
}

int32_t HXAPI_SetOutputTrigger(HXAPI_Handle handle, uint32_t id, int32_t on) {
  return Try(handle, [&](Handle& h) { return h.data().deviceTriggers.SetOutputTrigger({id}, on != 0); });
}
