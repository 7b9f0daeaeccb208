#pragma once

#include <concepts>
#include <tuple>

#include "core/secret.h"
#include "core/xml.h"
#include "model/records/ip.h"

// A record that mirrors an element states its form once, and RecordRead and RecordWrite follow from that:
//
//   struct ServerConfig {
//     std::string model;
//     int64_t secondsPerConnect = -1;
//
//     bool operator==(const ServerConfig&) const = default;
//     static constexpr Form kForm{"Server", Field{"Model", &ServerConfig::model},
//                                 Form{"Globals", Field{"SecondsPerConnect", &ServerConfig::secondsPerConnect}},
//                                 Returned{"DirectoryService"}};
//   };

namespace hx {

inline bool ReadAttribute(XmlElement element, const char* name, IPv4& out) { return out.Parse(element.Find(name)); }

inline bool ReadAttribute(XmlElement element, const char* name, SecretText& out) {
  const char* text = element.Find(name);
  if (text) out = text;
  return text != nullptr;
}

/// An attribute and the member that holds it. The member's type decides how it is read and written: a flag, an integer
/// or enumeration (documents carry 32 bits of it, signed, and a 64-bit one as it stands: a time or a duration, which
/// the request has tested against what 32 bits hold), float, text, SecretText, Guid or IPv4.
template <typename Record, typename Value>
struct Field {
  const char* attribute;
  Value Record::*member;

  void Read(Record& record, XmlElement element) const { ReadAttribute(element, attribute, record.*member); }

  void Write(const Record& record, XmlNode element, XmlNode& /*result*/) const {
    const Value& value = record.*member;
    // A 64-bit integer falls to the last branch and goes out as it stands.
    if constexpr (IntegerOrEnum<Value> && sizeof(Value) <= sizeof(int32_t)) {
      element.Set(attribute, static_cast<int32_t>(value));
    } else if constexpr (std::same_as<Value, IPv4>) {
      element.Set(attribute, value.ToString());
    } else if constexpr (std::same_as<Value, SecretText>) {
      element.Set(attribute, value.text());
    } else {
      element.Set(attribute, value);
    }
  }

  bool Differs(const Record& record, const Record& read) const { return !(record.*member == read.*member); }
  void WriteChanged(const Record& record, const Record& read, XmlNode element) const {
    XmlNode unused;
    if (Differs(record, read)) Write(record, element, unused);
  }
};

template <typename Record, typename Value>
Field(const char*, Value Record::*) -> Field<Record, Value>;

/// The text inside an element, and the member that holds it.
template <typename Record>
struct Content {
  std::string Record::*member;

  void Read(Record& record, XmlElement element) const {
    if (const char* text = element.Content()) record.*member = text;
  }
  void Write(const Record& record, XmlNode element, XmlNode& /*result*/) const {
    element.SetContent((record.*member).c_str());
  }

  bool Differs(const Record& record, const Record& read) const { return record.*member != read.*member; }
  void WriteChanged(const Record& record, const Record& read, XmlNode element) const {
    if (Differs(record, read)) element.SetContent((record.*member).c_str());
  }
};

template <typename Record>
Content(std::string Record::*) -> Content<Record>;

/// An element with its fields and child forms, in the order in which they are written.
template <typename... Items>
class Form {
 public:
  constexpr explicit Form(const char* name, Items... items) : name_(name), items_(items...) {}

  constexpr const char* name() const { return name_; }

  template <typename Record>
  void ReadFrom(Record& record, XmlElement element) const {
    std::apply([&](const auto&... item) { (item.Read(record, element), ...); }, items_);
  }

  /// Returns the Returned child, or else `element`.
  template <typename Record>
  XmlNode WriteInto(const Record& record, XmlNode element) const {
    XmlNode result = element;
    std::apply([&](const auto&... item) { (item.Write(record, element, result), ...); }, items_);
    return result;
  }

  /// Writes into `element` the fields in which `record` differs from `read`, and leaves the rest as it stands.
  template <typename Record>
  void WriteChangedInto(const Record& record, const Record& read, XmlNode element) const {
    std::apply([&](const auto&... item) { (item.WriteChanged(record, read, element), ...); }, items_);
  }

  // As an item of another form.

  template <typename Record>
  void Read(Record& record, XmlElement parent) const {
    ReadFrom(record, parent.Child(name_));
  }

  template <typename Record>
  void Write(const Record& record, XmlNode parent, XmlNode& result) const {
    const XmlNode element = XmlAppendChild(parent, name_);
    if (const XmlNode inner = WriteInto(record, element); inner != element) result = inner;
  }

  template <typename Record>
  bool Differs(const Record& record, const Record& read) const {
    return std::apply([&](const auto&... item) { return (item.Differs(record, read) || ...); }, items_);
  }

  template <typename Record>
  void WriteChanged(const Record& record, const Record& read, XmlNode parent) const {
    if (Differs(record, read)) WriteChangedInto(record, read, XmlGetOrCreateChild(parent, name_));
  }

 private:
  const char* name_;
  std::tuple<Items...> items_;
};

/// A child that RecordWrite returns in place of the record's own element. It is empty unless an earlier item wrote it.
struct Returned {
  const char* name;

  void Read(auto& /*record*/, XmlElement /*parent*/) const {}
  void Write(const auto& /*record*/, XmlNode parent, XmlNode& result) const {
    result = XmlGetOrCreateChild(parent, name);
  }
  bool Differs(const auto& /*record*/, const auto& /*read*/) const { return false; }
  void WriteChanged(const auto& /*record*/, const auto& /*read*/, XmlNode /*parent*/) const {}
};

/// Takes the attributes that are present and well-formed, and leaves the other fields alone.
template <typename Record>
void RecordRead(Record& record, XmlElement element) {
  Record::kForm.ReadFrom(record, element);
}

/// The same, starting from the record's defaults.
template <typename Record>
Record RecordRead(XmlElement element) {
  Record record{};
  RecordRead(record, element);
  return record;
}

/// Appends the record's element, with every field, and returns it (or its Returned child).
template <typename Record>
XmlNode RecordWrite(const Record& record, XmlNode parent) {
  return Record::kForm.WriteInto(record, XmlAppendChild(parent, Record::kForm.name()));
}

/// Writes into `element`, which holds what `read` was read from, the fields in which `record` differs from `read`. So
/// what the host left alone goes back as the server wrote it, with all that the record does not know of.
template <typename Record>
void RecordWriteChanged(const Record& record, const Record& read, XmlNode element) {
  Record::kForm.WriteChangedInto(record, read, element);
}

/// Appends a copy of `sent`, the element that `read` was read from, with RecordWriteChanged over it, and returns it.
template <typename Record>
XmlNode RecordWriteOver(const Record& record, const Record& read, XmlElement sent, XmlNode parent) {
  const XmlNode element = XmlAppendCopy(parent, sent);
  RecordWriteChanged(record, read, element);
  return element;
}

}  // namespace hx
