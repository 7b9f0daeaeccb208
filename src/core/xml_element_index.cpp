#include "core/xml_element_index.h"

namespace hx {

XmlElementIndex::XmlElementIndex(XmlElement parent) { AddChildren(parent, ""); }

XmlElementIndex::XmlElementIndex(XmlElement parent, const std::map<uint32_t, std::string>& modules) {
  const auto id = parent.UInt("ID");
  if (!id) {
    AddChildren(parent, "/");
  } else if (const auto found = modules.find(*id); found != modules.end()) {
    AddChildren(parent, found->second + "/");
  }
}

void XmlElementIndex::AddChildren(XmlElement parent, const std::string& prefix) {
  for (const XmlElement child : parent.Children()) elements_[prefix + std::string(child.Name())].push_back(child);
}

XmlElement XmlElementIndex::First(std::string_view key) const {
  const auto all = All(key);
  return all.empty() ? XmlElement() : all.front();
}

std::span<const XmlElement> XmlElementIndex::All(std::string_view key) const {
  const auto found = elements_.find(key);
  if (found == elements_.end()) return {};
  return found->second;
}

}  // namespace hx
