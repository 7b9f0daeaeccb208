/*
 * Turns XML sources and actions into the interface's kinds and ids, and back, holding no state of
 * its own. Reading goes from element to shape and number parts, then through a range check, and
 * ends by packing the parts into one 32-bit id. Writing unpacks the id again, picks the shape from
 * the kind and leaves the element to the shape's writer. The write-back functions at the end
 * compare the host's value with the one read, and copy the sent XML as it stands when the two
 * agree.
 */
#include "control/events/event_translation.h"

#include "control/events/event_codes.h"
#include "model/sources/source_ids.h"

namespace hx {
namespace {

// Without a separate opcode, a PTZ command shares one 32-bit value: 0x00030005 is opcode 3 with
// parameter 5.
constexpr int kOpcodeShift = 16;
constexpr uint32_t kParameterMask = 0xFFFF;

/// The shape that stands for this one in the code tables.
EventSourceKind Listed(EventSourceKind shape) {
  // Hosts get one kind for both buttons and one for both access shapes. The difference survives
  // beside the kind: in videoButton for buttons, and in the sub value for access inputs.
  if (shape == EventSourceKind::kVideoButton) return EventSourceKind::kDeviceButton;
  return shape == EventSourceKind::kAccessAlert ? EventSourceKind::kAccessAlarm : shape;
}

// The folder variants need no kind of their own, because a folder path that is not empty tells
// them apart when the action is written again.
EventActionKind Listed(EventActionKind shape) {
  if (shape == EventActionKind::kViewInFolder) return EventActionKind::kView;
  if (shape == EventActionKind::kTourInFolder) return EventActionKind::kTour;
  return shape == EventActionKind::kSource ? EventActionKind::kCamera : shape;
}

// Undoes the choice of kind in EventSourceToApi. The order matters: "any source" is known by its
// id alone, since its kind stays HXAPI_SOURCE_NONE, so the id must be looked at first. A health
// source has one kind for all its shapes and keeps the actual one in its sub value. An access
// input with sub value 0 is an alert; other values go on to the map.
EventSourceKind ShapeOf(const EventSourceInfo& info) {
  if (info.id == HXAPI_ANY_SOURCE) return EventSourceKind::kAny;
  if (info.kind == HXAPI_SOURCE_HEALTH) return HealthEventMap.ToElement(info.subValue);
  if (info.kind == HXAPI_SOURCE_BUTTON && info.videoButton) return EventSourceKind::kVideoButton;
  if (info.kind == HXAPI_SOURCE_ACCESS_INPUT && info.subValue == 0) return EventSourceKind::kAccessAlert;
  return EventSourceKindMap.ToElement(info.kind);
}

/// Whether the parts of an id that a document gives fit their fields. `number` is the innermost part.
bool PartsFit(XmlElement element, uint32_t module, uint32_t device, uint32_t context, uint32_t number,
              const NumberField& numberField) {
  // Packing has no room for a part that is too large, so each part is checked before an id is made
  // of them. The caller chooses the field of the innermost number, whose width depends on the
  // shape.
  return FitsField(element, "module id", kModuleField, module) &&
         FitsField(element, "device number", kDeviceNumberField, device) &&
         FitsField(element, "context", kContextField, context) && FitsField(element, "number", numberField, number);
}

/// The field of the innermost number of a source that makes its id of parts, or null for a shape that does not.
const NumberField* ComposedField(EventSourceKind shape) {
  using enum EventSourceKind;
  // Null does not mean that the source is refused, but that its id is not packed from module,
  // device, context and number. SourceFits then applies the check that suits such a shape, if it
  // has one.
  switch (shape) {
    case kSoftTrigger:
    case kTimeTrigger:
    case kAutoConnection:
    case kPosKeyword:
    case kPosProfile:
    case kSourceGroup:
    case kSerialStatus:
    case kArchiveTask:
    case kAny:
    case kDefault:
    case kNone: return nullptr;
    case kTriggerInput:
    case kAccessAlarm:
    case kAccessAlert: return &kPortField;
    default: return &kInputField;
  }
}

bool SourceFits(const EventSource& source, EventSourceKind shape, XmlElement element) {
  using enum EventSourceKind;
  if (shape == kRefused) return false;
  if (const NumberField* field = ComposedField(shape)) {
    return PartsFit(element, source.pluginId, source.deviceNumber, source.context, source.number, *field);
  }
  // Left here are the shapes without a composed id. A serial status carries its port in the device
  // number, whereas a POS keyword carries it in the number. The default covers ids that are taken
  // whole, such as those of source groups and POS profiles, and shapes without an id.
  switch (shape) {
    case kSoftTrigger:
    case kTimeTrigger:
    case kAutoConnection: return FitsField(element, "number", kTriggerNumberField, source.number);
    case kPosKeyword: return FitsField(element, "port", kDeviceNumberField, source.number);
    case kSerialStatus: return FitsField(element, "port", kDeviceNumberField, source.deviceNumber);
    default: return true;
  }
}

// An archive id fills all the bits below the module, so zeros stand in for device and context.
// Shapes under the default, such as a notification, pass without a range check.
bool ActionFits(const EventAction& action, EventActionKind shape, XmlElement element) {
  using enum EventActionKind;
  switch (shape) {
    case kRefused: return false;
    case kCamera:
    case kCameraPreset:
    case kVideoOutput:
    case kAudio:
    case kPtz:
      return PartsFit(element, action.pluginId, action.deviceNumber, action.context, action.target, kInputField);
    case kTriggerOutput:
      return PartsFit(element, action.pluginId, action.deviceNumber, action.context, action.target, kPortField);
    case kArchive: return PartsFit(element, action.pluginId, 0, 0, action.target, kArchiveIdField);
    default: return true;
  }
}

/// The number of the innermost thing that a source names. Some kinds have more bits for it than a camera's input.
uint32_t NumberOf(const EventSourceInfo& info) {
  // Must take apart each id in the way that EventSourceToApi put it together; a kind that gets
  // another id layout there needs its counterpart here.
  const SourceId id{info.id};
  switch (info.kind) {
    case HXAPI_SOURCE_SOFT_TRIGGER:
    case HXAPI_SOURCE_TIME_TRIGGER:
    case HXAPI_SOURCE_AUTO_CONNECTION: return TriggerNumber(id);
    case HXAPI_SOURCE_POS_PORT: return id.deviceNumber();
    case HXAPI_SOURCE_POS_PROFILE:
    case HXAPI_SOURCE_GROUP: return id.value;
    case HXAPI_SOURCE_ACCESS_INPUT: return AccessInputNumber(id);
    case HXAPI_SOURCE_INPUT_TRIGGER: return id.value & kPortField.last;
    default: return id.inputNumber();
  }
}

/// Nothing when a number lies outside its field.
std::optional<EventActionKind> ReadAction(EventAction& action, XmlElement element) {
  // A missing Action is no failure: it reads as kNone, which passes the check. An empty result is
  // kept for a refused shape or a number out of range, so callers can tell "no action" from
  // "cannot be held".
  const XmlElement child = element.Child("Action");
  const EventActionKind shape = child ? ReadEventAction(action, child) : EventActionKind::kNone;
  return ActionFits(action, shape, child) ? std::optional(shape) : std::nullopt;
}

uint32_t Compose(const EventAction& action) {
  return SourceId::Make(action.pluginId, action.deviceNumber, action.target, action.context).value;
}

// The reverse of Compose for ids with a camera's layout. Callers overwrite the target for kinds
// whose innermost number has more bits or whose id is not composed.
EventAction Split(SourceId id) {
  EventAction action;
  action.pluginId = id.moduleId();
  action.deviceNumber = id.deviceNumber();
  action.target = id.inputNumber();
  action.context = id.context();
  return action;
}

using ActionWriter = XmlNode (*)(const EventAction&, XmlNode, EventActionKind);

// The writer is a parameter so that the form with the Action around it and the bare body share one
// way of unpacking.
bool WriteLinkAction(const EventTargetInfo& target, XmlNode element, ActionWriter write) {
  if (target.linkKind == HXAPI_LINK_NONE) return true;
  // This split is a starting point; the cases below replace the parts that a kind keeps elsewhere
  // or in a wider field.
  EventAction action = Split({target.id});
  switch (target.linkKind) {
    case HXAPI_LINK_OUTPUT_VIDEO: action.videoOutput = target.extra; break;
    case HXAPI_LINK_OUTPUT_TRIGGER: action.target = target.id & kPortField.last; break;
    case HXAPI_LINK_NOTIFY: action.notifyProfile = target.id; break;
    case HXAPI_LINK_VIDEO_RECALL: action.target = target.id; break;
    case HXAPI_LINK_PTZ:
      // With a known opcode all of `extra` is the parameter, which may then be negative or wider
      // than 16 bits. Without one it is split in half. So 0x00020007 means parameter 131079 when
      // the opcode is known, but opcode 2 with parameter 7 when it is not.
      action.ptzParameter = static_cast<int32_t>(target.ptzOpcode ? target.extra : target.extra & kParameterMask);
      action.ptzOpcode = target.ptzOpcode.value_or(static_cast<int32_t>(target.extra >> kOpcodeShift));
      break;
    case HXAPI_LINK_ARCHIVE:
      // An archive has no device: all that lies below the module is its id.
      action.target = target.id & kArchiveIdField.last;
      action.untilDone = target.extra != 0;
      break;
    default: break;
  }
  return static_cast<bool>(write(action, element, LinkActionMap.ToElement(target.linkKind)));
}

}  // namespace

// A parameter of -1 is stored as 0xFFFFFFFF, whose upper half would look like an opcode; the
// comparison with the stored value catches that case. If the stored opcode is 4 and the host sends
// 9, the result is opcode 4 with parameter 9. If it sends a different value with a filled upper
// half, such as 0x00020001, ptzOpcode stays as it was and the writer takes opcode 2 from `extra`.
void EventTargetInfo::KeepHiddenParts(const EventTargetInfo& stored) {
  // A wide or negative parameter that comes back unchanged is no opcode.
  if (extra >> kOpcodeShift == 0 || extra == stored.extra) ptzOpcode = stored.ptzOpcode;
}

std::optional<EventSourceInfo> EventSourceToApi(const hxPlugin& modules, XmlElement element) {
  using enum EventSourceKind;
  EventSource source;
  const EventSourceKind shape = ReadEventSource(source, element);
  if (!SourceFits(source, shape, element)) return std::nullopt;
  if (shape == kNone || shape == kDefault) return EventSourceInfo{.kind = EventSourceKindMap.ToInterface(shape)};
  // The kind stays at its default here, so the id is what marks this source for ShapeOf.
  if (shape == kAny) return EventSourceInfo{.id = HXAPI_ANY_SOURCE, .anyType = source.anyType};

  const SourceId composed = SourceId::Make(source.pluginId, source.deviceNumber, source.number, source.context);
  // A value other than 0 means that the shape is a health event. Its number goes into the sub
  // value, which ShapeOf maps back. An archive task has no composed id and brings its own.
  if (const uint32_t health = HealthEventMap.ToInterface(shape)) {
    return EventSourceInfo{HXAPI_SOURCE_HEALTH, shape == kArchiveTask ? source.archiveTask : composed.value, health};
  }

  const auto info = [&](SourceId id, uint32_t subValue = 0) {
    return EventSourceInfo{.kind = EventSourceKindMap.ToInterface(Listed(shape)),
                           .id = id.value,
                           .subValue = subValue,
                           .videoButton = shape == kVideoButton};
  };
  // Each sub value holds what the id has no room for: a keyword, a channel, a rule, or 1 for an
  // access alarm. An access alert takes the default branch and so keeps sub value 0, by which
  // ShapeOf knows it.
  switch (shape) {
    case kSoftTrigger: return info(MakeSoftTriggerId(source.number, modules));
    case kTimeTrigger: return info(MakeTimeTriggerId(source.number, modules));
    case kPosKeyword: return info(MakeSerialPortId(source.number, modules), source.keywordId);
    case kPosProfile: return info({source.number}, source.keywordId);
    case kChannelConnected:
    case kAudioChannelConnected: return info(composed, source.channel);
    case kAccessAlarm: return info(composed, 1);
    case kAnalyticsRule: return info(composed, source.ruleId);
    case kSourceGroup: return info({source.number});
    case kAutoConnection: return info(MakeStreamSourceId(source.number, modules));
    case kSerialStatus: return info(MakeSerialPortId(source.deviceNumber, modules));
    default: return info(composed);
  }
}

// The shape from ShapeOf decides which of these fields reach the document.
bool EventSourceFromApi(const EventSourceInfo& source, XmlNode element) {
  const SourceId id{source.id};
  // A shape takes only the fields that it has a place for, so the sub value can stand in all that it may mean.
  const EventSource fields{.number = NumberOf(source),
                           .keywordId = source.subValue,
                           .pluginId = id.moduleId(),
                           .deviceNumber = id.deviceNumber(),
                           .alarm = true,
                           .context = id.context(),
                           .channel = source.subValue,
                           .archiveTask = id.value,
                           .ruleId = source.subValue,
                           .anyType = source.anyType};
  return static_cast<bool>(WriteEventSource(fields, element, ShapeOf(source)));
}

std::optional<EventTargetInfo> LinkActionToApi(XmlElement element) {
  EventAction action;
  const auto shape = ReadAction(action, element);
  if (!shape) return std::nullopt;
  const uint32_t kind = LinkActionMap.ToInterface(*shape);
  // The composed id is provisional: kinds that name something else, such as a notification
  // profile, replace it below.
  EventTargetInfo target{.linkKind = kind, .id = Compose(action)};
  switch (kind) {
    // A fresh target drops the composed id, so that two links without an action compare as the
    // same.
    case HXAPI_LINK_NONE: return EventTargetInfo{};
    // The audio bit keeps this id apart from that of the video input with the same parts.
    case HXAPI_LINK_RECORD_AUDIO: target.id |= SourceId::kAudioBit; break;
    case HXAPI_LINK_OUTPUT_VIDEO: target.extra = action.videoOutput; break;
    case HXAPI_LINK_NOTIFY: target.id = action.notifyProfile; break;
    case HXAPI_LINK_VIDEO_RECALL: target.id = action.target; break;
    case HXAPI_LINK_PTZ:
      // The parameter is kept at full width and the opcode beside it, so neither is cut on the way
      // back.
      target.extra = static_cast<uint32_t>(action.ptzParameter);
      target.ptzOpcode = action.ptzOpcode;
      break;
    case HXAPI_LINK_ARCHIVE: target.extra = action.untilDone; break;
    default: break;
  }
  return target;
}

bool LinkActionFromApi(const EventTargetInfo& target, XmlNode element) {
  return WriteLinkAction(target, element, WriteEventAction);
}

bool LinkActionBodyFromApi(const EventTargetInfo& target, XmlNode element) {
  return WriteLinkAction(target, element, WriteEventActionBody);
}

std::optional<EventTargetInfo> MonitoringActionToApi(XmlElement element) {
  EventAction action;
  const auto read = ReadAction(action, element);
  if (!read) return std::nullopt;
  const EventActionKind shape = *read;
  EventTargetInfo target{.monitoringKind = MonitoringActionMap.ToInterface(Listed(shape))};
  const uint32_t id = Compose(action);
  switch (target.monitoringKind) {
    case HXAPI_ACTION_CAMERA:
      // A camera whose parts are all 0 becomes HXAPI_CAMERA_BLANK. Id 0 is thereby left to
      // kSource, which shares this kind but names no camera itself.
      if (shape == EventActionKind::kCamera) target.id = id == 0 ? HXAPI_CAMERA_BLANK : id;
      break;
    case HXAPI_ACTION_CAMERA_PRESET:
      target.id = id;
      target.extra = static_cast<uint32_t>(action.digitalPreset);
      break;
    case HXAPI_ACTION_VIEW:
    // Views and tours have an id besides the name and folder that they share with the two kinds
    // below.
    case HXAPI_ACTION_TOUR: target.id = id; [[fallthrough]];
    case HXAPI_ACTION_SOUND:
    case HXAPI_ACTION_NOTHING:
      target.name = std::move(action.name);
      target.folderPath = std::move(action.folderPath);
      break;
    default: break;
  }
  return target;
}

bool MonitoringActionFromApi(const EventTargetInfo& target, XmlNode element) {
  using enum EventActionKind;
  EventActionKind shape = MonitoringActionMap.ToElement(target.monitoringKind);
  // A blank camera goes out with all its parts 0, which MonitoringActionToApi reads as blank
  // again. This test needs the shape as mapped, before kSource may replace it below.
  EventAction action = Split({shape == kCamera && target.id == HXAPI_CAMERA_BLANK ? 0 : target.id});
  action.name = target.name;
  action.folderPath = target.folderPath;
  action.digitalPreset = static_cast<int32_t>(target.extra);
  if (shape == kCamera && target.id == HXAPI_CAMERA_OF_EVENT) shape = kSource;
  // What matters for a view or tour is the module in `extra`, so it replaces the number split from
  // the id. A folder path turns kView into kViewInFolder, and kTour likewise.
  if (shape == kView || shape == kTour) {
    action.target = target.extra;
    if (!target.folderPath.empty()) shape = shape == kView ? kViewInFolder : kTourInFolder;
  }
  return static_cast<bool>(WriteEventAction(action, element, shape));
}

bool WriteSourceOver(const EventSourceInfo& source, const EventSourceInfo& read, XmlElement sent, XmlNode element) {
  // SameAs leaves out anyType and videoButton, yet both change what is written. Hosts cannot give
  // videoButton, so KeepHiddenParts has to run first; otherwise an untouched video button would
  // count as changed and be written as a device's.
  const bool same = source.SameAs(read) && source.anyType == read.anyType && source.videoButton == read.videoButton;
  if (!same) return EventSourceFromApi(source, element);
  // Every child but the action, and a schedule where there is one, names the source.
  bool copied = false;
  for (const XmlElement child : sent.Children()) {
    if (child.Name() != "Action" && child.Name() != "Schedule")
      copied = static_cast<bool>(XmlAppendCopy(element, child));
  }
  // False when `sent` has no child that names a source, so the caller learns that nothing was
  // appended.
  return copied;
}

bool WriteLinkActionOver(const EventTargetInfo& target, const EventTargetInfo& read, XmlElement sent, XmlNode element) {
  // The opcode is compared apart because SameAs does not look at it.
  if (!target.SameAs(read) || target.ptzOpcode != read.ptzOpcode) return LinkActionFromApi(target, element);
  // A link without a target has no action to keep.
  XmlAppendCopy(element, sent.Child("Action"));
  return true;
}

bool WriteMonitoringActionOver(const EventTargetInfo& target, const EventTargetInfo& read, XmlElement sent,
                               XmlNode element) {
  // For these two `extra` is filled in just before writing and the id is not used, so comparing
  // either could make an untouched action look changed. Name and folder are what identify them.
  const bool views = target.monitoringKind == HXAPI_ACTION_VIEW || target.monitoringKind == HXAPI_ACTION_TOUR;
  const bool same = target.monitoringKind == read.monitoringKind && target.name == read.name &&
                    target.folderPath == read.folderPath &&
                    (views || (target.id == read.id && target.extra == read.extra));
  if (!same) return MonitoringActionFromApi(target, element);
  return static_cast<bool>(XmlAppendCopy(element, sent.Child("Action")));
}

}  // namespace hx
