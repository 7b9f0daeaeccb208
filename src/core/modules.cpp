/*
 * Turns a configuration's module section into two things: the registry, which owns copies of names
 * and versions, and a list of records whose texts stay in the document. ParseModules fills both in
 * one pass; the lookups then read only the registry, through one map from name to id and one from
 * id to description.
 */
#include "core/modules.h"

#include "core/source_id.h"
#include "core/text.h"
#include "platform/debug_log.h"

namespace hx {
namespace {

// The name and version come from `named` and the file name from `file`, so a plug-in can carry its
// module's name. A nonzero `openCode` forces `opened` to 0.
HXAPI_Module Describe(XmlElement named, XmlElement file, uint32_t opened, uint32_t openCode) {
  return {.name = named.Text("Name").data(),
          .fileName = file.Text("Filename").data(),
          .version = named.Text("Version").data(),
          .opened = openCode == 0 ? opened : 0,
          .openCode = openCode};
}

}  // namespace

std::vector<HXAPI_Module> hxPlugin::ParseModules(XmlElement section) {
  ids_.clear();
  descriptions_.clear();
  // The records point into the document, because a repeated id replaces the registry's own texts.
  std::map<uint32_t, XmlElement> registered;
  std::vector<HXAPI_Module> records;
  for (const XmlElement module : section.Children("Module")) {
    if (const auto id = module.UInt("ID")) {
      Description description{std::string(module.Text("Name")), std::string(module.Text("Version"))};
      // An id outside the module bits is logged but still registered, so GetPluginId finds it
      // while GetSourceModuleId answers 0.
      if (!kModuleField.Holds(*id)) {
        DebugLog("the module %.64s has the id 0x%08x, which lies outside the module bits: its sources take none",
                 description.name.c_str(), *id);
      }
      if (EqualsIgnoringCase(description.name, "core")) coreVersion_ = description.version;
      // This copies the name, so it has to come before the description is moved away. If a name
      // repeats, the last id wins.
      ids_[description.name] = *id;
      descriptions_[*id] = std::move(description);
      registered[*id] = module;
    }
    for (const XmlElement library : module.Children("Library")) records.push_back(Describe(library, library, 1, 0));
    for (const XmlElement plugin : module.Children("Plugin")) {
      const auto id = plugin.UInt("ID");
      // A plug-in is matched by its own id, not by the element around it, and is dropped unless
      // that module came earlier or is the enclosing one.
      if (!id || !registered.contains(*id)) continue;
      records.push_back(
          Describe(registered[*id], plugin, plugin.UInt("Opened").value_or(0), plugin.UInt("OpenCode").value_or(0)));
    }
  }
  return records;
}

uint32_t hxPlugin::GetPluginId(std::string_view name, uint32_t whenAbsent) const {
  const auto found = ids_.find(name);
  return found == ids_.end() ? whenAbsent : found->second;
}

uint32_t hxPlugin::GetSourceModuleId(std::string_view name) const {
  const uint32_t id = GetPluginId(name);
  return kModuleField.Holds(id) ? id : 0;
}

const hxPlugin::Description* hxPlugin::Find(uint32_t id) const {
  const auto found = descriptions_.find(id);
  return found == descriptions_.end() ? nullptr : &found->second;
}

}  // namespace hx
