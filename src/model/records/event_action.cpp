#include "model/records/event_action.h"

#include "model/records/element_path.h"

namespace hx {
namespace {

using Path = ElementPath<EventAction>;
using Attribute = Path::Attribute;
using Step = Path::Step;
using enum EventActionKind;

constexpr Attribute kPluginId{"ID", &EventAction::pluginId};
constexpr Attribute kTarget{"Number", &EventAction::target};
constexpr Attribute kTargetAsId{"ID", &EventAction::target};
constexpr Attribute kName{"Name", &EventAction::name};

constexpr Step kDevices = Path::Element("Devices", kPluginId);
constexpr Step kDevice = Path::Element("Device", {"Number", &EventAction::deviceNumber});
constexpr Step kContext = Path::Optional("Context", "Number", &EventAction::context);
constexpr Step kVideo{"Video"};
constexpr Step kInput = Path::Element("Input", kTarget);
constexpr Step kPresetInput =
    Path::Element("Input", kTarget, {"Context", &EventAction::context}, {"DigPreset", &EventAction::digitalPreset});
constexpr Step kPtzInput =
    Path::Element("Input", kTarget, {"Parm", &EventAction::ptzParameter}, {"Opcode", &EventAction::ptzOpcode});
constexpr Step kViews = Path::Element("Views", kTargetAsId);
constexpr Step kTours = Path::Element("Tours", kTargetAsId);
constexpr Step kFolders = Path::Element("Folder", {"Name", &EventAction::folderPath});

constexpr KindPath<EventAction, EventActionKind> EventActionPath[] = {
    {kEmpty, {}},
    {kCamera, {{kDevices, kDevice, kContext, kVideo, kInput}, Path::kLastElement}},
    {kCameraPreset, {{kDevices, kDevice, kContext, kVideo, kPresetInput}}},
    {kVideoOutput,
     {{kDevices, kDevice, kContext, kVideo, Path::Element("Output", {"Number", &EventAction::videoOutput}), kInput}}},
    {kAudio, {{kDevices, kDevice, {"Audio"}, kInput}, Path::kLastElement}},
    {kTriggerOutput, {{kDevices, kDevice, {"Trigger"}, Path::Element("Output", kTarget)}, Path::kLastElement}},
    {kNotify,
     {{Step{"Notify"}, {"Profiles"}, Path::Element("smtp", {"ID", &EventAction::notifyProfile})}, Path::kLastElement}},
    {kArchive,
     {{Path::Element("Archives", kPluginId),
       Path::Element("Archive", {"UntilDone", &EventAction::untilDone}, kTargetAsId)}}},
    {kExportProfile, {{Step{"Export"}, Path::Element("Profile", kTargetAsId)}}},
    {kPtz, {{Step{"PTZ"}, kDevices, kDevice, kVideo, kPtzInput}}},
    {kView, {{kViews, Path::Element("View", kName)}}},
    {kViewInFolder, {{kViews, kFolders, Path::Element("View", kName)}}},
    {kPlaySound, {{Path::Element("PlaySound", {"Filename", &EventAction::name})}, Path::kLastElement}},
    {kTour, {{kTours, Path::Element("Tour", kName)}}},
    {kTourInFolder, {{kTours, kFolders, Path::Element("Tour", kName)}, Path::kLastElement}},
    {kSource, {{Step{"Source"}}}},
};

}  // namespace

EventActionKind ReadEventAction(EventAction& action, XmlElement element) {
  return ReadKind(EventActionPath, action, element, kEmpty, kRefused);
}

XmlNode WriteEventAction(const EventAction& action, XmlNode parent, EventActionKind kind) {
  if (kind < kEmpty || kind > kSource) return {};
  return WriteEventActionBody(action, XmlAppendChild(parent, "Action"), kind);
}

XmlNode WriteEventActionBody(const EventAction& action, XmlNode parent, EventActionKind kind) {
  return WriteKind(EventActionPath, action, parent, kind);
}

}  // namespace hx
