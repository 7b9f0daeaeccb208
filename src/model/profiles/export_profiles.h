#pragma once

#include <hxapi/profiles.h>

#include "core/sorted_table.h"
#include "model/records/profile_records.h"

namespace hx {

class Sources;

/// The exports that event links can start on the server.
class ExportProfiles {
 public:
  struct Profile : ExportProfile {
    /// Only those that existed when the profile was read.
    std::vector<uint32_t> sourceIds;
  };

  explicit ExportProfiles(const Sources& sources) : sources_(sources) {}

  /// Takes a configuration's `Export` section, which may be absent.
  void ParseExportProfiles(XmlElement section);

  const SortedTable<uint32_t, Profile>& profiles() const { return profiles_; }

  /// False for a wrong size or an unknown profile.
  bool GetExportProfileInfo(HXAPI_ExportProfileInfo& info) const;

 private:
  std::vector<uint32_t> CollectProfileDevices(XmlElement profile) const;

  const Sources& sources_;
  SortedTable<uint32_t, Profile> profiles_;
};

}  // namespace hx
