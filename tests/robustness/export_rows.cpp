#include "export_rows.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>

namespace hx::test {
namespace {

/// Zeroed memory for the pointers of one call, each block apart so that a sanitizer sees a write past its end.
class ZeroBlocks {
 public:
  static constexpr size_t kBlockSize = 64 << 10;

  void* Next() {
    std::unique_ptr<std::byte[]>& block = blocks_.at(used_++);
    if (!block) block = std::make_unique<std::byte[]>(kBlockSize);
    std::memset(block.get(), 0, kBlockSize);
    return block.get();
  }
  void Reset() { used_ = 0; }

 private:
  std::array<std::unique_ptr<std::byte[]>, 12> blocks_;
  size_t used_ = 0;
};

ZeroBlocks& Blocks() {
  static ZeroBlocks blocks;
  return blocks;
}

template <typename T>
T ArgumentOf(HXAPI_Handle handle, Fill fill) {
  if constexpr (std::is_same_v<T, HXAPI_Handle>) {
    return handle;
  } else if constexpr (std::is_pointer_v<T> && !std::is_function_v<std::remove_pointer_t<T>>) {
    return fill == Fill::kNulls ? nullptr : static_cast<T>(Blocks().Next());
  } else {
    return T{};
  }
}

template <typename Function>
struct Invoker;

template <typename Result, typename... Arguments>
struct Invoker<Result (*)(Arguments...)> {
  template <Result (*function)(Arguments...)>
  static void Call([[maybe_unused]] HXAPI_Handle handle, [[maybe_unused]] Fill fill) {
    Blocks().Reset();
    // A braced list evaluates in order, so the blocks go to the arguments from left to right.
    const std::tuple<Arguments...> arguments{ArgumentOf<Arguments>(handle, fill)...};
    if constexpr (std::is_same_v<Result, HXAPI_Handle>) {
      HXAPI_Cleanup(std::apply(function, arguments));
    } else {
      std::apply(function, arguments);
    }
  }
};

template <auto function>
void Invoke(HXAPI_Handle handle, Fill fill) {
  Invoker<decltype(function)>::template Call<function>(handle, fill);
}

#define EXPORT_ROW(name) \
  { #name, &Invoke < &name> }
#define EXPORT_ROW_LEAVING(name, leaves) \
  { #name, &Invoke < &name>, Leaves::leaves }

constexpr ExportRow kRows[] = {
    // <hxapi/access_control.h>
    EXPORT_ROW(HXAPI_NumAccessControlDevices),
    EXPORT_ROW(HXAPI_GetAccessControlDeviceId),
    EXPORT_ROW(HXAPI_NumAccessControlSensors),
    EXPORT_ROW(HXAPI_GetAccessControlSensorId),
    EXPORT_ROW(HXAPI_GetAccessControlSensorInfo),
    EXPORT_ROW(HXAPI_SetAccessControlSensorInfo),
    EXPORT_ROW(HXAPI_NumTemplateDeviceProperties),
    EXPORT_ROW(HXAPI_GetTemplateDeviceProperty),
    EXPORT_ROW(HXAPI_GetSecondaryAuthenticationRequirement),
    EXPORT_ROW(HXAPI_AccessControlLogin),
    EXPORT_ROW(HXAPI_PerformAccessControlSensorAction),
    // <hxapi/analytics.h>
    EXPORT_ROW(HXAPI_NumDeviceAnalytics),
    EXPORT_ROW(HXAPI_GetAnalyticsRuleId),
    EXPORT_ROW(HXAPI_GetAnalyticsRuleName),
    // <hxapi/associations.h>
    EXPORT_ROW(HXAPI_NumAssociations),
    EXPORT_ROW(HXAPI_GetAssociation),
    EXPORT_ROW(HXAPI_GetAssociationForCamera),
    EXPORT_ROW(HXAPI_UpdateAssociation),
    // <hxapi/audit.h>
    EXPORT_ROW(HXAPI_BeginAuditRecord),
    EXPORT_ROW(HXAPI_Audit),
    EXPORT_ROW(HXAPI_EndAuditRecord),
    EXPORT_ROW(HXAPI_GetAuditTrail),
    // <hxapi/auto_connections.h>
    EXPORT_ROW(HXAPI_NumAutoConnections),
    EXPORT_ROW(HXAPI_GetAutoConnectionId),
    EXPORT_ROW(HXAPI_GetAutoConnectionInfo),
    EXPORT_ROW(HXAPI_UpdateAutoConnection),
    EXPORT_ROW(HXAPI_CloneAutoConnection),
    // <hxapi/base.h>
    EXPORT_ROW(HXAPI_GetVersion),
    // <hxapi/binary_data.h>
    EXPORT_ROW(HXAPI_GetBinaryData),
    EXPORT_ROW(HXAPI_PutBinaryData),
    EXPORT_ROW(HXAPI_DeleteBinaryData),
    // <hxapi/callback.h>
    EXPORT_ROW(HXAPI_SetCallback),
    EXPORT_ROW(HXAPI_SetCallbackEx),
    // <hxapi/cameras.h>
    EXPORT_ROW(HXAPI_NumCameras),
    EXPORT_ROW(HXAPI_GetCameraId),
    EXPORT_ROW(HXAPI_NumMultistreamCameras),
    EXPORT_ROW(HXAPI_GetMultistreamCameraId),
    EXPORT_ROW(HXAPI_GetParentCameraId),
    EXPORT_ROW(HXAPI_IsPrimary),
    EXPORT_ROW(HXAPI_GetCamerasDeviceId),
    EXPORT_ROW(HXAPI_GetCameraInputNumber),
    EXPORT_ROW(HXAPI_GetCameraName),
    EXPORT_ROW(HXAPI_SetCameraName),
    EXPORT_ROW(HXAPI_IsCameraEnabled),
    EXPORT_ROW(HXAPI_IsCropped),
    EXPORT_ROW(HXAPI_IsPTZEnabled),
    EXPORT_ROW(HXAPI_IsAnalogPTZ),
    EXPORT_ROW(HXAPI_GetCameraFormat),
    EXPORT_ROW(HXAPI_GetCameraResolution),
    EXPORT_ROW(HXAPI_GetCameraFramerate),
    EXPORT_ROW(HXAPI_GetCameraQuality),
    EXPORT_ROW(HXAPI_GetCameraOSDInfo),
    EXPORT_ROW(HXAPI_SetCameraOSDInfo),
    EXPORT_ROW(HXAPI_GetCameraOSDDisplay),
    EXPORT_ROW(HXAPI_GetCameraOSDPosition),
    // <hxapi/cases.h>
    EXPORT_ROW(HXAPI_GetNumCases),
    EXPORT_ROW(HXAPI_GetCaseGuid),
    EXPORT_ROW(HXAPI_GetBookMarkGuid),
    EXPORT_ROW(HXAPI_GetCaseInfo),
    EXPORT_ROW(HXAPI_GetBookmarkInfo),
    EXPORT_ROW(HXAPI_UpdateCaseInfo),
    EXPORT_ROW(HXAPI_UpdateBookmarkInfo),
    // <hxapi/connection.h>
    EXPORT_ROW(HXAPI_Init),
    EXPORT_ROW_LEAVING(HXAPI_Cleanup, kNoHandle),
    EXPORT_ROW(HXAPI_Open),
    EXPORT_ROW_LEAVING(HXAPI_Close, kNoConnection),
    EXPORT_ROW(HXAPI_Login),
    EXPORT_ROW(HXAPI_LoginWithToken),
    EXPORT_ROW(HXAPI_SetTimeout),
    EXPORT_ROW(HXAPI_SetNonBlocking),
    EXPORT_ROW(HXAPI_Select),
    EXPORT_ROW(HXAPI_Recv),
    EXPORT_ROW(HXAPI_Send),
    EXPORT_ROW(HXAPI_IsWriting),
    EXPORT_ROW(HXAPI_GetSocket),
    // Descriptor 0 is the test's standard input.
    {"HXAPI_SetSocket", [](HXAPI_Handle handle, Fill) { HXAPI_SetSocket(handle, -1); }},
    EXPORT_ROW_LEAVING(HXAPI_Listen, kNoConnection),
    EXPORT_ROW(HXAPI_Discover),
    EXPORT_ROW(HXAPI_SetDiscoverInterval),
    EXPORT_ROW(HXAPI_SetReauthenticationInterval),
    EXPORT_ROW(HXAPI_SetSelfAuditing),
    // <hxapi/device_templates.h>
    EXPORT_ROW(HXAPI_GetDeviceTemplateId),
    EXPORT_ROW(HXAPI_GetDeviceTemplate),
    EXPORT_ROW(HXAPI_GetDeviceTemplateProperty),
    EXPORT_ROW(HXAPI_GetDeviceTemplatePropertyOption),
    EXPORT_ROW(HXAPI_UpdateDeviceUsingTemplates),
    // <hxapi/devices.h>
    EXPORT_ROW(HXAPI_SetCoreFlags),
    EXPORT_ROW(HXAPI_NumDevices),
    EXPORT_ROW(HXAPI_GetDeviceId),
    EXPORT_ROW(HXAPI_IsDeviceEnabled),
    EXPORT_ROW(HXAPI_GetDeviceName),
    EXPORT_ROW(HXAPI_GetType),
    EXPORT_ROW(HXAPI_GetDeviceModel),
    EXPORT_ROW(HXAPI_GetDeviceIP),
    EXPORT_ROW(HXAPI_GetDeviceSerial),
    EXPORT_ROW(HXAPI_GetDeviceSerialCanonical),
    EXPORT_ROW(HXAPI_GetDeviceFirmware),
    EXPORT_ROW(HXAPI_GetDevicePort),
    EXPORT_ROW(HXAPI_GetDeviceCredentials),
    EXPORT_ROW(HXAPI_GetDeviceVideoStandard),
    EXPORT_ROW(HXAPI_GetDeviceAlarms),
    EXPORT_ROW(HXAPI_GetDeviceMessage),
    EXPORT_ROW(HXAPI_NumAudios),
    EXPORT_ROW(HXAPI_GetAudioId),
    EXPORT_ROW(HXAPI_GetAudioInfo),
    EXPORT_ROW(HXAPI_NumVideoOutputs),
    EXPORT_ROW(HXAPI_GetVideoOutputId),
    EXPORT_ROW(HXAPI_GetVideoOutputName),
    EXPORT_ROW(HXAPI_NumDevicePlugins),
    EXPORT_ROW(HXAPI_GetDevicePlugin),
    EXPORT_ROW(HXAPI_AddDevice),
    EXPORT_ROW(HXAPI_UpdateDevice),
    EXPORT_ROW(HXAPI_DeleteDevice),
    EXPORT_ROW(HXAPI_DetectIPCameras),
    EXPORT_ROW(HXAPI_SupportsIncrementalScan),
    // <hxapi/event_links.h>
    EXPORT_ROW(HXAPI_GetSupportedEventSources),
    EXPORT_ROW(HXAPI_GetSupportedHealthEvents),
    EXPORT_ROW(HXAPI_GetSupportedEventTargets),
    EXPORT_ROW(HXAPI_NumEventLinks),
    EXPORT_ROW(HXAPI_GetEventLinkId),
    EXPORT_ROW(HXAPI_GetEventLinkInfo),
    EXPORT_ROW(HXAPI_UpdateEventLink),
    EXPORT_ROW(HXAPI_NumLinkRecordings),
    EXPORT_ROW(HXAPI_GetLinkRecordingId),
    EXPORT_ROW(HXAPI_LinkRecording),
    EXPORT_ROW(HXAPI_DeleteLinkRecording),
    EXPORT_ROW(HXAPI_NumSourceGroups),
    EXPORT_ROW(HXAPI_GetSourceGroupId),
    EXPORT_ROW(HXAPI_GetSourceGroupInfo),
    EXPORT_ROW(HXAPI_GetSourceGroupItem),
    // <hxapi/export.h>
    EXPORT_ROW(HXAPI_Export),
    EXPORT_ROW(HXAPI_EndExport),
    // <hxapi/failover.h>
    EXPORT_ROW(HXAPI_CheckFailoverCompatibility),
    EXPORT_ROW(HXAPI_SetFailoverState),
    // <hxapi/groups.h>
    EXPORT_ROW(HXAPI_NumGroups),
    EXPORT_ROW(HXAPI_GetGroupId),
    EXPORT_ROW(HXAPI_FindGroup),
    EXPORT_ROW(HXAPI_GetGroupInfo),
    EXPORT_ROW(HXAPI_GetGroupItem),
    EXPORT_ROW(HXAPI_CreateGroup),
    EXPORT_ROW(HXAPI_UpdateGroup),
    EXPORT_ROW(HXAPI_DeleteGroup),
    // <hxapi/indicators.h>
    EXPORT_ROW(HXAPI_GetIndicatorSettings),
    EXPORT_ROW(HXAPI_SetIndicatorSettings),
    // <hxapi/monitoring.h>
    EXPORT_ROW(HXAPI_NumEventProfiles),
    EXPORT_ROW(HXAPI_GetEventMonitoringProfileName),
    EXPORT_ROW(HXAPI_GetEventMonitoringProfile),
    EXPORT_ROW(HXAPI_GetEventMonitoringGuids),
    EXPORT_ROW(HXAPI_GetEventMonitoringProfileEvent),
    EXPORT_ROW(HXAPI_UpdateEventMonitoringProfile),
    EXPORT_ROW(HXAPI_DeleteEventMonitoringProfile),
    EXPORT_ROW(HXAPI_UpdateEventMonitoringEventByGuid),
    // <hxapi/network.h>
    EXPORT_ROW(HXAPI_GetNetworkInfo),
    EXPORT_ROW(HXAPI_GetAvailableNetworkRates),
    EXPORT_ROW(HXAPI_GetNetworkAdapter),
    EXPORT_ROW(HXAPI_UpdateNetworkInfo),
    EXPORT_ROW(HXAPI_UpdateNetworkAdapter),
    // <hxapi/ownership.h>
    EXPORT_ROW(HXAPI_GetUnmanagedOwnershipName),
    EXPORT_ROW(HXAPI_NumOwners),
    EXPORT_ROW(HXAPI_GetOwnershipInfo),
    EXPORT_ROW(HXAPI_GetOwnershipItem),
    EXPORT_ROW(HXAPI_SetOwnershipName),
    EXPORT_ROW(HXAPI_UpdateOwnership),
    // <hxapi/pictures.h>
    EXPORT_ROW(HXAPI_GetDibSizedEx),
    EXPORT_ROW(HXAPI_GetDibSized),
    EXPORT_ROW(HXAPI_GetDibEx),
    EXPORT_ROW(HXAPI_GetDib),
    EXPORT_ROW(HXAPI_GetDibMultiEx),
    EXPORT_ROW(HXAPI_GetDibMulti),
    EXPORT_ROW(HXAPI_SaveDib),
    EXPORT_ROW(HXAPI_SaveDibMulti),
    EXPORT_ROW(HXAPI_SaveDibMultiEx),
    EXPORT_ROW(HXAPI_GetJpegSizedEx),
    EXPORT_ROW(HXAPI_GetJpegSized),
    EXPORT_ROW(HXAPI_GetJpegEx),
    EXPORT_ROW(HXAPI_GetJpeg),
    EXPORT_ROW(HXAPI_GetYUV),
    EXPORT_ROW(HXAPI_GetDigitalPTZSourceRect),
    EXPORT_ROW(HXAPI_SetDigitalPTZSourceRect),
    // <hxapi/platform.h>
    EXPORT_ROW(HXPLAT_PumpMessages),
    EXPORT_ROW(HXPLAT_GetMessageFd),
    EXPORT_ROW(HXPLAT_SetParentProc),
    // <hxapi/poe.h>
    EXPORT_ROW(HXAPI_IsPoeDevice),
    EXPORT_ROW(HXAPI_GetPoeDeviceInfo),
    EXPORT_ROW(HXAPI_GetPoePortInfo),
    EXPORT_ROW(HXAPI_PoePollRequest),
    EXPORT_ROW(HXAPI_PowerCyclePoePort),
    // <hxapi/profiles.h>
    EXPORT_ROW(HXAPI_NumNotifyServers),
    EXPORT_ROW(HXAPI_GetNotifyServerInfo),
    EXPORT_ROW(HXAPI_NumNotifyProfiles),
    EXPORT_ROW(HXAPI_GetNotifyProfileId),
    EXPORT_ROW(HXAPI_GetNotifyProfileInfo),
    EXPORT_ROW(HXAPI_GetNotifyProfileRecip),
    EXPORT_ROW(HXAPI_NumExportProfiles),
    EXPORT_ROW(HXAPI_GetExportProfileId),
    EXPORT_ROW(HXAPI_GetExportProfileInfo),
    // <hxapi/ptz.h>
    EXPORT_ROW(HXAPI_PTZPan),
    EXPORT_ROW(HXAPI_PTZTilt),
    EXPORT_ROW(HXAPI_PTZZoom),
    EXPORT_ROW(HXAPI_PTZFocus),
    EXPORT_ROW(HXAPI_PTZIris),
    EXPORT_ROW(HXAPI_PTZSetPanSpeed),
    EXPORT_ROW(HXAPI_PTZSetTiltSpeed),
    EXPORT_ROW(HXAPI_PTZSetZoomSpeed),
    EXPORT_ROW(HXAPI_PTZSetFocusSpeed),
    EXPORT_ROW(HXAPI_PTZSetIrisSpeed),
    EXPORT_ROW(HXAPI_PTZArbCmd),
    EXPORT_ROW(HXAPI_NumPTZPresets),
    EXPORT_ROW(HXAPI_GetPTZPresetId),
    EXPORT_ROW(HXAPI_GetPTZPresetName),
    EXPORT_ROW(HXAPI_PTZGotoPreset),
    EXPORT_ROW(HXAPI_PTZSetPreset),
    EXPORT_ROW(HXAPI_PTZCreatePresetById),
    EXPORT_ROW(HXAPI_PTZCreatePreset),
    EXPORT_ROW(HXAPI_PTZRenamePreset),
    EXPORT_ROW(HXAPI_PTZDeletePreset),
    EXPORT_ROW(HXAPI_GetDigitalPTZTypes),
    EXPORT_ROW(HXAPI_CreateDigitalPTZCamera),
    EXPORT_ROW(HXAPI_DeleteDigitalPTZCamera),
    EXPORT_ROW(HXAPI_CanDigitalPTZ),
    EXPORT_ROW(HXAPI_NumSerialPTZProtocols),
    EXPORT_ROW(HXAPI_GetSerialPTZProtocolId),
    EXPORT_ROW(HXAPI_GetSerialPTZProtocolInfo),
    EXPORT_ROW(HXAPI_GetDigitalPTZTypeForView),
    EXPORT_ROW(HXAPI_GetDigitalPTZTypeForViewEx),
    EXPORT_ROW(HXAPI_ApplyDigitalPTZSettingsForView),
    EXPORT_ROW(HXAPI_ApplyDigitalPTZSettingsForViewEx),
    // <hxapi/rights.h>
    EXPORT_ROW(HXAPI_GetUserGroupForRole),
    // <hxapi/schedules.h>
    EXPORT_ROW(HXAPI_GetRecordArchiveSchedule),
    EXPORT_ROW(HXAPI_SetRecordArchiveSchedule),
    EXPORT_ROW(HXAPI_GetRecordArchiveTimeLapse),
    EXPORT_ROW(HXAPI_SetRecordArchiveTimeLapse),
    // <hxapi/search.h>
    EXPORT_ROW(HXAPI_SearchMultiCamera),
    EXPORT_ROW(HXAPI_SearchCamera),
    EXPORT_ROW(HXAPI_SearchCameraEx),
    EXPORT_ROW(HXAPI_SearchFrames),
    EXPORT_ROW(HXAPI_SearchMetaData),
    EXPORT_ROW(HXAPI_SearchInputTriggers),
    EXPORT_ROW(HXAPI_SearchSoftTriggers),
    EXPORT_ROW(HXAPI_SetTempfile),
    EXPORT_ROW(HXAPI_SetFrame),
    EXPORT_ROW(HXAPI_SetCompressedFrame),
    EXPORT_ROW(HXAPI_SetAudioFrame),
    EXPORT_ROW(HXAPI_SetSerialFrame),
    // <hxapi/sensors.h>
    EXPORT_ROW(HXAPI_GetNumSensors),
    EXPORT_ROW(HXAPI_GetSensorId),
    EXPORT_ROW(HXAPI_GetSensorType),
    EXPORT_ROW(HXAPI_GetSensorValue),
    EXPORT_ROW(HXAPI_GetSensorBounds),
    EXPORT_ROW(HXAPI_GetSensorLabel),
    EXPORT_ROW(HXAPI_SendSensorRequest),
    EXPORT_ROW(HXAPI_GetSensorStatusMessage),
    // <hxapi/serial_ports.h>
    EXPORT_ROW(HXAPI_NumSerials),
    EXPORT_ROW(HXAPI_GetSerialId),
    EXPORT_ROW(HXAPI_GetSerialInfo),
    EXPORT_ROW(HXAPI_GetUartPortId),
    EXPORT_ROW(HXAPI_GetIPPortId),
    EXPORT_ROW(HXAPI_GetSerialOverview),
    EXPORT_ROW(HXAPI_GetUartPortInfo),
    EXPORT_ROW(HXAPI_GetIPPortInfo),
    EXPORT_ROW(HXAPI_UpdateUartPortInfo),
    EXPORT_ROW(HXAPI_UpdateIPPortInfo),
    // <hxapi/serial_profiles.h>
    EXPORT_ROW(HXAPI_NumSerialProfiles),
    EXPORT_ROW(HXAPI_GetSerialProfileId),
    EXPORT_ROW(HXAPI_GetSerialProfileInfo),
    EXPORT_ROW(HXAPI_GetSerialKeyword),
    EXPORT_ROW(HXAPI_GetSerialLineMask),
    EXPORT_ROW(HXAPI_GetSerialReplace),
    EXPORT_ROW(HXAPI_GetSerialProfileSettings),
    EXPORT_ROW(HXAPI_GetSerialTransmissionMarkers),
    EXPORT_ROW(HXAPI_GetSerialRule),
    EXPORT_ROW(HXAPI_GetSerialRulePattern),
    EXPORT_ROW(HXAPI_UpdateSerialProfileInfo),
    EXPORT_ROW(HXAPI_UpdateSerialProfileSettings),
    EXPORT_ROW(HXAPI_SetSerialTransmissionMarkers),
    EXPORT_ROW(HXAPI_SetSerialKeywords),
    EXPORT_ROW(HXAPI_SetSerialLineMasks),
    EXPORT_ROW(HXAPI_SetSerialReplaces),
    EXPORT_ROW(HXAPI_UpdateSerialRule),
    EXPORT_ROW(HXAPI_SetSerialRulePatterns),
    // <hxapi/server.h>
    EXPORT_ROW(HXAPI_GetServerModel),
    EXPORT_ROW(HXAPI_GetServerSerial),
    EXPORT_ROW(HXAPI_GetServerDescription),
    EXPORT_ROW(HXAPI_GetServerVersion),
    EXPORT_ROW(HXAPI_GetServerPackageType),
    EXPORT_ROW(HXAPI_SetServerDescription),
    EXPORT_ROW(HXAPI_IsServerUTF8),
    EXPORT_ROW(HXAPI_EnableUTF8),
    EXPORT_ROW(HXAPI_GetMemoryThrottle),
    EXPORT_ROW(HXAPI_GetServerTimezone),
    EXPORT_ROW(HXAPI_IsServerDST),
    EXPORT_ROW(HXAPI_GetServerTimezoneInfo),
    EXPORT_ROW(HXAPI_SetServerTime),
    EXPORT_ROW(HXAPI_GetTimeServers),
    EXPORT_ROW(HXAPI_SetTimeServers),
    EXPORT_ROW(HXAPI_ServerUpdateRequest),
    EXPORT_ROW(HXAPI_GetFailoverState),
    EXPORT_ROW(HXAPI_ExportServerSettings),
    EXPORT_ROW(HXAPI_GetServerSettings),
    EXPORT_ROW(HXAPI_ImportServerSettings),
    // <hxapi/server_log.h>
    EXPORT_ROW(HXAPI_GetServerLog),
    // <hxapi/storage.h>
    EXPORT_ROW(HXAPI_GetStorageName),
    EXPORT_ROW(HXAPI_GetStorageType),
    EXPORT_ROW(HXAPI_GetStorageMessage),
    EXPORT_ROW(HXAPI_GetStorageNumDrives),
    EXPORT_ROW(HXAPI_GetStorageDrive),
    EXPORT_ROW(HXAPI_NumDrives),
    EXPORT_ROW(HXAPI_GetDriveName),
    EXPORT_ROW(HXAPI_GetDriveMessage),
    EXPORT_ROW(HXAPI_GetServerInt),
    EXPORT_ROW(HXAPI_SetServerInt),
    EXPORT_ROW(HXAPI_GetArchivingInfo),
    EXPORT_ROW(HXAPI_GetNumTargets),
    EXPORT_ROW(HXAPI_GetTargetId),
    EXPORT_ROW(HXAPI_GetTargetID),
    EXPORT_ROW(HXAPI_GetTargetType),
    EXPORT_ROW(HXAPI_GetTargetEnabled),
    EXPORT_ROW(HXAPI_GetTargetAddress),
    EXPORT_ROW(HXAPI_GetTargetMountPoint),
    EXPORT_ROW(HXAPI_GetTargetInfo),
    EXPORT_ROW(HXAPI_CreateTarget),
    EXPORT_ROW(HXAPI_UpdateTarget),
    EXPORT_ROW(HXAPI_DeleteTarget),
    // <hxapi/streaming.h>
    EXPORT_ROW(HXAPI_StreamMultiCamera),
    EXPORT_ROW(HXAPI_StreamCamera),
    EXPORT_ROW(HXAPI_StreamAddCamera),
    EXPORT_ROW(HXAPI_StreamDelCamera),
    EXPORT_ROW(HXAPI_RecvStream),
    EXPORT_ROW(HXAPI_EnableDecompression),
    EXPORT_ROW(HXAPI_GetTranscodingFormats),
    EXPORT_ROW(HXAPI_GetCompressedFrame),
    EXPORT_ROW(HXAPI_GetAudioData),
    EXPORT_ROW(HXAPI_SendAudio),
    EXPORT_ROW(HXAPI_GetFrame),
    // <hxapi/triggers.h>
    EXPORT_ROW(HXAPI_NumSoftTriggers),
    EXPORT_ROW(HXAPI_GetSoftTriggerId),
    EXPORT_ROW(HXAPI_GetSoftTriggerName),
    EXPORT_ROW(HXAPI_GetSoftTriggerGuid),
    EXPORT_ROW(HXAPI_SetSoftTrigger),
    EXPORT_ROW(HXAPI_CreateSoftTrigger),
    EXPORT_ROW(HXAPI_CreateSoftTriggerWithGuid),
    EXPORT_ROW(HXAPI_DeleteSoftTrigger),
    EXPORT_ROW(HXAPI_NumTimeTriggers),
    EXPORT_ROW(HXAPI_GetTimeTriggerId),
    EXPORT_ROW(HXAPI_GetTimeTriggerInfo),
    EXPORT_ROW(HXAPI_UpdateTimeTrigger),
    EXPORT_ROW(HXAPI_NumInputTriggers),
    EXPORT_ROW(HXAPI_GetInputTriggerId),
    EXPORT_ROW(HXAPI_GetInputTriggerName),
    EXPORT_ROW(HXAPI_GetInputTriggerNameEx),
    EXPORT_ROW(HXAPI_NumOutputTriggers),
    EXPORT_ROW(HXAPI_GetOutputTriggerId),
    EXPORT_ROW(HXAPI_GetOutputTriggerInfo),
    EXPORT_ROW(HXAPI_SetOutputTrigger),
    // <hxapi/users.h>
    EXPORT_ROW(HXAPI_GetUserPermissions),
    EXPORT_ROW(HXAPI_GetAdminAccess),
    EXPORT_ROW(HXAPI_GetNumUsers),
    EXPORT_ROW(HXAPI_GetUserName),
    EXPORT_ROW(HXAPI_GetUserInfo),
    EXPORT_ROW(HXAPI_GetUserInfoForLoggedInUser),
    EXPORT_ROW(HXAPI_UpdateUser),
    EXPORT_ROW(HXAPI_SetPassword),
    EXPORT_ROW(HXAPI_GetNumUserGroups),
    EXPORT_ROW(HXAPI_GetUserGroup),
    EXPORT_ROW(HXAPI_GetUserGroupForGuid),
    EXPORT_ROW(HXAPI_GetUserGroupForUsername),
    EXPORT_ROW(HXAPI_GetDirectoryServiceInfo),
    EXPORT_ROW(HXAPI_SetDirectoryServiceInfo),
    EXPORT_ROW(HXAPI_QueryDirectoryService),
    EXPORT_ROW(HXAPI_GetSecondReviewerInfo),
    EXPORT_ROW(HXAPI_SetSecondReviewerInfo),
    EXPORT_ROW(HXAPI_SecondReviewerAuthenticate),
    // <hxapi/video_push.h>
    EXPORT_ROW(HXAPI_GetNumVideoPushTargets),
    EXPORT_ROW(HXAPI_GetVideoPushTarget),
    EXPORT_ROW(HXAPI_UpdateVideoPushClient),
    EXPORT_ROW(HXAPI_VideoPushLiveView),
    EXPORT_ROW(HXAPI_VideoPushLiveTour),
    EXPORT_ROW(HXAPI_VideoPushDisplaySettings),
    EXPORT_ROW(HXAPI_VideoPushAcknowledgement),
    // <hxapi/views.h>
    EXPORT_ROW(HXAPI_GetNumViews),
    EXPORT_ROW(HXAPI_GetNumViewsEx),
    EXPORT_ROW(HXAPI_GetViewName),
    EXPORT_ROW(HXAPI_GetViewNameEx),
    EXPORT_ROW(HXAPI_GetViewDescription),
    EXPORT_ROW(HXAPI_GetViewDescriptionEx),
    EXPORT_ROW(HXAPI_GetViewOrder),
    EXPORT_ROW(HXAPI_GetViewOrderEx),
    EXPORT_ROW(HXAPI_GetViewLayout),
    EXPORT_ROW(HXAPI_GetViewLayoutEx),
    EXPORT_ROW(HXAPI_GetPositionInView),
    EXPORT_ROW(HXAPI_GetPositionInViewEx),
    EXPORT_ROW(HXAPI_GetAudioForView),
    EXPORT_ROW(HXAPI_GetAudioForViewEx),
    EXPORT_ROW(HXAPI_GetCameraInView),
    EXPORT_ROW(HXAPI_GetCameraInViewEx),
    EXPORT_ROW(HXAPI_GetViewItem),
    EXPORT_ROW(HXAPI_GetViewItemEx),
    EXPORT_ROW(HXAPI_GetNumCustomLayouts),
    EXPORT_ROW(HXAPI_GetCustomLayoutName),
    EXPORT_ROW(HXAPI_GetCustomLayoutDescription),
    EXPORT_ROW(HXAPI_GetCustomLayoutSize),
    EXPORT_ROW(HXAPI_GetCustomLayoutSlot),
    EXPORT_ROW(HXAPI_NumTours),
    EXPORT_ROW(HXAPI_NumToursEx),
    EXPORT_ROW(HXAPI_GetTourInfo),
    EXPORT_ROW(HXAPI_GetTourInfoEx),
    // <hxapi/window.h>
    EXPORT_ROW(HXAPI_CreateWindow),
    EXPORT_ROW(HXAPI_SetPlaySpeed),
};

}  // namespace

std::span<const ExportRow> ExportRows() { return kRows; }

}  // namespace hx::test
