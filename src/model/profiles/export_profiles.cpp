#include "model/profiles/export_profiles.h"

#include "model/sources/source_lists.h"
#include "model/sources/sources.h"

namespace hx {

void ExportProfiles::ParseExportProfiles(XmlElement section) {
  if (!section) return;
  std::map<uint32_t, Profile> profiles;
  for (const XmlElement element : section.Children("Profile")) {
    // A missing id reads as 0; one that 32 bits do not hold would stand for profile 0 then.
    if (element.Misfits("ID", kWordField)) continue;
    const auto profile = RecordRead<ExportProfile>(element);
    if (!profile.name.empty()) profiles[static_cast<uint32_t>(profile.id)] = {profile, CollectProfileDevices(element)};
  }
  profiles_ = SortedTable(std::move(profiles));
}

std::vector<uint32_t> ExportProfiles::CollectProfileDevices(XmlElement profile) const {
  std::vector<uint32_t> ids;
  // A profile names what the server will export, whether or not this client sees it.
  for (const SourceRefEntry& source : ReadAllSourceReferences(profile, sources_.modules())) {
    ids.push_back(source.id.value);
  }
  return ids;
}

bool ExportProfiles::GetExportProfileInfo(HXAPI_ExportProfileInfo& info) const {
  const Profile* profile = info.size == sizeof info ? profiles_.Find(info.profileId) : nullptr;
  if (!profile) return false;
  info.name = profile->name.c_str();
  info.before = profile->before;
  info.after = profile->after;
  info.burnOpticalMedia = profile->burnOpticalMedia;
  info.programStreamOnly = profile->exportPsFileOnly;
  info.exportPath = profile->exportPath.c_str();
  info.exportName = profile->exportName.c_str();
  info.sourceCount = static_cast<uint32_t>(profile->sourceIds.size());
  info.sources = profile->sourceIds.empty() ? nullptr : profile->sourceIds.data();
  return true;
}

}  // namespace hx
