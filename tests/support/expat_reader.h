// A reader of XML that shares nothing with the library's: expat, which holds a document to XML 1.0 and normalises
// attribute values as every conforming reader does. Tests judge what the library writes with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hx::test {

struct ExpatElement {
  std::string name;
  /// In the order of the document, as a conforming reader hands them out.
  std::vector<std::pair<std::string, std::string>> attributes;
  /// The character data directly inside the element, joined.
  std::string text;
  std::vector<ExpatElement> children;

  const std::string* Find(std::string_view attribute) const;
  const ExpatElement* Child(std::string_view childName) const;
};

/// The root of `text`, or nothing when expat finds the text ill-formed; then `error` says where and why.
std::optional<ExpatElement> ReadWithExpat(std::string_view text, std::string* error = nullptr);

/// The attribute of the element at `path` below the root, such as "Serial/Input/Device", as expat reads it. Throws
/// std::runtime_error when the text is ill-formed or has no such attribute.
std::string ExpatAttributeAt(std::string_view xml, std::string_view path, const char* name);

}  // namespace hx::test
