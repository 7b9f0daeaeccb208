/*
 * Fills a ViewRecord from a view element in two steps: the header gives the name and numbers, then
 * ReadViewXml adds cameras, other panes and the grid. The passes write into one map keyed by pane
 * position, so their order decides what a pane ends up with. Module, device, context and input
 * numbers are combined into a source id, which counts only if the mirror knows it.
 */
#include "users/views/view_reader.h"

#include <algorithm>
#include <optional>

#include "model/sources/source_ids.h"
#include "users/views/layout_grid.h"

// An element that lacks a number takes the one read last at its level, and is skipped while there is none yet.

namespace hx {
namespace {

// Numbers 3, none, 4 are read as 3, 3, 4, so one instance must live across the whole loop of its
// level.
class Carried {
 public:
  /// Nothing for a number outside the field: that element is skipped, and the next takes the last number still.
  std::optional<uint32_t> Read(XmlElement element, const char* attribute, const NumberField& field) {
    if (element.Misfits(attribute, field)) return std::nullopt;
    if (const auto value = element.UInt(attribute)) last_ = *value;
    return last_;
  }

 private:
  std::optional<uint32_t> last_;
};

/// A position that carries over too, from 0. Nothing for one that 32 bits do not hold: that element is skipped.
class Position {
 public:
  std::optional<int32_t> Read(XmlElement element) {
    if (element.Misfits("Position", kWordField)) return std::nullopt;
    ReadAttribute(element, "Position", last_);
    return last_;
  }

 private:
  int32_t last_ = 0;
};

/// A group's path as the tree spells it: either slash divides names.
std::string GroupPath(std::string_view name) {
  std::string path(name);
  std::ranges::replace(path, '/', '\n');
  std::ranges::replace(path, '\\', '\n');
  return path;
}

}  // namespace

ViewRecord ViewReader::ReadViewHeader(std::string_view path, XmlElement element) {
  ViewRecord view;
  view.name = std::string(path) + std::string(element.Text("Name"));
  view.description = element.Text("Desc");
  view.index = element.Int("Index").value_or(-1);
  view.paneCount = element.Int("Layout").value_or(-1);
  return view;
}

void ViewReader::ReadViewXml(XmlElement element, ViewRecord& view) const {
  ReadCameras(element, view);
  ReadPanes(element, view);
  view.grid = ReadLayoutGrid(element.Child("Layout"));
}

void ViewReader::ReadCameras(XmlElement element, ViewRecord& view) const {
  // These outlive each section, so a Device without a Number at the start of a second section
  // takes the last one of the section before.
  Carried module;
  Carried device;
  Carried context;
  for (const XmlElement section : element.Children("Devices")) {
    const auto moduleId = module.Read(section, "ID", kModuleField);
    if (!moduleId) continue;
    for (const XmlElement deviceElement : section.Children("Device")) {
      const auto number = device.Read(deviceElement, "Number", kDeviceNumberField);
      if (!number) continue;
      const uint32_t base = *moduleId | *number << SourceId::kDeviceShift;
      ReadInputs(deviceElement, base, view);
      for (const XmlElement contextElement : deviceElement.Children("Context")) {
        if (const auto contextNumber = context.Read(contextElement, "Number", kContextField)) {
          ReadInputs(contextElement, base | *contextNumber << SourceId::kContextShift, view);
        }
      }
      if (const auto input = deviceElement.Child("Audio").Child("Input").Field("Number", kInputField)) {
        const SourceId audio{*input | base | SourceId::kAudioBit};
        // With several known audio inputs, the last one read stays.
        if (devices_.FindDeviceInput(audio)) view.audio = audio;
      }
    }
  }
}

void ViewReader::ReadInputs(XmlElement owner, uint32_t base, ViewRecord& view) const {
  Carried number;
  Position position;
  for (const XmlElement input : owner.Child("Video").Children("Input")) {
    // Both are read before either is tested, so that a skipped input still hands its number and
    // position on to the next.
    const auto inputNumber = number.Read(input, "Number", kInputField);
    const auto pane = position.Read(input);
    const SourceId camera{base | inputNumber.value_or(0)};
    if (!inputNumber || !pane || !cameras_.Find(camera)) continue;
    // The whole item is replaced, so a camera listed later for the same pane also drops the
    // digital PTZ of the earlier one.
    ViewItem& item = view.items[*pane] = ViewItem{camera};
    if (const XmlElement digPtz = input.Child("DigPTZ")) ReadDigitalPTZPreset(item.digitalPTZ, digPtz);
  }
}

void ViewReader::ReadPanes(XmlElement element, ViewRecord& view) const {
  // One position runs through all three lists: after a last group at 5, a profile without a
  // Position takes pane 5 and replaces the group there.
  Position position;
  for (const XmlElement section : element.Children("Groups")) {
    for (const XmlElement group : section.Children("Group")) {
      const auto pane = position.Read(group);
      const std::string_view name = group.Text("Name");
      if (pane && !name.empty()) view.items[*pane] = ViewItem{SourceId{groups_.FindGroup(GroupPath(name).c_str())}};
    }
  }
  for (const XmlElement section : element.Children("Events")) {
    for (const XmlElement profile : section.Children("Profile")) {
      if (const auto pane = position.Read(profile)) view.items[*pane] = ViewItem{};
    }
  }
  for (const XmlElement section : element.Children("Serial")) {
    for (const XmlElement input : section.Children("Input")) {
      for (const XmlElement port : input.Children("Device")) {
        const auto pane = position.Read(port);
        const auto id = pane ? port.Field("ID", kDeviceNumberField) : std::nullopt;
        // Only the port is set, so the pane keeps its source. This list must come last, because
        // the assignments above replace whole items and would clear the port.
        if (id) view.items[*pane].serialSource = MakeSerialPortId(*id, modules_);
      }
    }
  }
}

}  // namespace hx
