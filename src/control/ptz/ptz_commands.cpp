#include "control/ptz/ptz_commands.h"

#include <hxapi/ptz.h>

#include <array>

namespace hx {
namespace {

struct AxisCodes {
  std::array<uint32_t, 3> moves;  ///< The opcodes for the directions -1, 0 and +1.
  uint32_t setSpeed;
  uint32_t fastest;  ///< Speed codes run from 1 to this.
  int32_t PtzSpeeds::*speed;
  void (DigitalPTZCamera::*digitalMove)(int32_t);  ///< Null when a digital-PTZ camera lacks the axis.
};

/// In the order of PtzAxis. Servers take the iris speed under the opcode of the zoom speed.
constexpr AxisCodes kAxes[] = {
    {{33, 32, 34}, 39, 63, &PtzSpeeds::pan, &DigitalPTZCamera::Pan},
    {{52, 54, 53}, 46, 63, &PtzSpeeds::tilt, &DigitalPTZCamera::Tilt},
    {{18, 31, 17}, 30, 4, &PtzSpeeds::zoom, &DigitalPTZCamera::Zoom},
    {{13, 63, 12}, 16, 63, &PtzSpeeds::focus, nullptr},
    {{11, 62, 10}, 30, 63, &PtzSpeeds::iris, nullptr},
};

const AxisCodes& CodesOf(PtzAxis axis) { return kAxes[static_cast<size_t>(axis)]; }

}  // namespace

bool PtzCommands::Move(SourceId id, PtzAxis axis, int32_t direction) {
  const AxisCodes& codes = CodesOf(axis);
  const CameraRecord* camera = cameras_.FindCamera(id);
  if (!camera) return false;
  if (DigitalPTZCamera* digital = digitalPtzCameras_.Find(id)) {
    // A step counts as made only where the view can go, as HXAPI_CanDigitalPTZ tells.
    if (!codes.digitalMove || (direction != 1 && direction != -1)) return false;
    std::array<int32_t, 3> along{};
    along[static_cast<size_t>(axis)] = direction;
    if (digital->CanMove(along[0], along[1], along[2]) != HXAPI_OK) return false;
    (digital->*codes.digitalMove)(direction);
    return true;
  }
  if (direction < -1 || direction > 1) return false;
  const int32_t column = direction + 1;
  const int32_t speed = direction == 0 ? 0 : camera->ptz.speeds.*codes.speed;
  return SendPTZCommand(id, PtzOpcode{codes.moves[static_cast<size_t>(column)]}, static_cast<uint32_t>(speed));
}

bool PtzCommands::SetSpeed(SourceId id, PtzAxis axis, uint32_t percent) {
  const AxisCodes& codes = CodesOf(axis);
  CameraRecord* camera = cameras_.FindCamera(id);
  if (!camera || percent > HXAPI_PTZ_FULL_SPEED) return false;
  DigitalPTZCamera* digital = digitalPtzCameras_.Find(id);
  if (digital && !codes.digitalMove) return false;

  const uint32_t code = 1 + percent * (codes.fastest - 1) / HXAPI_PTZ_FULL_SPEED;
  PtzSpeeds& speeds = digital ? digital->speeds() : camera->ptz.speeds;
  speeds.*codes.speed = static_cast<int32_t>(code);
  return digital || SendPTZCommand(id, PtzOpcode{codes.setSpeed}, code);
}

int32_t PtzCommands::PTZArbCmd(SourceId id, uint32_t value) {
  if (!cameras_.Find(id)) return HXAPI_FAILED;
  return SendPTZCommand(id, PtzOpcode::kArbitrary, value) ? 1 : 0;
}

bool PtzCommands::SendPTZCommand(SourceId id, PtzOpcode opcode, uint32_t parameter) {
  const CameraRecord* camera = cameras_.Find(id);
  if (!camera || !MaySteer()) return false;

  const Request request = requests_.BuildRequestEnvelope("PTZ");
  request.body.Set("ID", static_cast<int32_t>(camera->ptz.moduleId != 0 ? camera->ptz.moduleId : id.moduleId()));
  XmlNode node = XmlAppendChild(request.body, "Devices").Set("ID", id.moduleId());
  node = XmlAppendChild(node, "Device").Set("Number", id.deviceNumber());
  if (camera->ptz.inContext) node = XmlAppendChild(node, "Context").Set("Number", id.context());
  XmlAppendChild(XmlAppendChild(node, "Video"), "Input")
      .Set("Number", id.inputNumber())
      .Set("Opcode", opcode)
      .Set("Parm", parameter);
  return requests_.SendRequest(packet::kPtzCommand, request, "PTZ");
}

}  // namespace hx
