#include "control/ptz/ptz_presets.h"

#include <hxapi/ptz.h>

#include <iterator>
#include <map>
#include <utility>

#include "control/ptz/ptz_config_request.h"
#include "core/copy_out.h"

namespace hx {
namespace {

constexpr int32_t kUnknownCamera = HXAPI_FAILED;
constexpr int32_t kNoSuchPreset = HXAPI_PRESET_BAD_NUMBER;

int32_t ResultOfList(bool sent) { return sent ? int32_t{HXAPI_OK} : int32_t{HXAPI_PRESET_LIST_NOT_SENT}; }

/// Sends the list as `edit` leaves a copy of it, and keeps that copy only once the request is queued: a refused one
/// leaves the list as the server has it, and the next request carries no change that the host was told had failed.
template <typename List, typename Edit>
bool SendChanged(const List& list, Edit edit) {
  auto changed = list.presets();
  edit(changed);
  if (!list.Send(changed)) return false;
  list.presets() = std::move(changed);
  return true;
}

// The two kinds of list have the same operations. PtzPresets has checked the number: for Create and Rename that it is
// in range, for the others that it exists.

/// The server knows the names, and the camera itself the positions.
struct MechanicalList {
  using Presets = std::map<int32_t, PtzPreset>;

  SourceId id;
  CameraRecord& camera;
  PtzCommands& commands;
  RequestSender& requests;

  Presets& presets() const { return camera.ptz.presets; }
  int32_t maximum() const { return camera.ptz.maxPresets; }
  bool Send(const Presets& list) const { return SendPTZConfig(requests, camera, list); }

  bool Goto(int32_t number) const { return Command(PtzOpcode::kGotoPreset, number) == HXAPI_OK; }
  int32_t Store(int32_t number) const { return Command(PtzOpcode::kStorePreset, number); }

  int32_t Create(int32_t number, std::string_view name) const {
    if (!commands.MaySteer()) return HXAPI_PRESET_COMMAND_NOT_SENT;
    const bool sent = SendChanged(*this, [&](Presets& list) { list[number] = {std::string(name), {}}; });
    return sent ? Command(PtzOpcode::kStorePreset, number) : HXAPI_PRESET_LIST_NOT_SENT;
  }

  /// A number that is not listed yet names whatever position the camera keeps under it.
  int32_t Rename(int32_t number, std::string_view name) const {
    return ResultOfList(SendChanged(*this, [&](Presets& list) { list[number].name = name; }));
  }

  int32_t Delete(int32_t number) const {
    if (!commands.MaySteer()) return HXAPI_PRESET_COMMAND_NOT_SENT;
    const bool sent = SendChanged(*this, [&](Presets& list) { list.erase(number); });
    return sent ? Command(PtzOpcode::kClearPreset, number) : HXAPI_PRESET_LIST_NOT_SENT;
  }

  int32_t Command(PtzOpcode opcode, int32_t number) const {
    if (!commands.SendPTZCommand(id, opcode, static_cast<uint32_t>(number))) return HXAPI_PRESET_COMMAND_NOT_SENT;
    return HXAPI_OK;
  }
};

/// The positions are part of the list.
struct DigitalList {
  using Presets = std::map<int32_t, DigitalPTZPreset>;

  DigitalPTZCamera& view;
  const CameraRecord& camera;
  CameraDigitalPtz& settings;
  RequestSender& requests;

  Presets& presets() const { return settings.presets; }
  int32_t maximum() const { return settings.maxPresets; }
  bool Send(const Presets& list) const { return SendPTZConfig(requests, camera, settings, list, view.holder()); }

  bool Goto(int32_t number) const {
    const DigitalPTZPreset& preset = presets().at(number);
    view.holder()->SetSetting(preset.subMode);
    view.MoveTo(preset);
    return true;
  }

  int32_t Store(int32_t number) const {
    return ResultOfList(SendChanged(*this, [&](Presets& list) { view.StorePosition(list.at(number)); }));
  }

  int32_t Create(int32_t number, std::string_view name) const {
    return ResultOfList(SendChanged(*this, [&](Presets& list) {
      DigitalPTZPreset& preset = list[number] = DigitalPTZPreset();
      preset.name = name;
      view.StorePosition(preset);
    }));
  }

  int32_t Rename(int32_t number, std::string_view name) const {
    if (!presets().contains(number)) return kNoSuchPreset;
    return ResultOfList(SendChanged(*this, [&](Presets& list) { list.at(number).name = name; }));
  }

  int32_t Delete(int32_t number) const {
    return ResultOfList(SendChanged(*this, [&](Presets& list) { list.erase(number); }));
  }
};

bool InRange(const auto& list, int32_t number) { return number >= 1 && number <= list.maximum(); }

}  // namespace

template <typename Result, typename Action>
Result PtzPresets::WithList(SourceId id, Result unknown, Action action) {
  CameraRecord* camera = cameras_.FindCamera(id);
  if (!camera) return unknown;
  if (DigitalPTZCamera* view = digitalPtzCameras_.Find(id)) {
    return action(DigitalList{*view, *camera, digitalSettings_.Of(cameras_.Resolve(id)), requests_});
  }
  return action(MechanicalList{id, *camera, commands_, requests_});
}

int32_t PtzPresets::NumPTZPresets(SourceId id) {
  return WithList(id, 0, [](const auto& list) { return static_cast<int32_t>(list.presets().size()); });
}

int32_t PtzPresets::GetPTZPresetId(SourceId id, uint32_t index) {
  return WithList(id, kUnknownCamera, [&](const auto& list) {
    return index < list.presets().size() ? std::next(list.presets().begin(), index)->first : int32_t{HXAPI_FAILED};
  });
}

bool PtzPresets::GetPTZPresetName(SourceId id, int32_t number, char* buffer, uint32_t size) {
  return WithList(id, false, [&](const auto& list) {
    const auto found = list.presets().find(number);
    if (found == list.presets().end()) return false;
    CopyTextCut(found->second.name, buffer, size);
    return true;
  });
}

bool PtzPresets::GotoPreset(SourceId id, int32_t number) {
  return WithList(id, false, [&](const auto& list) { return list.presets().contains(number) && list.Goto(number); });
}

int32_t PtzPresets::SetPreset(SourceId id, int32_t number) {
  return WithList(id, kUnknownCamera, [&](const auto& list) {
    return list.presets().contains(number) ? list.Store(number) : kNoSuchPreset;
  });
}

int32_t PtzPresets::CreatePreset(SourceId id, std::string_view name) {
  return WithList(id, kUnknownCamera, [&](const auto& list) {
    int32_t number = 1;
    while (list.presets().contains(number)) ++number;
    return InRange(list, number) ? list.Create(number, name) : kNoSuchPreset;
  });
}

int32_t PtzPresets::CreatePresetById(SourceId id, int32_t number, std::string_view name) {
  return WithList(id, kUnknownCamera,
                  [&](const auto& list) { return InRange(list, number) ? list.Create(number, name) : kNoSuchPreset; });
}

int32_t PtzPresets::RenamePreset(SourceId id, int32_t number, std::string_view name) {
  return WithList(id, kUnknownCamera,
                  [&](const auto& list) { return InRange(list, number) ? list.Rename(number, name) : kNoSuchPreset; });
}

int32_t PtzPresets::DeletePreset(SourceId id, int32_t number) {
  return WithList(id, kUnknownCamera, [&](const auto& list) {
    return list.presets().contains(number) ? list.Delete(number) : kNoSuchPreset;
  });
}

}  // namespace hx
