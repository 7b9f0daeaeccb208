#include <hxapi/devices.h>

#include "api/device_lookups.h"
#include "core/copy_out.h"

using namespace hx;
using namespace hx::api;

namespace {

/// Copies one text of a device or a panel, cut to fit. `text` takes the record of either.
template <typename Text>
int32_t CopyDeviceText(HXAPI_Handle handle, uint32_t device, Text text, char* buffer, uint32_t size) {
  return WithDeviceOrPanel(handle, device, -1, [&](const auto& record) {
    CopyTextCut(text(record), buffer, size);
    return HXAPI_OK;
  });
}

int32_t CopyWhole(std::string_view text, char* buffer, uint32_t& size) {
  return CopyTextWhole(text, buffer, size) ? int32_t{HXAPI_OK} : HXAPI_DEVICE_NOT_COPIED;
}

}  // namespace

uint32_t HXAPI_SetCoreFlags(HXAPI_Handle handle, uint32_t flags) {
  return Call(handle, 0, [&](Handle& h) { return h.data().devicesParser.SetCoreFlags(flags); });
}

int32_t HXAPI_NumDevices(HXAPI_Handle handle) {
  return Count(handle, [](Handle& h) { return h.data().devices.ids().size(); });
}

uint32_t HXAPI_GetDeviceId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, 0, [&](Handle& h) { return IdAt(h.data().devices.ids(), index); });
}

int32_t HXAPI_IsDeviceEnabled(HXAPI_Handle handle, uint32_t device) {
  return WithDeviceOrPanel(handle, device, 0, [](const auto& record) { return record.enabled; });
}

int32_t HXAPI_GetDeviceName(HXAPI_Handle handle, uint32_t device, char* name, uint32_t size) {
  return CopyDeviceText(
      handle, device, [](const auto& record) { return record.DisplayName(); }, name, size);
}

int32_t HXAPI_GetType(HXAPI_Handle handle, uint32_t source, char* type, uint32_t size) {
  return CopyDeviceText(
      handle, SourceId{source}.deviceKey(), [](const auto& record) { return record.vendor(); }, type, size);
}

int32_t HXAPI_GetDeviceModel(HXAPI_Handle handle, uint32_t device, char* model, uint32_t size) {
  return WithDevice(handle, device, -1, [&](const IpDeviceRecord& record) {
    CopyTextCut(record.name, model, size);
    return HXAPI_OK;
  });
}

int32_t HXAPI_GetDeviceIP(HXAPI_Handle handle, uint32_t device, char* address, uint32_t size) {
  return CopyDeviceText(
      handle, device, [](const auto& record) { return record.address; }, address, size);
}

int32_t HXAPI_GetDeviceSerial(HXAPI_Handle handle, uint32_t device, char* serial, uint32_t size) {
  return CopyDeviceText(
      handle, device, [](const auto& record) { return record.serial; }, serial, size);
}

int32_t HXAPI_GetDeviceSerialCanonical(HXAPI_Handle handle, uint32_t device, char* serial, uint32_t size) {
  return WithDevice(handle, device, -1, [&](const IpDeviceRecord& record) {
    if (record.address.empty()) return HXAPI_FAILED;
    CopyTextCut(CanonicalSerialText(record.serial), serial, size);
    return HXAPI_OK;
  });
}

int32_t HXAPI_GetDeviceFirmware(HXAPI_Handle handle, uint32_t device, char* firmware, uint32_t* size) {
  return WithDeviceOrPanel(handle, device, -1, [&](const auto& record) {
    return CopyTextOrMeasure(record.firmware, firmware, size) ? HXAPI_OK : HXAPI_FAILED;
  });
}

int32_t HXAPI_GetDevicePort(HXAPI_Handle handle, uint32_t device) {
  return WithDeviceOrPanel(handle, device, -1,
                           [](const auto& record) { return record.address.empty() ? -1 : record.port; });
}

int32_t HXAPI_GetDeviceCredentials(HXAPI_Handle handle, uint32_t device, char* user, uint32_t* userSize, char* password,
                                   uint32_t* passwordSize) {
  return Try(handle, [&](Handle& h) {
    const DeviceConnection* record = h.data().devices.Find({device});
    if (!record) record = h.data().accessControl.FindPanel({device});
    return h.services().rights.MayConfigure() && record &&
           record->CopyCredentials(user, userSize, password, passwordSize);
  });
}

int32_t HXAPI_GetDeviceVideoStandard(HXAPI_Handle handle, uint32_t device) {
  return WithDevice(handle, device, -1, [](const IpDeviceRecord& record) { return record.standard; });
}

int32_t HXAPI_GetDeviceAlarms(HXAPI_Handle handle, uint32_t device) {
  return WithDevice(handle, device, 0, [](const IpDeviceRecord& record) { return record.capabilities; });
}

int32_t HXAPI_GetDeviceMessage(HXAPI_Handle handle, uint32_t device, char* message, uint32_t* size) {
  if (!size) return HXAPI_FAILED;
  return WithDevice<int32_t>(handle, device, HXAPI_DEVICE_UNKNOWN, [&](const IpDeviceRecord& record) {
    return CopyWhole(record.failureMessage, message, *size);
  });
}

int32_t HXAPI_NumAudios(HXAPI_Handle handle, uint32_t device) {
  return WithDevice(handle, device, 0, [](const IpDeviceRecord& record) { return record.audioInputs.size(); });
}

uint32_t HXAPI_GetAudioId(HXAPI_Handle handle, uint32_t device, uint32_t index) {
  return WithDevice(handle, device, 0U, [&](const IpDeviceRecord& record) {
    const auto& inputs = record.audioInputs;
    return index < inputs.size() ? device | SourceId::kAudioBit | std::next(inputs.begin(), index)->first : 0;
  });
}

int32_t HXAPI_GetAudioInfo(HXAPI_Handle handle, uint32_t audio, HXAPI_AudioInfo* info) {
  return Try(handle, [&](Handle& h) {
    const AudioInputRecord* input = h.data().devices.FindDeviceInput({audio});
    return input && info && input->CopyOut(*info);
  });
}

int32_t HXAPI_NumVideoOutputs(HXAPI_Handle handle, uint32_t device) {
  return WithDevice(handle, device, 0, [](const IpDeviceRecord& record) { return record.videoOutputs.size(); });
}

uint32_t HXAPI_GetVideoOutputId(HXAPI_Handle handle, uint32_t device, uint32_t index) {
  return WithDevice(handle, device, 0U, [&](const IpDeviceRecord& record) {
    return index < record.videoOutputs.size() ? std::next(record.videoOutputs.begin(), index)->first.value : 0;
  });
}

int32_t HXAPI_GetVideoOutputName(HXAPI_Handle handle, uint32_t output, char* name, uint32_t* size) {
  if (!size) return HXAPI_FAILED;
  return WithDevice(handle, SourceId{output}.deviceKey(), -1, [&](const IpDeviceRecord& record) {
    return CopyWhole(record.VideoOutputName({output}), name, *size);
  });
}

int32_t HXAPI_NumDevicePlugins(HXAPI_Handle handle) {
  return Count(handle, [](Handle& h) { return h.data().devicePlugins.records().size(); });
}

int32_t HXAPI_GetDevicePlugin(HXAPI_Handle handle, HXAPI_DevicePluginInfo* info, uint32_t index) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) -> int32_t {
    const auto& plugins = h.data().devicePlugins.records();
    if (!info || index >= plugins.size()) return HXAPI_FAILED;
    const bool withPassword = h.services().rights.MayConfigure();
    return plugins[index].CopyOut(*info, withPassword) ? int32_t{HXAPI_OK} : HXAPI_DEVICE_NOT_COPIED;
  });
}

uint32_t HXAPI_AddDevice(HXAPI_Handle handle, const HXAPI_DeviceSettings* settings, const char* plugin) {
  if (!settings || !plugin) return 0;
  return Call(handle, 0, [&](Handle& h) { return h.data().deviceRequests.AddDevice(*settings, plugin).value; });
}

int32_t HXAPI_UpdateDevice(HXAPI_Handle handle, uint32_t device, const HXAPI_DeviceSettings* settings) {
  return Try(handle, [&](Handle& h) { return settings && h.data().deviceRequests.UpdateDevice({device}, *settings); });
}

int32_t HXAPI_DeleteDevice(HXAPI_Handle handle, uint32_t device) {
  return Try(handle, [&](Handle& h) { return h.data().deviceRequests.DeleteDevice({device}); });
}

int32_t HXAPI_DetectIPCameras(HXAPI_Handle handle, int32_t flag) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().detection.DetectIPCameras(flag == 0); });
}

int32_t HXAPI_SupportsIncrementalScan(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return h.data().detection.supportsIncremental(); });
}
