/*
 * Translates between source ids and the XML sections that name them. Reading walks modules,
 * devices and contexts to build ids, with ReadRefs gathering the kinds into one list and
 * ReadSourceIdList taking a single kind. Writing goes the other way, and mostly reuses an element
 * that already has the right number, so that sources share their section and device.
 * SourceReferenceWriter also remembers what it has written, which lets it append triggers without
 * searching for them. ReadSourceReferences alone checks the result against the known sources.
 */
#include "model/sources/source_lists.h"

#include <set>

#include "model/sources/sources.h"

namespace hx {
namespace {

/// Calls `visit(child, number)` for the children of that name whose attribute is a number of the field.
template <typename Visit>
void ForEachNumbered(XmlElement parent, const char* name, const char* attribute, const NumberField& field,
                     Visit visit) {
  for (const XmlElement child : parent.Children(name)) {
    if (const auto number = child.Field(attribute, field)) visit(child, *number);
  }
}

/// Calls `visit(element, base)` for each `Device` and then each of its contexts; `base` lacks only the input number.
template <typename Visit>
void ForEachInputOwner(XmlElement parent, Visit visit) {
  ForEachNumbered(parent, "Devices", "ID", kModuleField, [&](XmlElement section, uint32_t module) {
    ForEachNumbered(section, "Device", "Number", kDeviceNumberField, [&](XmlElement device, uint32_t number) {
      // The device itself is visited with context 0, so inputs directly below it are found as well
      // as those inside a `Context`.
      visit(device, SourceId::Make(module, number).value);
      ForEachNumbered(device, "Context", "Number", kContextField, [&](XmlElement context, uint32_t contextNumber) {
        visit(context, SourceId::Make(module, number, 0, contextNumber).value);
      });
    });
  });
}

/// Appends the ports or triggers of one `Serial`, `POSATM`, `SoftTriggers` or `TimeTriggers` element.
void AppendSectionRefs(SourceRefList& list, SourceKind kind, uint32_t module, XmlElement section) {
  const auto addPort = [&](XmlElement element, uint32_t port) {
    list.push_back({kind, false, SourceId::Make(module, port), element});
  };
  if (kind == SourceKind::kSerialPort) {
    for (const XmlElement input : section.Children("Input")) {
      ForEachNumbered(input, "Device", "ID", kDeviceNumberField, addPort);
    }
  } else if (kind == SourceKind::kPosPort) {
    ForEachNumbered(section, "Port", "ID", kDeviceNumberField, addPort);
  } else {
    // Soft and time triggers share a module and a number range, so trigger 5 of one differs from
    // trigger 5 of the other by the context alone.
    const uint32_t context = kind == SourceKind::kTimeTrigger ? kTimeTriggerContext : 0;
    ForEachNumbered(section, "Input", "Number", kTriggerNumberField, [&](XmlElement input, uint32_t number) {
      list.push_back({kind, false, SourceId::Make(module, 0, number, context), input});
    });
  }
}

/// A kind of source that belongs to one module and is listed in a section of its own.
struct Section {
  SourceKind kind;
  const char* name;
  std::string_view module;
};

constexpr Section kSerial{SourceKind::kSerialPort, "Serial", kSerialModule};
constexpr Section kPos{SourceKind::kPosPort, "POSATM", kSerialModule};
constexpr Section kSoftTriggers{SourceKind::kSoftTrigger, "SoftTriggers", kSoftTriggerModule};
constexpr Section kTimeTriggers{SourceKind::kTimeTrigger, "TimeTriggers", kSoftTriggerModule};

// Time triggers are not in this list, so ReadSourceIdList returns nothing for them and
// WriteSourceIdList writes nothing.
const Section* IdListSection(SourceKind kind) {
  for (const Section* section : {&kSerial, &kPos, &kSoftTriggers}) {
    if (section->kind == kind) return section;
  }
  return nullptr;
}

/// With `modules`, the module id comes from there, and the sections need none.
void AppendSections(SourceRefList& list, const Section& section, XmlElement parent, const hxPlugin* modules) {
  for (const XmlElement element : parent.Children(section.name)) {
    // Without `modules`, a section whose ID is missing or out of range is skipped. With them, the
    // section's own ID is not looked at.
    const auto module = modules ? modules->GetSourceModuleId(section.module) : element.Field("ID", kModuleField);
    if (module) AppendSectionRefs(list, section.kind, *module, element);
  }
}

SourceKind KindOfDeviceChild(std::string_view name) {
  if (name == "Video") return SourceKind::kVideo;
  if (name == "Audio") return SourceKind::kAudio;
  return name == "Trigger" ? SourceKind::kDeviceTrigger : SourceKind::kNone;
}

void AppendDeviceChildRefs(SourceRefList& list, uint32_t base, XmlElement owner) {
  // Masks the bits below the context, to clear the context that `base` brings along.
  constexpr uint32_t kBelowContext = (1U << SourceId::kContextShift) - 1;
  for (const XmlElement group : owner.Children()) {
    const SourceKind kind = KindOfDeviceChild(group.Name());
    if (kind == SourceKind::kNone) continue;
    for (const XmlElement element : group.Children()) {
      // A camera's inputs have the audio bit above them; trigger inputs and all outputs have 8 bits.
      const bool isInput = element.Name() == "Input";
      const auto number =
          element.Field("Number", isInput && kind != SourceKind::kDeviceTrigger ? kInputField : kPortField);
      // A `Context` that is present but out of range drops the input, rather than letting it pass
      // under the context of its owner.
      if (!number || (isInput && element.Misfits("Context", kContextField))) continue;
      SourceRefEntry entry{kind, element.Name() == "Output", {base | *number}, element};
      if (isInput) {
        // An `Input` element can itself refer to an output through this attribute, whereas an
        // `Output` element is one by its name.
        ReadAttribute(element, "Output", entry.output);
        if (kind == SourceKind::kAudio) {
          // The audio bit lies just above the input number, so it can be added without disturbing
          // it. Audio inputs keep the context of their owner.
          entry.id.value |= SourceId::kAudioBit;
        } else if (const auto context = element.UInt("Context")) {
          // The element's own context replaces that of its owner. The old one has to be cleared
          // first: with 1 in `base` and 2 here, a plain OR would give 3.
          entry.id.value = (entry.id.value & kBelowContext) | *context << SourceId::kContextShift;
        }
      }
      list.push_back(entry);
    }
  }
}

SourceRefList ReadRefs(XmlElement parent, const hxPlugin* modules) {
  SourceRefList list;
  ForEachInputOwner(parent, [&](XmlElement owner, uint32_t base) { AppendDeviceChildRefs(list, base, owner); });
  // `POSATM` is left out, so point-of-sale ports come only from ReadSourceIdList.
  for (const Section& section : {kSerial, kSoftTriggers, kTimeTriggers}) AppendSections(list, section, parent, modules);
  ForEachNumbered(parent, "AccessDevices", "ID", kModuleField, [&](XmlElement section, uint32_t module) {
    ForEachNumbered(section, "Device", "Number", kDeviceNumberField, [&](XmlElement device, uint32_t number) {
      ForEachNumbered(device, "Input", "ID", kPortField, [&](XmlElement input, uint32_t id) {
        list.push_back({SourceKind::kAccessControl, false, SourceId::Make(module, number, id), input});
      });
    });
  });
  return list;
}

// Finds the child with this number or creates it, so writing the same id twice leaves one element.
XmlNode Numbered(XmlNode parent, const char* name, const char* attribute, uint32_t value) {
  return XmlFindOrCreateChildByInt(parent, name, attribute, static_cast<int32_t>(value));
}

XmlNode AddInputElement(SourceId id, SourceKind kind, XmlNode parent, bool newDevice) {
  const bool isAccess = kind == SourceKind::kAccessControl;
  const XmlNode section = Numbered(parent, isAccess ? "AccessDevices" : "Devices", "ID", id.moduleId());
  // With `newDevice` a further `Device` is appended even if one of that number exists, which keeps
  // the new input apart from those already written.
  XmlNode owner = newDevice ? XmlAppendChild(section, "Device").Set("Number", id.deviceNumber())
                            : Numbered(section, "Device", "Number", id.deviceNumber());
  // Context 0 has no element of its own; its inputs sit directly in the device, which is where
  // ForEachInputOwner looks for them.
  if (id.context() != 0) owner = Numbered(owner, "Context", "Number", id.context());
  if (!isAccess) owner = XmlGetOrCreateChild(owner, kind == SourceKind::kAudio ? "Audio" : "Video");
  return Numbered(owner, "Input", "Number", isAccess ? AccessInputNumber(id) : id.inputNumber());
}

/// There can be 65,536 triggers: too many to search the elements for each.
void WriteTriggers(XmlNode section, std::span<const SourceId> ids) {
  // Starts with the numbers already in the section, so that neither those nor repeats within `ids`
  // are written again.
  std::set<uint32_t> written;
  ForEachNumbered(section, "Input", "Number", kTriggerNumberField,
                  [&](XmlElement, uint32_t number) { written.insert(number); });
  for (const SourceId id : ids) {
    if (written.insert(TriggerNumber(id)).second) XmlAppendChild(section, "Input").Set("Number", TriggerNumber(id));
  }
}

}  // namespace

std::vector<SourceId> ReadSourceIdList(XmlElement parent, SourceKind kind, const hxPlugin& modules) {
  std::vector<SourceId> ids;
  if (kind == SourceKind::kVideo || kind == SourceKind::kAudio) {
    const bool isAudio = kind == SourceKind::kAudio;
    ForEachInputOwner(parent, [&](XmlElement owner, uint32_t base) {
      for (const XmlElement group : owner.Children(isAudio ? "Audio" : "Video")) {
        ForEachNumbered(group, "Input", "Number", kInputField, [&](XmlElement, uint32_t number) {
          // `base` has no input number yet, so the parts combine by OR. For audio the bit that
          // tells it from video is added.
          ids.push_back({base | number | (isAudio ? SourceId::kAudioBit : 0)});
        });
      }
    });
  } else if (const Section* section = IdListSection(kind)) {
    SourceRefList list;
    // The module id comes from `modules`, so the ids fit this server even where the section states
    // another module.
    AppendSections(list, *section, parent, &modules);
    for (const SourceRefEntry& entry : list) ids.push_back(entry.id);
  }
  return ids;
}

void WriteSourceIdList(XmlNode parent, SourceKind kind, std::span<const SourceId> ids) {
  if (kind == SourceKind::kVideo || kind == SourceKind::kAudio) {
    for (const SourceId id : ids) AddInputElement(id, kind, parent, false);
    return;
  }
  const Section* section = IdListSection(kind);
  // An empty list leaves no empty section behind, and it must stop here because the module is
  // taken from the first id.
  if (!section || ids.empty()) return;
  // One section serves the whole list, so the ids must all belong to the module of the first.
  const XmlNode element = Numbered(parent, section->name, "ID", ids.front().moduleId());
  if (kind == SourceKind::kSoftTrigger) {
    WriteTriggers(element, ids);
  } else if (kind == SourceKind::kPosPort) {
    for (const SourceId id : ids) Numbered(element, "Port", "ID", id.deviceNumber());
  } else {
    for (const SourceId id : ids) Numbered(XmlGetOrCreateChild(element, "Input"), "Device", "ID", id.deviceNumber());
  }
}

XmlNode AddSourceElement(SourceId id, XmlNode parent, const hxPlugin& modules, bool newDevice) {
  // Kinds other than access control and audio are written as video, so this suits only ids of
  // cameras and access devices.
  return AddInputElement(id, GetPluginKind(id, modules), parent, newDevice);
}

std::optional<SourceReferenceWriter::Place> SourceReferenceWriter::PlaceOf(SourceKind kind, SourceId id,
                                                                           bool output) const {
  // Creates the section, device and context on the way, so PlaceOf already changes the document
  // before Add writes the element itself. Without a `group` the owner is the device, and the
  // context is ignored.
  const auto inDevice = [&](const char* section, const char* group) {
    XmlNode owner = Numbered(Numbered(parent_, section, "ID", id.moduleId()), "Device", "Number", id.deviceNumber());
    if (group && id.context() != 0) owner = Numbered(owner, "Context", "Number", id.context());
    return group ? XmlGetOrCreateChild(owner, group) : owner;
  };
  const auto inSection = [&](const char* section) { return Numbered(parent_, section, "ID", id.moduleId()); };
  // A section can hold 65,536 triggers, too many to search for each: they are appended, as the writer knows its own.
  switch (kind) {
    case SourceKind::kVideo: return Place{inDevice("Devices", "Video"), "Input", "Number", id.inputNumber(), false};
    case SourceKind::kAudio: return Place{inDevice("Devices", "Audio"), "Input", "Number", id.inputNumber(), false};
    case SourceKind::kDeviceTrigger:
      // Inputs and outputs of a device are numbered separately, so the element name has to tell
      // input 3 from output 3.
      return Place{inDevice("Devices", "Trigger"), output ? "Output" : "Input", "Number", id.value & 0xFF, false};
    case SourceKind::kAccessControl:
      return Place{inDevice("AccessDevices", nullptr), "Input", "ID", AccessInputNumber(id), false};
    case SourceKind::kSerialPort:
      return Place{XmlGetOrCreateChild(inSection(kSerial.name), "Input"), "Device", "ID", id.deviceNumber(), false};
    case SourceKind::kPosPort: return Place{inSection(kPos.name), "Port", "ID", id.deviceNumber(), false};
    case SourceKind::kSoftTrigger:
      return Place{inSection(kSoftTriggers.name), "Input", "Number", TriggerNumber(id), true};
    case SourceKind::kTimeTrigger:
      return Place{inSection(kTimeTriggers.name), "Input", "Number", TriggerNumber(id), true};
    default: return std::nullopt;
  }
}

XmlNode SourceReferenceWriter::Add(SourceKind kind, SourceId id, bool output, XmlElement copyOf) {
  // Only device triggers have outputs. Clearing the flag for the other kinds keeps one source from
  // being stored under two keys.
  output = output && kind == SourceKind::kDeviceTrigger;
  // The entry is made before the place is known. A kind without a place therefore keeps an empty
  // node, which later calls return as well.
  const auto [entry, isNew] = written_.try_emplace({kind, id.value, output});
  // The first call for a source decides its element: a `copyOf` given later for the same source is
  // not used.
  if (!isNew) return entry->second;
  const std::optional<Place> place = PlaceOf(kind, id, output);
  if (!place) return entry->second;
  XmlNode& element = entry->second;
  if (copyOf) {
    // A copy is appended without a search, so an element of that number which was there before the
    // writer stays beside it.
    element = XmlAppendCopy(place->owner, copyOf);
  } else if (place->append) {
    element = XmlAppendChild(place->owner, place->name).Set(place->attribute, place->number);
  } else {
    element = Numbered(place->owner, place->name, place->attribute, place->number);
  }
  return element;
}

// Takes the module ids from the document's own sections, so it needs no knowledge of the server's
// modules.
SourceRefList ReadSourceNumbers(XmlElement parent) { return ReadRefs(parent, nullptr); }

SourceRefList ReadAllSourceReferences(XmlElement parent, const hxPlugin& modules) { return ReadRefs(parent, &modules); }

SourceRefList ReadSourceReferences(XmlElement parent, const Sources& sources) {
  SourceRefList list = ReadAllSourceReferences(parent, sources.modules());
  std::erase_if(list, [&](const SourceRefEntry& entry) {
    constexpr SourceKind kInputs = SourceKind::kVideo | SourceKind::kAudio;
    // Access inputs stay in the list without being checked against `sources`.
    if (entry.kind == SourceKind::kAccessControl) return false;
    // A device trigger's id looks like a camera's, so it has a check of its own; the general one
    // would treat it as a video source.
    if (entry.kind == SourceKind::kDeviceTrigger) return !sources.IsInputTriggerValid(entry.id);
    // Video and audio are checked against both kinds together, so either may match; the remaining
    // kinds must match exactly.
    return !sources.IsSourceValid(entry.id, Includes(kInputs, entry.kind) ? kInputs : entry.kind);
  });
  return list;
}

}  // namespace hx
