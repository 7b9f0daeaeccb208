#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace hx {

struct Guid;
struct NumberField;
class XmlChildren;

template <typename T>
concept IntegerOrEnum = std::integral<T> || std::is_enum_v<T>;

/// A read-only view of an element, or of none. Every query works on none, as on an element that has nothing, so paths
/// chain: `root.Child("Users").Child("User").Int("Role")`. The view and its texts live as long as the document.
class XmlElement {
 public:
  XmlElement() = default;
  explicit XmlElement(const tinyxml2::XMLElement* element) : element_(element) {}

  explicit operator bool() const { return element_ != nullptr; }
  bool operator==(const XmlElement&) const = default;

  /// Zero-terminated, like every text that an element hands out.
  std::string_view Name() const;
  /// The text inside the element, or null.
  const char* Content() const;

  // A null name matches every element.
  XmlElement Child(const char* name = nullptr) const;
  XmlElement NextSibling(const char* name = nullptr) const;
  XmlChildren Children(const char* name = nullptr) const;

  /// An attribute's text, or null.
  const char* Find(const char* attribute) const;
  bool Has(const char* attribute) const { return Find(attribute) != nullptr; }
  /// An attribute's text; empty when it is missing.
  std::string_view Text(const char* attribute) const;
  /// The attributes' names and texts, in the order of the document.
  std::vector<std::pair<std::string_view, std::string_view>> Attributes() const;

  // Each gives nothing when the attribute is missing or is not of the type. Int and UInt take any number that 32 bits
  // hold, signed or not, since servers write ids both ways; a wider number is of neither type.
  std::optional<int32_t> Int(const char* attribute) const;
  std::optional<uint32_t> UInt(const char* attribute) const;
  std::optional<int64_t> Int64(const char* attribute) const;
  std::optional<double> Real(const char* attribute) const;
  std::optional<bool> Flag(const char* attribute) const;

  /// The attribute when it is a number that the field holds. One that it does not hold gives nothing as well, and a
  /// debug line: what the element names lies outside the field, so the caller skips the element.
  std::optional<uint32_t> Field(const char* attribute, const NumberField& field) const;
  /// Whether the attribute is a number that the field does not hold, with the same debug line. For an attribute that
  /// may be missing.
  bool Misfits(const char* attribute, const NumberField& field) const;

  const tinyxml2::XMLElement* raw() const { return element_; }

 private:
  const tinyxml2::XMLElement* element_ = nullptr;
};

/// The child elements of one name, in document order, for a range-based loop.
class XmlChildren {
 public:
  struct Iterator {
    XmlElement element;
    const char* name = nullptr;

    XmlElement operator*() const { return element; }
    void operator++() { element = element.NextSibling(name); }
    bool operator==(const Iterator& other) const { return element == other.element; }
  };

  XmlChildren(XmlElement first, const char* name) : first_{first, name} {}
  Iterator begin() const { return first_; }
  static Iterator end() { return {}; }

 private:
  Iterator first_;
};

inline XmlChildren XmlElement::Children(const char* name) const { return {Child(name), name}; }

/// Whether a number made from the element's attributes (`what` says how) lies in the field; a debug line when not.
bool FitsField(XmlElement element, const char* what, const NumberField& field, int64_t value);

inline int32_t IntAttributeOrZero(XmlElement element, const char* name) { return element.Int(name).value_or(0); }

// ReadAttribute stores an attribute that is present and of the target's type. Otherwise it returns false and leaves
// the target alone.

/// The attribute when it is a number from `first` to `last`. One outside them counts as none, with a debug line.
std::optional<int64_t> BoundedAttribute(XmlElement element, const char* name, int64_t first, int64_t last);

/// A time in seconds as the server wrote it, signed or not: one past 2^31 stays positive. A number that 32 bits do not
/// hold counts as none, with a debug line.
inline std::optional<int64_t> TimeAttribute(XmlElement element, const char* name) {
  return BoundedAttribute(element, name, INT32_MIN, UINT32_MAX);
}

/// Reads what 32 bits hold, signed or not. A wider target, which holds a time, a duration or a size, takes the number
/// as it was written, so that one past 2^31 stays positive; an unsigned one takes no negative number. A narrower
/// target takes only what it holds: a number past it counts as none rather than leaving its low bits, which would
/// stand for another value.
template <IntegerOrEnum T>
bool ReadAttribute(XmlElement element, const char* name, T& out) {
  using Number = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
  if constexpr (sizeof(Number) > sizeof(int32_t)) {
    const auto value = BoundedAttribute(element, name, std::is_signed_v<Number> ? INT32_MIN : 0, UINT32_MAX);
    if (value) out = static_cast<T>(*value);
    return value.has_value();
  } else if constexpr (sizeof(Number) < sizeof(int32_t)) {
    const auto value =
        BoundedAttribute(element, name, std::numeric_limits<Number>::min(), std::numeric_limits<Number>::max());
    if (value) out = static_cast<T>(*value);
    return value.has_value();
  } else {
    const auto value = element.Int(name);
    if (value) out = static_cast<T>(*value);
    return value.has_value();
  }
}
bool ReadAttribute(XmlElement element, const char* name, bool& out);
bool ReadAttribute(XmlElement element, const char* name, float& out);
bool ReadAttribute(XmlElement element, const char* name, std::string& out);
bool ReadAttribute(XmlElement element, const char* name, Guid& out);

/// An element of a document that is being built or edited. Changes to none do nothing.
class XmlNode : public XmlElement {
 public:
  XmlNode() = default;
  explicit XmlNode(tinyxml2::XMLElement* element) : XmlElement(element) {}

  // Each sets an attribute and returns the node, so calls chain. A new attribute follows those already there.

  /// Decimal, signed or unsigned as T is. A bool is "1" or "0".
  template <IntegerOrEnum T>
  XmlNode Set(const char* name, T value) const {
    if constexpr (std::is_enum_v<T>) {
      return Set(name, static_cast<std::underlying_type_t<T>>(value));
    } else {
      return Set(name, std::to_string(value).c_str());
    }
  }
  /// Null is written as the empty text.
  XmlNode Set(const char* name, const char* text) const;
  XmlNode Set(const char* name, const std::string& text) const { return Set(name, text.c_str()); }
  XmlNode Set(const char* name, std::string_view text) const { return Set(name, std::string(text)); }
  XmlNode Set(const char* name, const Guid& guid) const;
  /// Eight significant digits, with a decimal point.
  XmlNode Set(const char* name, double value) const;

  XmlNode Unset(const char* name) const;

  XmlNode SetContent(const char* text) const;

  // The elements of an editable node are editable too.
  XmlNode Child(const char* name = nullptr) const;
  XmlNode NextSibling(const char* name = nullptr) const;

  XmlNode Rename(const char* name) const;
  /// Deletes `child`, if it is one, with all that it holds. No view of them may be used afterwards.
  void RemoveChild(XmlElement child) const;

  tinyxml2::XMLElement* raw() const { return const_cast<tinyxml2::XMLElement*>(XmlElement::raw()); }
};

XmlNode XmlAppendChild(XmlNode parent, const char* name);

/// Appends a copy of `element`, which may belong to another document, with all that it holds.
XmlNode XmlAppendCopy(XmlNode parent, XmlElement element);
/// Appends an element with the name and attributes of `element`, in their order, and nothing of what it holds.
XmlNode XmlAppendShallowCopy(XmlNode parent, XmlElement element);

/// For a write-back that builds `element` anew: appends what `sent`, the server's element, holds beyond `owned`, the
/// attributes that the writer decides on whether it writes them or not. Those are the attributes that `element` lacks,
/// in their order, and the child elements.
void XmlKeepUnowned(XmlNode element, XmlElement sent, std::initializer_list<std::string_view> owned);

/// Deletes the children of that name, or all of them for a null name, with all that they hold.
void XmlRemoveChildren(XmlNode parent, const char* name = nullptr);

/// The first child of that name, appended when there is none.
XmlNode XmlGetOrCreateChild(XmlNode parent, const char* name);

// The first child of that name whose attribute has the value, appended with the attribute when there is none.
XmlNode XmlFindOrCreateChildByInt(XmlNode parent, const char* name, const char* attribute, int32_t value);
XmlNode XmlFindOrCreateChildByText(XmlNode parent, const char* name, const char* attribute, std::string_view text);

}  // namespace hx
