#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "core/source_id.h"
#include "core/xml.h"

namespace hx {

/// A chain of nested elements whose attributes are fields of a record. It serves to write the chain, and to tell
/// whether an element holds it.
template <typename Record>
struct ElementPath {
  using Names = std::vector<std::string>;

  struct Attribute {
    const char* name = nullptr;
    /// Without a field it is a mark: written as 1, and recognised whatever its value. With Names, the element nests in
    /// itself once for each name.
    std::variant<std::monostate, uint32_t Record::*, int32_t Record::*, bool Record::*, std::string Record::*,
                 Names Record::*>
        field = {};
  };

  struct Step {
    const char* element = nullptr;
    std::array<Attribute, 3> attributes = {};
    /// The chain goes past this element when it is absent. It is written unless this field is 0.
    uint32_t Record::*onlyWith = nullptr;
  };

  static constexpr Step Element(const char* name, Attribute first, Attribute second = {}, Attribute third = {}) {
    return {name, {first, second, third}};
  }
  static constexpr Step Optional(const char* name, const char* attribute, uint32_t Record::*field) {
    return {name, {Attribute{attribute, field}}, field};
  }

  /// What it takes to recognise the chain: the last attribute of the innermost element, or that element alone.
  enum Evidence { kLastAttribute, kLastElement };

  std::array<Step, 6> steps;
  Evidence evidence = kLastAttribute;

  /// Appends the chain and returns its innermost element.
  XmlNode Write(const Record& record, XmlNode parent) const {
    for (const Step& step : steps) {
      if (!step.element || (step.onlyWith && record.*step.onlyWith == 0)) continue;
      if (const auto* names = std::get_if<Names Record::*>(&step.attributes[0].field)) {
        for (const std::string& name : record.**names) {
          parent = XmlAppendChild(parent, step.element).Set(step.attributes[0].name, name);
        }
        continue;
      }
      parent = XmlAppendChild(parent, step.element);
      for (const Attribute& attribute : step.attributes) {
        if (attribute.name)
          std::visit([&](auto field) { Put(record, field, parent, attribute.name); }, attribute.field);
      }
    }
    return parent;
  }

  /// Follows the chain as far as it goes and stores every value on the way. Returns whether it is all there. Sets
  /// `refused` when a number on the way is wider than 32 bits, as none of the fields can hold it.
  bool Read(Record& record, XmlElement parent, bool& refused) const {
    return ReadFrom(0, record, parent, true, refused);
  }

 private:
  bool ReadFrom(size_t index, Record& record, XmlElement parent, bool hadLastAttribute, bool& refused) const {
    if (index == steps.size() || !steps[index].element) return hadLastAttribute || evidence == kLastElement;
    const Step& step = steps[index];
    XmlElement element = parent.Child(step.element);
    if (!element) return step.onlyWith && ReadFrom(index + 1, record, parent, false, refused);

    if (const auto* names = std::get_if<Names Record::*>(&step.attributes[0].field)) {
      bool found = false;
      for (; element; element = element.Child(step.element)) {
        (record.**names).emplace_back(element.Text(step.attributes[0].name));
        found |= ReadFrom(index + 1, record, element, true, refused);
      }
      return found;
    }

    bool had = true;
    for (const Attribute& attribute : step.attributes) {
      if (!attribute.name) break;
      had = std::visit([&](auto field) { return Take(record, field, element, attribute.name, refused); },
                       attribute.field);
    }
    return ReadFrom(index + 1, record, element, had, refused);
  }

  template <typename Field>
  static void Put(const Record& record, Field field, XmlNode element, const char* name) {
    if constexpr (std::same_as<Field, std::monostate>) {
      element.Set(name, 1);
    } else if constexpr (std::same_as<Field, std::string Record::*>) {
      element.Set(name, record.*field);
    } else if constexpr (!std::same_as<Field, Names Record::*>) {
      element.Set(name, static_cast<int32_t>(record.*field));
    }
  }

  template <typename Field>
  static bool Take(Record& record, Field field, XmlElement element, const char* name, bool& refused) {
    if constexpr (std::same_as<Field, std::monostate> || std::same_as<Field, Names Record::*>) {
      return element.Has(name);
    } else if constexpr (std::same_as<Field, uint32_t Record::*> || std::same_as<Field, int32_t Record::*>) {
      refused |= element.Misfits(name, kWordField);
      return ReadAttribute(element, name, record.*field);
    } else {
      return ReadAttribute(element, name, record.*field);
    }
  }
};

/// The chain by which documents spell one kind of a record. In a table of these, a later match outranks an earlier one.
template <typename Record, typename Kind>
struct KindPath {
  Kind kind;
  ElementPath<Record> path;
};

/// The kind of the last chain that `parent` holds, `none` when it holds none, or `refused` when a number on the way is
/// wider than 32 bits.
template <typename Table, typename Record, typename Kind>
Kind ReadKind(const Table& table, Record& record, XmlElement parent, Kind none, Kind refused) {
  Kind kind = none;
  bool wide = false;
  for (const auto& row : table) {
    if (row.path.Read(record, parent, wide)) kind = row.kind;
  }
  return wide ? refused : kind;
}

/// Appends the chain of a kind and returns its innermost element; none for a kind that the table lacks.
template <typename Table, typename Record, typename Kind>
XmlNode WriteKind(const Table& table, const Record& record, XmlNode parent, Kind kind) {
  const auto row = std::find_if(std::begin(table), std::end(table), [&](const auto& r) { return r.kind == kind; });
  return row == std::end(table) ? XmlNode() : row->path.Write(record, parent);
}

}  // namespace hx
