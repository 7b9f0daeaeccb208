#pragma once

#include <hxapi/access_control.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/sorted_table.h"
#include "core/xml.h"
#include "model/devices/device_record.h"

namespace hx {

/// A door, reader or sensor of a panel, or a group of them.
struct AccessControlInput {
  int32_t id = 0;
  /// The panel's own name for it.
  std::string deviceId;
  std::string name;
  uint32_t actionBitmask = 0;
  uint32_t type = 0;
  uint32_t direction = 0;
  int64_t temporaryActionTimeout = 0;
  int64_t maxTemporaryActionTimeout = 0;
  /// The numbers of the inputs that it groups.
  std::vector<uint32_t> members;

  /// `owner` is its panel. The caller has tested the least size. Returns a bit for each field that found no room.
  int32_t CopyOut(SourceId owner, HXAPI_AccessControlSensorInfo& info) const;
};

/// The value that a panel has for one property of its plug-in's templates.
struct AccessTemplateValue {
  uint32_t id = 0;
  std::string name;
  SecretText value;
};

/// An access-control panel.
class AccessControlDevice : public DeviceConnection {
 public:
  using Inputs = SortedTable<int32_t, AccessControlInput>;

  /// Reads a `Device`. A second one for the same panel replaces everything but the template values, to which it adds.
  void ParseAccessControlDevice(XmlElement element);

  // As an IP device has them.
  const std::string& vendor() const { return *pluginDescription; }
  const std::string& DisplayName() const { return name; }

  /// What it asks of an operator: an HXAPI_AUTHENTICATION_* value.
  int32_t Requirement() const;

  /// The input with the low 8 bits of the id, or null.
  const AccessControlInput* FindInput(SourceId id) const;

  size_t propertyCount() const { return properties_.size(); }
  /// The result is the export's. Whoever calls this tests the rights.
  int32_t CopyTemplateProperty(HXAPI_TemplateValue& info, uint32_t index) const;

  uint32_t pluginId = 0;
  /// Never null; the panels of a plug-in share it.
  std::shared_ptr<const std::string> pluginDescription;
  int32_t number = 0;
  std::string name;
  std::string firmware;
  std::string serial;
  bool requireSecondLogin = false;
  bool requireAccessCode = false;
  Inputs inputs;
  Inputs inputGroups;

  /// Who this client is to the panel; empty until the host has logged in.
  std::string operatorId;
  SecretText accessCode;

 private:
  void ReadProperty(XmlElement element);

  std::vector<AccessTemplateValue> properties_;
  std::map<std::pair<uint32_t, std::string>, size_t> propertyPositions_;  // By id and name.
};

}  // namespace hx
