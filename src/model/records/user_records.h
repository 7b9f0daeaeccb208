#pragma once

#include <string>

#include "core/guid.h"
#include "model/records/record_form.h"

// The elements that name users, their groups and their views.

namespace hx {

struct UserRef {
  std::string username;

  bool operator==(const UserRef&) const = default;
  static constexpr Form kForm{"User", Field{"Username", &UserRef::username}};
};

struct UserGroupSettings {
  std::string name;
  int32_t ptzPriority = -1;
  bool allAudio = false;
  bool allSerial = false;
  bool allSoftTrigger = false;

  bool operator==(const UserGroupSettings&) const = default;
};

/// Equal when the settings are, whatever the id.
struct UserGroupConfig : UserGroupSettings {
  Guid id;

  static constexpr Form kForm{"UserGroup",
                              Field{"ID", &UserGroupConfig::id},
                              Field{"Name", &UserGroupConfig::name},
                              Field{"PTZPriority", &UserGroupConfig::ptzPriority},
                              Field{"AllAudio", &UserGroupConfig::allAudio},
                              Field{"AllSerial", &UserGroupConfig::allSerial},
                              Field{"AllSoftTrigger", &UserGroupConfig::allSoftTrigger}};
};

struct ViewConfig {
  std::string name;
  int32_t index = -1;
  std::string desc;
  int32_t layout = -1;

  bool operator==(const ViewConfig&) const = default;
  static constexpr Form kForm{"View", Field{"Name", &ViewConfig::name}, Field{"Index", &ViewConfig::index},
                              Field{"Desc", &ViewConfig::desc}, Field{"Layout", &ViewConfig::layout}};
};

}  // namespace hx
