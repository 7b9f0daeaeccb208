/*
 * Reads and edits tinyxml2 elements through small handles that hold one pointer, which may be
 * null; a null handle gives empty results, takes no changes and hands on null handles, so a chain
 * needs no checks. Typed reads start from the attribute's text, and the integer ones meet in
 * Int64, after which a range test decides before anything is narrowed. Edits go straight into the
 * tinyxml2 document, which owns the nodes, so copies are cloned into the document of their new
 * parent. The free functions at the end build on those handles to merge, clear and look up
 * children.
 */
#include "core/xml.h"

#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "core/guid.h"
#include "core/numbers.h"
#include "core/source_id.h"
#include "core/text.h"
#include "platform/debug_log.h"

namespace hx {
namespace {

/// Whether a text that is no number to ParseInteger begins with one all the same, too wide for 64 bits.
bool IsWideNumber(std::string_view text) {
  // For blank text the search gives npos, and min turns that into the text's length; remove_prefix
  // may not go past the end.
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t\n\v\f\r")));
  if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// `text` must not be null. Callers get here only after a number or a leading digit was found in
// it, so the attribute exists.
void ReportMisfit(XmlElement element, const char* what, const char* text, const NumberField& field) {
  DebugLog("a <%s> is skipped: its %s %.24s is no %s (%lld to %lld)", element.Name().data(), what, text, field.name,
           static_cast<long long>(field.first), static_cast<long long>(field.last));
}

/// A child of an editable node is editable too.
XmlNode Editable(XmlElement child) { return XmlNode(const_cast<tinyxml2::XMLElement*>(child.raw())); }

}  // namespace

std::string_view XmlElement::Name() const { return element_ ? element_->Name() : ""; }

const char* XmlElement::Content() const { return element_ ? element_->GetText() : nullptr; }

XmlElement XmlElement::Child(const char* name) const {
  return XmlElement(element_ ? element_->FirstChildElement(name) : nullptr);
}

XmlElement XmlElement::NextSibling(const char* name) const {
  return XmlElement(element_ ? element_->NextSiblingElement(name) : nullptr);
}

const char* XmlElement::Find(const char* attribute) const {
  return element_ ? element_->Attribute(attribute) : nullptr;
}

std::string_view XmlElement::Text(const char* attribute) const { return TextOrEmpty(Find(attribute)); }

// The views point into the document, and each ends at a zero byte, which XmlKeepUnowned relies on
// when it passes data() on as a C string.
std::vector<std::pair<std::string_view, std::string_view>> XmlElement::Attributes() const {
  std::vector<std::pair<std::string_view, std::string_view>> attributes;
  for (const auto* attribute = element_ ? element_->FirstAttribute() : nullptr; attribute;
       attribute = attribute->Next()) {
    attributes.emplace_back(attribute->Name(), attribute->Value());
  }
  return attributes;
}

// Goes through UInt and reinterprets the 32 bits, so "4294967295" and "-1" both give -1.
std::optional<int32_t> XmlElement::Int(const char* attribute) const {
  const auto value = UInt(attribute);
  return value ? std::optional(static_cast<int32_t>(*value)) : std::nullopt;
}

std::optional<uint32_t> XmlElement::UInt(const char* attribute) const {
  const auto value = Int64(attribute);
  if (!value || !kWordField.Holds(*value)) return std::nullopt;
  // The conversion wraps modulo 2^32: -1 becomes 4294967295.
  return static_cast<uint32_t>(*value);
}

std::optional<int64_t> XmlElement::Int64(const char* attribute) const { return ParseInteger(Text(attribute)); }

std::optional<double> XmlElement::Real(const char* attribute) const { return ParseReal(Text(attribute)); }

std::optional<bool> XmlElement::Flag(const char* attribute) const { return ParseFlag(Text(attribute)); }

std::optional<uint32_t> XmlElement::Field(const char* attribute, const NumberField& field) const {
  const auto value = Int64(attribute);
  if (value && field.Holds(*value)) return static_cast<uint32_t>(*value);
  // Text that is no number at all gives nothing without a debug line. With kPortField, 255 is
  // returned, while 256 is reported and gives nothing.
  if (value || IsWideNumber(Text(attribute))) ReportMisfit(*this, attribute, Find(attribute), field);
  return std::nullopt;
}

bool XmlElement::Misfits(const char* attribute, const NumberField& field) const {
  const auto value = Int64(attribute);
  // A parsed number is judged by the field; otherwise only one too wide to parse is a misfit. A
  // missing attribute is therefore none, though Field gives nothing for it.
  if (value ? field.Holds(*value) : !IsWideNumber(Text(attribute))) return false;
  ReportMisfit(*this, attribute, Find(attribute), field);
  return true;
}

std::optional<int64_t> BoundedAttribute(XmlElement element, const char* name, int64_t first, int64_t last) {
  const auto value = element.Int64(name);
  if (value && *value >= first && *value <= last) return value;
  if (value || IsWideNumber(element.Text(name))) {
    DebugLog("the %s %.24s of a <%s> counts as none: it is not from %lld to %lld", name, element.Find(name),
             element.Name().data(), static_cast<long long>(first), static_cast<long long>(last));
  }
  return std::nullopt;
}

bool FitsField(XmlElement element, const char* what, const NumberField& field, int64_t value) {
  if (field.Holds(value)) return true;
  // Held in a local so that the pointer from c_str() stays valid during the report.
  const std::string text = std::to_string(value);
  ReportMisfit(element, what, text.c_str(), field);
  return false;
}

bool ReadAttribute(XmlElement element, const char* name, bool& out) {
  const auto value = element.Flag(name);
  if (value) out = *value;
  return value.has_value();
}

bool ReadAttribute(XmlElement element, const char* name, float& out) {
  const auto value = element.Real(name);
  if (value) out = static_cast<float>(*value);
  return value.has_value();
}

bool ReadAttribute(XmlElement element, const char* name, std::string& out) {
  const char* text = element.Find(name);
  if (text) out = text;
  return text != nullptr;
}

bool ReadAttribute(XmlElement element, const char* name, Guid& out) {
  // Parsed into a local, so `out` keeps its value when parsing fails, whatever was written by
  // then.
  Guid parsed;
  if (!StringToGuid(element.Text(name), parsed)) return false;
  out = parsed;
  return true;
}

// The other overloads end here. An attribute that exists keeps its place and gets the new text.
XmlNode XmlNode::Set(const char* name, const char* text) const {
  if (*this) raw()->SetAttribute(name, text ? text : "");
  return *this;
}

XmlNode XmlNode::Set(const char* name, const Guid& guid) const { return Set(name, GuidToStdString(guid)); }

XmlNode XmlNode::Set(const char* name, double value) const {
  constexpr int kDigits = 8;
  std::array<char, 32> text{};
  // to_chars writes no terminator. The array starts as zeros and its last byte is kept out of the
  // range, so the text always ends. 123456789 becomes 1.2345679e+08, whatever the locale.
  std::to_chars(text.data(), &text.back(), value, std::chars_format::general, kDigits);
  return Set(name, text.data());
}

XmlNode XmlNode::Unset(const char* name) const {
  if (*this) raw()->DeleteAttribute(name);
  return *this;
}

// Replaces the first child if that is text, else inserts text before the other children; child
// elements stay.
XmlNode XmlNode::SetContent(const char* text) const {
  if (*this) raw()->SetText(text ? text : "");
  return *this;
}

// The base class must be named: this method hides the inherited one, and an unqualified call would
// recurse.
XmlNode XmlNode::Child(const char* name) const { return Editable(XmlElement::Child(name)); }

XmlNode XmlNode::NextSibling(const char* name) const { return Editable(XmlElement::NextSibling(name)); }

XmlNode XmlNode::Rename(const char* name) const {
  if (*this) raw()->SetName(name);
  return *this;
}

void XmlNode::RemoveChild(XmlElement child) const {
  // DeleteChild requires a direct child, so a deeper descendant or an element from elsewhere is
  // left alone.
  if (*this && child && child.raw()->Parent() == raw()) raw()->DeleteChild(Editable(child).raw());
}

XmlNode XmlAppendChild(XmlNode parent, const char* name) {
  return XmlNode(parent ? parent.raw()->InsertNewChildElement(name) : nullptr);
}

XmlNode XmlAppendCopy(XmlNode parent, XmlElement element) {
  if (!parent || !element) return {};
  // A node can be inserted only into the document that made it, hence the clone is made by the
  // parent's document.
  tinyxml2::XMLNode* inserted = parent.raw()->InsertEndChild(element.raw()->DeepClone(parent.raw()->GetDocument()));
  return XmlNode(inserted ? inserted->ToElement() : nullptr);
}

XmlNode XmlAppendShallowCopy(XmlNode parent, XmlElement element) {
  if (!parent || !element) return {};
  tinyxml2::XMLNode* inserted = parent.raw()->InsertEndChild(element.raw()->ShallowClone(parent.raw()->GetDocument()));
  return XmlNode(inserted ? inserted->ToElement() : nullptr);
}

// Call it once the writer has set its attributes, since those present win. If `sent` has a=1 b=2
// c=3, `owned` is b and `element` has a=9, only c=3 is added. `sent` must not be `element` itself,
// or the loop over children would keep meeting its own copies.
void XmlKeepUnowned(XmlNode element, XmlElement sent, std::initializer_list<std::string_view> owned) {
  for (const auto& [name, value] : sent.Attributes()) {
    if (std::find(owned.begin(), owned.end(), name) == owned.end() && !element.Has(name.data())) {
      element.Set(name.data(), value);
    }
  }
  for (const XmlElement child : sent.Children()) XmlAppendCopy(element, child);
}

void XmlRemoveChildren(XmlNode parent, const char* name) {
  for (XmlNode child = parent.Child(name); child;) {
    // Taken before the deletion, which frees `child` and its sibling link.
    const XmlNode next = child.NextSibling(name);
    parent.RemoveChild(child);
    child = next;
  }
}

XmlNode XmlGetOrCreateChild(XmlNode parent, const char* name) {
  const XmlElement child = parent.Child(name);
  return child ? Editable(child) : XmlAppendChild(parent, name);
}

XmlNode XmlFindOrCreateChildByInt(XmlNode parent, const char* name, const char* attribute, int32_t value) {
  for (const XmlElement child : parent.Children(name)) {
    // A missing attribute is an empty optional and equals no value, not even 0.
    if (child.Int(attribute) == value) return Editable(child);
  }
  return XmlAppendChild(parent, name).Set(attribute, value);
}

XmlNode XmlFindOrCreateChildByText(XmlNode parent, const char* name, const char* attribute, std::string_view text) {
  for (const XmlElement child : parent.Children(name)) {
    // Has keeps a child without the attribute from matching an empty `text`.
    if (child.Has(attribute) && child.Text(attribute) == text) return Editable(child);
  }
  return XmlAppendChild(parent, name).Set(attribute, text);
}

}  // namespace hx
