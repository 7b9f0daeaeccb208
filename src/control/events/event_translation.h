#pragma once

#include <hxapi/event_kinds.h>

#include <optional>
#include <string>
#include <vector>

#include "core/modules.h"
#include "core/xml.h"

// Turns the elements that name an event's source and action into the interface's kinds and ids, and back. A reader
// gives kind 0 for what it does not know. A writer that returns false has appended nothing.

namespace hx {

struct EventSourceInfo {
  uint32_t kind = HXAPI_SOURCE_NONE;
  uint32_t id = 0;
  uint32_t subValue = 0;
  /// Of an entry of a source group: it counts while it is not in alarm.
  bool inverse = false;
  /// With HXAPI_ANY_SOURCE: the server's number for the kind of source meant.
  uint32_t anyType = 0;
  /// The button is a video input's and not a device's. Hosts cannot tell the two apart.
  bool videoButton = false;

  /// Whether the two count as the same when a configuration is compared with the one before.
  bool SameAs(const EventSourceInfo& other) const {
    return kind == other.kind && id == other.id && subValue == other.subValue && inverse == other.inverse;
  }

  /// For a host's source that replaces `stored`: takes over what the host cannot say, unless the source has changed.
  void KeepHiddenParts(const EventSourceInfo& stored) {
    videoButton = stored.videoButton && SameAs(stored);
    if (SameAs(stored)) anyType = stored.anyType;
  }
};

/// The target of an event link or the action of a client event; the other's kind stays 0.
struct EventTargetInfo {
  uint32_t linkKind = HXAPI_LINK_NONE;
  uint32_t monitoringKind = HXAPI_ACTION_UNKNOWN;
  uint32_t id = 0;
  uint32_t extra = 0;
  std::string name = {};
  std::vector<std::string> folderPath = {};
  /// The opcode of a PTZ command, which hosts never see. Without it, the upper half of `extra` is the opcode.
  std::optional<int32_t> ptzOpcode = {};

  /// As for sources. Names and folders do not count.
  bool SameAs(const EventTargetInfo& other) const {
    return linkKind == other.linkKind && monitoringKind == other.monitoringKind && id == other.id &&
           extra == other.extra;
  }

  /// For a host's target that replaces `stored`: keeps the PTZ opcode, unless the host gives one.
  void KeepHiddenParts(const EventTargetInfo& stored);
};

// `element` is the one that holds the source, and the `Action` where there is one. A reader gives nothing when a number
// that an id is made of lies outside its field: the element then names nothing that the mirror can hold, and is
// skipped.

std::optional<EventSourceInfo> EventSourceToApi(const hxPlugin& modules, XmlElement element);
bool EventSourceFromApi(const EventSourceInfo& source, XmlNode element);

std::optional<EventTargetInfo> LinkActionToApi(XmlElement element);
/// HXAPI_LINK_NONE succeeds and writes nothing.
bool LinkActionFromApi(const EventTargetInfo& target, XmlNode element);
/// The same without the `Action` around it.
bool LinkActionBodyFromApi(const EventTargetInfo& target, XmlNode element);

std::optional<EventTargetInfo> MonitoringActionToApi(XmlElement element);
/// For a view or a tour, `extra` is the id of the module that keeps it.
bool MonitoringActionFromApi(const EventTargetInfo& target, XmlNode element);

// For a write-back over `sent`, the element that `read` came from. Each appends to `element` what `sent` holds of the
// source or the action while the host's one is still the one read, with all that the reader does not take; else it
// writes the host's one as the writers above do, with their results.

bool WriteSourceOver(const EventSourceInfo& source, const EventSourceInfo& read, XmlElement sent, XmlNode element);
bool WriteLinkActionOver(const EventTargetInfo& target, const EventTargetInfo& read, XmlElement sent, XmlNode element);
/// As the host sees the action: the id of a view or a tour does not count.
bool WriteMonitoringActionOver(const EventTargetInfo& target, const EventTargetInfo& read, XmlElement sent,
                               XmlNode element);

}  // namespace hx
