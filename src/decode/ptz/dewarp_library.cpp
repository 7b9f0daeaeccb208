/*
 * Keeps one plug-in for the whole process behind a mutex and a shared pointer. Questions take
 * their own reference under the lock and call the plug-in after releasing it, so Unload in another
 * thread cannot pull the code away from under a running call. A dewarper's deleter holds such a
 * reference as well, which lets the plug-in outlast Unload.
 */
#include "decode/ptz/dewarp_library.h"

#include <hxapi/plugins/dewarp.h>

#include <bit>
#include <mutex>

#include "core/text.h"
#include "platform/shared_library.h"

namespace hx {
namespace {

constexpr std::string_view kFileName = "dewarp.so";

struct Plugin {
  SharedLibrary module;
  decltype(&::CreateDewarper) createDewarper = nullptr;
  HXAPI_DewarpRegistry* registry = nullptr;
};

std::mutex pluginMutex;
std::shared_ptr<const Plugin> loadedPlugin;

std::shared_ptr<const Plugin> CurrentPlugin() {
  const std::lock_guard lock(pluginMutex);
  return loadedPlugin;
}

std::shared_ptr<const Plugin> LoadPlugin(std::string_view folder) {
  Plugin plugin{SharedLibrary::FromFolder(folder, kFileName)};
  const SharedLibrary& module = plugin.module;
  decltype(&GetRegister) getRegister = nullptr;
  // All four entry points must be there; the last two are only looked for, not kept.
  if (!module.Bind(plugin.createDewarper, "CreateDewarper") || !module.Bind(getRegister, "GetRegister") ||
      !module.Find("DeleteDewarper") || !module.Find("DewarperLoaded")) {
    return nullptr;
  }
  // May be null: the plug-in then still counts as loaded and can make dewarpers, while Ask gives
  // its fallbacks.
  plugin.registry = getRegister();
  return std::make_shared<const Plugin>(std::move(plugin));
}

/// The registry's answer, or `fallback` when there is no registry.
template <typename Result, typename Question>
Result Ask(Result fallback, Question question) {
  const std::shared_ptr<const Plugin> plugin = CurrentPlugin();
  // The answer becomes a Result while `plugin` is still held, so a name is a string of its own
  // before the plug-in can go.
  return plugin && plugin->registry ? Result(question(plugin->registry)) : fallback;
}

}  // namespace

bool DewarpLibrary::EnsureLoaded() {
  // Every camera of every configuration asks, and a look that finds nothing costs more than reading the camera.
  static std::once_flag lookedInHostFolder;
  // After Unload this does not look again, so the answer stays false until Load brings the plug-in
  // back.
  std::call_once(lookedInHostFolder, [] { Load(HostFolder()); });
  return CurrentPlugin() != nullptr;
}

bool DewarpLibrary::Load(std::string_view folder) {
  const std::lock_guard lock(pluginMutex);
  // Loading happens under the lock, so two threads cannot both load; once a plug-in is there,
  // `folder` is ignored.
  if (!loadedPlugin) loadedPlugin = LoadPlugin(folder);
  return loadedPlugin != nullptr;
}

void DewarpLibrary::Unload() {
  const std::lock_guard lock(pluginMutex);
  loadedPlugin.reset();
}

int32_t DewarpLibrary::GetLoadState() {
  return Ask(kNotLoaded, [](auto* registry) { return registry->ops->loadState(registry); });
}

bool DewarpLibrary::IsCameraSpecificMode(int32_t mode) {
  return Ask(false, [&](auto* registry) { return registry->ops->isCameraSpecificMode(registry, mode); });
}

bool DewarpLibrary::IsDewarpMode(int32_t mode) {
  return Ask(false, [&](auto* registry) { return registry->ops->isDewarpMode(registry, mode); });
}

std::string DewarpLibrary::GetModeName(int32_t mode) {
  return Ask(std::string(), [&](auto* registry) { return TextOrEmpty(registry->ops->modeName(registry, mode)); });
}

int32_t DewarpLibrary::GetModeFromName(const std::string& name) {
  return Ask(0, [&](auto* registry) { return registry->ops->modeFromName(registry, name.c_str()); });
}

int32_t DewarpLibrary::GetModeForCamera(const std::string& oem, const std::string& name, const std::string& address) {
  return Ask(0, [&](auto* registry) {
    return registry->ops->modeForCamera(registry, oem.c_str(), name.c_str(), address.c_str());
  });
}

std::shared_ptr<HXAPI_Dewarper> DewarpLibrary::CreateDewarper(int32_t mode, const DewarpParameters& parameters) {
  const std::shared_ptr<const Plugin> plugin = CurrentPlugin();
  const auto block = std::bit_cast<HXAPI_DewarpParameters>(parameters);
  HXAPI_Dewarper* dewarper = plugin ? plugin->createDewarper(mode, &block) : nullptr;
  // A shared_ptr built from a null pointer with a deleter would still run the deleter, which reads
  // `ops` through it.
  if (!dewarper) return nullptr;
  // The deleter keeps the plug-in's code in memory.
  return {dewarper, [plugin](HXAPI_Dewarper* done) { done->ops->destroy(done, 1); }};
}

}  // namespace hx
