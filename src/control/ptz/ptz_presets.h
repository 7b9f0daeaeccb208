#pragma once

#include <string_view>

#include "control/ptz/ptz_commands.h"

namespace hx {

/// The presets of mechanical cameras and of digital-PTZ cameras; the latter share those of their source camera.
///
/// The server takes a camera's list whole, so a change is made to a copy of the list, which is sent, and which the
/// mirror takes only once the request is queued.
/// Unless said otherwise, results are those of the exports.
class PtzPresets {
 public:
  /// All five must outlive this object.
  PtzPresets(Cameras& cameras, DigitalPTZSettings& digitalSettings, DigitalPTZCameras& digitalPtzCameras,
             PtzCommands& commands, RequestSender& requests)
      : cameras_(cameras),
        digitalSettings_(digitalSettings),
        digitalPtzCameras_(digitalPtzCameras),
        commands_(commands),
        requests_(requests) {}

  int32_t NumPTZPresets(SourceId id);
  int32_t GetPTZPresetId(SourceId id, uint32_t index);
  bool GetPTZPresetName(SourceId id, int32_t number, char* buffer, uint32_t size);

  bool GotoPreset(SourceId id, int32_t number);
  int32_t SetPreset(SourceId id, int32_t number);
  int32_t CreatePreset(SourceId id, std::string_view name);
  int32_t CreatePresetById(SourceId id, int32_t number, std::string_view name);
  int32_t RenamePreset(SourceId id, int32_t number, std::string_view name);
  int32_t DeletePreset(SourceId id, int32_t number);

 private:
  /// Calls `action` with the preset list behind the id, of whichever kind. An unknown id gives `unknown`.
  template <typename Result, typename Action>
  Result WithList(SourceId id, Result unknown, Action action);

  Cameras& cameras_;
  DigitalPTZSettings& digitalSettings_;
  DigitalPTZCameras& digitalPtzCameras_;
  PtzCommands& commands_;
  RequestSender& requests_;
};

}  // namespace hx
