#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct HXAPI_Dewarper;

namespace hx {

/// The attributes of a camera's DigPTZ element. Their meaning is the plug-in's.
struct DewarpParameters {
  int32_t lens = 0;
  int32_t position = 0;
  int32_t scroll = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t r = 0;

  bool operator==(const DewarpParameters&) const = default;
};

/// The process's dewarp plug-in (<hxapi/plugins/dewarp.h>), for use from any thread. Until it is loaded, every
/// question is answered with false, 0 or an empty text.
class DewarpLibrary {
 public:
  /// What GetLoadState returns without the plug-in.
  static constexpr int32_t kNotLoaded = 1;

  /// Loads the plug-in from the host executable's folder, and says whether it is loaded. A server's document causes
  /// this call, so the search path is not used. The folder is looked in only the first time.
  static bool EnsureLoaded();
  /// The same from another folder.
  static bool Load(std::string_view folder);
  /// The plug-in leaves memory with its last dewarper.
  static void Unload();

  static int32_t GetLoadState();
  static bool IsCameraSpecificMode(int32_t mode);
  static bool IsDewarpMode(int32_t mode);
  static std::string GetModeName(int32_t mode);
  static int32_t GetModeFromName(const std::string& name);
  static int32_t GetModeForCamera(const std::string& oem, const std::string& name, const std::string& address);

  /// Null without the plug-in, or when it refuses.
  static std::shared_ptr<HXAPI_Dewarper> CreateDewarper(int32_t mode, const DewarpParameters& parameters);
};

}  // namespace hx
