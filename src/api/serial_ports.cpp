#include <hxapi/serial_ports.h>

#include "api/device_lookups.h"

using namespace hx;
using namespace hx::api;

int32_t HXAPI_NumSerials(HXAPI_Handle handle) {
  return Count(handle, [](Handle& h) { return h.data().serialPorts.inputs().size(); });
}

uint32_t HXAPI_GetSerialId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, 0,
              [&](Handle& h) { return h.data().serialPorts.inputs().KeyAt(index).value_or(SourceId{}).value; });
}

int32_t HXAPI_GetSerialInfo(HXAPI_Handle handle, uint32_t port, HXAPI_SerialInfo* info) {
  return Try(handle, [&](Handle& h) {
    const SerialInput* input = h.data().serialPorts.FindSerialPort({port});
    return input && info && input->CopyOut(*info);
  });
}

uint32_t HXAPI_GetUartPortId(HXAPI_Handle handle, int32_t index) {
  return Call(handle, 0, [&](Handle& h) {
    return h.data().serialPorts.table().uartPorts.KeyAt(static_cast<uint32_t>(index)).value_or(SourceId{}).value;
  });
}

uint32_t HXAPI_GetIPPortId(HXAPI_Handle handle, int32_t index) {
  return Call(handle, 0, [&](Handle& h) {
    return h.data().serialPorts.table().ipPorts.KeyAt(static_cast<uint32_t>(index)).value_or(SourceId{}).value;
  });
}

int32_t HXAPI_GetSerialOverview(HXAPI_Handle handle, HXAPI_SerialOverview* overview) {
  if (!overview) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().serialPorts.GetSerialOverview(*overview); });
}

int32_t HXAPI_GetUartPortInfo(HXAPI_Handle handle, uint32_t port, HXAPI_UartPortInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().serialPorts.GetUartPortInfo({port}, *info); });
}

int32_t HXAPI_GetIPPortInfo(HXAPI_Handle handle, uint32_t port, HXAPI_IpPortInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().serialPorts.GetIPPortInfo({port}, *info); });
}

int32_t HXAPI_UpdateUartPortInfo(HXAPI_Handle handle, uint32_t port, const HXAPI_UartPortInfo* info) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().serialPortRequests.UpdateUartPortInfo({port}, info); });
}

int32_t HXAPI_UpdateIPPortInfo(HXAPI_Handle handle, uint32_t port, const HXAPI_IpPortInfo* info) {
  if (!info) return HXAPI_PORT_BAD_INFO;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().serialPortRequests.UpdateIPPortInfo({port}, *info); });
}
