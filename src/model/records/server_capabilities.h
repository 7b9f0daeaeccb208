#pragma once

#include "model/records/record_form.h"

// What a server's services support, and their limits.

namespace hx {

struct ViewsCaps {
  bool operator==(const ViewsCaps&) const = default;
  static constexpr Form kForm{"Views"};
};

struct LayoutCaps {
  bool operator==(const LayoutCaps&) const = default;
  static constexpr Form kForm{"Layout"};
};

struct LayoutsCaps {
  bool operator==(const LayoutsCaps&) const = default;
  static constexpr Form kForm{"Layouts"};
};

struct UserGroupRef {
  int32_t id = 0;

  bool operator==(const UserGroupRef&) const = default;
  static constexpr Form kForm{"UserGroup", Field{"ID", &UserGroupRef::id}};
};

struct ThresholdCaps {
  int32_t id = 0;
  int32_t min = -1;
  int32_t max = -1;

  bool operator==(const ThresholdCaps&) const = default;
  static constexpr Form kForm{"Threshold", Field{"Id", &ThresholdCaps::id}, Field{"Min", &ThresholdCaps::min},
                              Field{"Max", &ThresholdCaps::max}};
};

struct SystemInfoCaps {
  int32_t memorySize = -1;

  bool operator==(const SystemInfoCaps&) const = default;
  static constexpr Form kForm{"SystemInfo", Form{"Memory", Field{"Size", &SystemInfoCaps::memorySize}},
                              Returned{"Processors"}};
};

struct SerialCaps {
  int32_t maxIpType = -1;
  bool hasAdvanceLineEnding = false;

  bool operator==(const SerialCaps&) const = default;
  static constexpr Form kForm{"Serial", Field{"MaxIpType", &SerialCaps::maxIpType},
                              Field{"HasAdvanceLineEnding", &SerialCaps::hasAdvanceLineEnding}};
};

struct SensorsCaps {
  bool enabled = false;
  int32_t status = -1;

  bool operator==(const SensorsCaps&) const = default;
  static constexpr Form kForm{"Sensors", Field{"Enabled", &SensorsCaps::enabled},
                              Field{"Status", &SensorsCaps::status}};
};

struct RefCaps {
  int32_t position = -1;
  bool autoContext = false;

  bool operator==(const RefCaps&) const = default;
  static constexpr Form kForm{"Ref", Field{"Position", &RefCaps::position},
                              Field{"AutoContext", &RefCaps::autoContext}};
};

struct PrivilegeCaps {
  bool allowLive = false;
  bool allowSearch = false;
  bool allowUserAdmin = false;
  bool allowViewAdmin = false;
  bool burnDisc = false;
  bool eventMonitor = false;
  bool exportVideo = false;
  bool liveCameras = false;
  bool liveGroups = false;
  bool liveMaps = false;
  bool liveViews = false;
  bool ptz = false;
  bool printImage = false;
  bool replay = false;
  bool saveImage = false;
  bool searchCameras = false;
  bool searchEvents = false;
  bool searchGroups = false;
  bool searchMaps = false;
  bool searchViews = false;
  bool smartSearch = false;

  bool operator==(const PrivilegeCaps&) const = default;
  static constexpr Form kForm{"Privileges",
                              Field{"AllowLive", &PrivilegeCaps::allowLive},
                              Field{"AllowSearch", &PrivilegeCaps::allowSearch},
                              Field{"AllowUserAdmin", &PrivilegeCaps::allowUserAdmin},
                              Field{"AllowViewAdmin", &PrivilegeCaps::allowViewAdmin},
                              Field{"BurnDisc", &PrivilegeCaps::burnDisc},
                              Field{"EventMonitor", &PrivilegeCaps::eventMonitor},
                              Field{"ExportVideo", &PrivilegeCaps::exportVideo},
                              Field{"LiveCameras", &PrivilegeCaps::liveCameras},
                              Field{"LiveGroups", &PrivilegeCaps::liveGroups},
                              Field{"LiveMaps", &PrivilegeCaps::liveMaps},
                              Field{"LiveViews", &PrivilegeCaps::liveViews},
                              Field{"PTZ", &PrivilegeCaps::ptz},
                              Field{"PrintImage", &PrivilegeCaps::printImage},
                              Field{"Replay", &PrivilegeCaps::replay},
                              Field{"SaveImage", &PrivilegeCaps::saveImage},
                              Field{"SearchCameras", &PrivilegeCaps::searchCameras},
                              Field{"SearchEvents", &PrivilegeCaps::searchEvents},
                              Field{"SearchGroups", &PrivilegeCaps::searchGroups},
                              Field{"SearchMaps", &PrivilegeCaps::searchMaps},
                              Field{"SearchViews", &PrivilegeCaps::searchViews},
                              Field{"SmartSearch", &PrivilegeCaps::smartSearch}};
};

struct PosAtmCaps {
  int32_t nextPosid = -1;
  int64_t retention = -1;
  int32_t minimumFreeBytes = -1;
  bool hasSot = false;
  bool hasCase = false;
  bool hasCharFilter = false;
  bool hasSerialDefault = false;
  int32_t maxType = -1;

  bool operator==(const PosAtmCaps&) const = default;
  static constexpr Form kForm{"POSATM",
                              Field{"NextPOSID", &PosAtmCaps::nextPosid},
                              Field{"Retention", &PosAtmCaps::retention},
                              Field{"MinimumFreeBytes", &PosAtmCaps::minimumFreeBytes},
                              Field{"HasSOT", &PosAtmCaps::hasSot},
                              Field{"HasCase", &PosAtmCaps::hasCase},
                              Field{"HasCharFilter", &PosAtmCaps::hasCharFilter},
                              Field{"HasSerialDefault", &PosAtmCaps::hasSerialDefault},
                              Field{"MaxType", &PosAtmCaps::maxType}};
};

struct ProfilesCaps {
  int32_t autoincrement = -1;

  bool operator==(const ProfilesCaps&) const = default;
  static constexpr Form kForm{"Profiles", Field{"autoincrement", &ProfilesCaps::autoincrement}};
};

struct NetworkRateCaps {
  int32_t rate = 0;

  bool operator==(const NetworkRateCaps&) const = default;
  static constexpr Form kForm{"Network", Field{"Rate", &NetworkRateCaps::rate}};
};

struct MemoryCaps {
  bool throttling = false;

  bool operator==(const MemoryCaps&) const = default;
  static constexpr Form kForm{"Memory", Field{"Throttling", &MemoryCaps::throttling}};
};

struct LogsCaps {
  int32_t id = 0;
  int32_t maximumLogAge = -1;
  int32_t minimumFreeBytes = -1;

  bool operator==(const LogsCaps&) const = default;
  static constexpr Form kForm{"Logs", Field{"ID", &LogsCaps::id}, Field{"MaximumLogAge", &LogsCaps::maximumLogAge},
                              Field{"MinimumFreeBytes", &LogsCaps::minimumFreeBytes}};
};

struct GroupsCaps {
  bool isSupported = false;

  bool operator==(const GroupsCaps&) const = default;
  static constexpr Form kForm{"Groups", Field{"IsSupported", &GroupsCaps::isSupported}};
};

struct ExportCaps {
  bool ejectOnCompletion = false;
  bool canExport = false;
  bool isSupported = false;
  bool exportPsFileOnly = false;

  bool operator==(const ExportCaps&) const = default;
  static constexpr Form kForm{
      "Export", Field{"EjectOnCompletion", &ExportCaps::ejectOnCompletion}, Field{"CanExport", &ExportCaps::canExport},
      Field{"IsSupported", &ExportCaps::isSupported}, Field{"ExportPSFileOnly", &ExportCaps::exportPsFileOnly}};
};

struct AuditCaps {
  int32_t id = 0;
  bool isSupported = false;
  int32_t maxDays = -1;

  bool operator==(const AuditCaps&) const = default;
  static constexpr Form kForm{"Audit", Field{"ID", &AuditCaps::id}, Field{"IsSupported", &AuditCaps::isSupported},
                              Field{"MaxDays", &AuditCaps::maxDays}};
};

}  // namespace hx
