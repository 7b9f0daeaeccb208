#pragma once

#include <string>

#include "model/records/record_form.h"

// The elements that describe disks, and the hours in which they are written to.

namespace hx {

struct StorageSettings {
  int64_t refreshIntervalSec = -1;
  int64_t smartIntervalSec = -1;
  std::string dailyLogTime;
  bool logCommandline = false;

  bool operator==(const StorageSettings&) const = default;
  static constexpr Form kForm{"Storage", Field{"RefreshIntervalSec", &StorageSettings::refreshIntervalSec},
                              Field{"SmartIntervalSec", &StorageSettings::smartIntervalSec},
                              Field{"DailyLogTime", &StorageSettings::dailyLogTime},
                              Field{"LogCommandline", &StorageSettings::logCommandline}};
};

struct DiskInfo {
  std::string name;
  std::string model;
  std::string serialNumber;
  std::string firmwareVersion;
  std::string driverVersion;
  int32_t capacity = -1;
  bool smartAvailable = false;
  bool smartEnabled = false;
  std::string controllerName;
  std::string unitName;
  std::string otherName;
  int32_t speed = -1;
  bool attached = false;
  uint16_t nonRaidPort = 65535;

  bool operator==(const DiskInfo&) const = default;
  static constexpr Form kForm{"Disk",
                              Field{"Name", &DiskInfo::name},
                              Field{"Model", &DiskInfo::model},
                              Field{"SerialNumber", &DiskInfo::serialNumber},
                              Field{"FirmwareVersion", &DiskInfo::firmwareVersion},
                              Field{"DriverVersion", &DiskInfo::driverVersion},
                              Field{"Capacity", &DiskInfo::capacity},
                              Field{"SmartAvailable", &DiskInfo::smartAvailable},
                              Field{"SmartEnabled", &DiskInfo::smartEnabled},
                              Field{"ControllerName", &DiskInfo::controllerName},
                              Field{"UnitName", &DiskInfo::unitName},
                              Field{"OtherName", &DiskInfo::otherName},
                              Field{"Speed", &DiskInfo::speed},
                              Field{"Attached", &DiskInfo::attached},
                              Field{"NonRaidPort", &DiskInfo::nonRaidPort},
                              Form{"Drives"},
                              Form{"Attributes"},
                              Returned{"Thresholds"}};
};

/// One of a disk's self-monitoring values.
struct SmartAttribute {
  int32_t id = 0;
  int32_t flag = -1;
  int32_t currentValue = -1;
  int32_t worstValue = -1;
  int32_t rawValue = -1;
  int32_t thresholdValue = -1;
  bool advisoryBit = false;
  bool preFailBit = false;
  bool offlineCollectionBit = false;
  bool performanceBit = false;
  bool errorRateBit = false;
  bool errorCountBit = false;
  bool selfPreserving = false;
  int32_t threshold = -1;
  int32_t minThreshold = -1;
  int32_t maxThreshold = -1;

  bool operator==(const SmartAttribute&) const = default;
  static constexpr Form kForm{"Attribute",
                              Field{"Id", &SmartAttribute::id},
                              Field{"Flag", &SmartAttribute::flag},
                              Field{"CurrentValue", &SmartAttribute::currentValue},
                              Field{"WorstValue", &SmartAttribute::worstValue},
                              Field{"RawValue", &SmartAttribute::rawValue},
                              Field{"ThresholdValue", &SmartAttribute::thresholdValue},
                              Field{"AdvisoryBit", &SmartAttribute::advisoryBit},
                              Field{"PreFailBit", &SmartAttribute::preFailBit},
                              Field{"OfflineCollectionBit", &SmartAttribute::offlineCollectionBit},
                              Field{"PerformanceBit", &SmartAttribute::performanceBit},
                              Field{"ErrorRateBit", &SmartAttribute::errorRateBit},
                              Field{"ErrorCountBit", &SmartAttribute::errorCountBit},
                              Field{"SelfPreserving", &SmartAttribute::selfPreserving},
                              Field{"Threshold", &SmartAttribute::threshold},
                              Field{"MinThreshold", &SmartAttribute::minThreshold},
                              Field{"MaxThreshold", &SmartAttribute::maxThreshold}};
};

struct DriveInfo {
  std::string name;

  bool operator==(const DriveInfo&) const = default;
  static constexpr Form kForm{"Drive", Field{"Name", &DriveInfo::name}};
};

struct LevelInfo {
  std::string name;
  int32_t value = -1;

  bool operator==(const LevelInfo&) const = default;
  static constexpr Form kForm{"Level", Field{"Name", &LevelInfo::name}, Field{"Value", &LevelInfo::value}};
};

struct TimeLapseHours {
  int32_t firstHour = -1;
  int32_t lastHour = -1;
  int64_t timeLapse = -1;

  bool operator==(const TimeLapseHours&) const = default;
  static constexpr Form kForm{"Entry", Field{"FirstHour", &TimeLapseHours::firstHour},
                              Field{"LastHour", &TimeLapseHours::lastHour},
                              Field{"TimeLapse", &TimeLapseHours::timeLapse}};
};

struct RecordHours {
  int32_t firstHour = -1;
  int32_t lastHour = -1;
  int32_t record = 0;

  bool operator==(const RecordHours&) const = default;
  static constexpr Form kForm{"Entry", Field{"FirstHour", &RecordHours::firstHour},
                              Field{"LastHour", &RecordHours::lastHour}, Field{"Record", &RecordHours::record}};
};

}  // namespace hx
