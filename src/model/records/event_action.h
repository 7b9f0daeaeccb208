#pragma once

#include <string>
#include <vector>

#include "core/xml.h"

namespace hx {

/// The shapes in which documents say what is done about an event.
enum class EventActionKind {
  /// A number in it is wider than 32 bits.
  kRefused = -1,
  /// No `Action` element at all.
  kNone = 0,
  /// An `Action` that holds nothing known.
  kEmpty = 1,
  kCamera = 2,
  kCameraPreset = 3,
  kVideoOutput = 4,
  kAudio = 5,
  kTriggerOutput = 6,
  kNotify = 7,
  kArchive = 8,
  kExportProfile = 9,
  kPtz = 10,
  kView = 11,
  kViewInFolder = 12,
  kPlaySound = 13,
  kTour = 14,
  kTourInFolder = 15,
  /// The camera that raised the event.
  kSource = 16,
};

/// The values that an action may carry. Its kind tells which of them count.
struct EventAction {
  uint32_t pluginId = 0;
  uint32_t deviceNumber = 0;
  /// An input or output number, the id of an archive or an export profile, or the module of views and tours.
  uint32_t target = 0;
  uint32_t context = 0;
  int32_t digitalPreset = -1;
  uint32_t videoOutput = 0;
  uint32_t notifyProfile = 0;
  bool untilDone = false;
  int32_t ptzParameter = 0;
  int32_t ptzOpcode = 0;
  /// Of a view, a tour or a sound file.
  std::string name;
  /// Outermost first.
  std::vector<std::string> folderPath;

  bool operator==(const EventAction&) const = default;
};

/// Tells what an `Action` element holds, and stores every value met. Of several actions, the highest kind holds.
EventActionKind ReadEventAction(EventAction& action, XmlElement element);

/// Appends an `Action` element and returns the innermost element made. Writes nothing, and returns none, for kNone.
XmlNode WriteEventAction(const EventAction& action, XmlNode parent, EventActionKind kind);

/// The same without the `Action` around it.
XmlNode WriteEventActionBody(const EventAction& action, XmlNode parent, EventActionKind kind);

}  // namespace hx
