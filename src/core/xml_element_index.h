#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml.h"

namespace hx {

/// The direct children of one element, listed by key in document order. The document must outlive the index.
class XmlElementIndex {
 public:
  /// The key of a child is its name.
  explicit XmlElementIndex(XmlElement parent);

  /// The key is "module/name", where the parent's `ID` selects the module. Without an `ID` the module is empty; with an
  /// unknown one nothing is listed.
  XmlElementIndex(XmlElement parent, const std::map<uint32_t, std::string>& modules);

  XmlElement First(std::string_view key) const;
  std::span<const XmlElement> All(std::string_view key) const;

 private:
  void AddChildren(XmlElement parent, const std::string& prefix);

  std::map<std::string, std::vector<XmlElement>, std::less<>> elements_;
};

}  // namespace hx
