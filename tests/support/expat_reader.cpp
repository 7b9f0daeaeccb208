/*
 * Turns a document into a tree of elements through expat's callbacks, then looks things up in that
 * tree. The callbacks share one Reading: Start pushes an element, Characters adds to the innermost
 * one, and End pops it into its parent or makes it the root. The lookups return pointers into the
 * tree, which are good only while the tree lives unchanged.
 */
#include "support/expat_reader.h"

#include <expat.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace hx::test {
namespace {

struct Reading {
  std::vector<ExpatElement> open;
  std::optional<ExpatElement> root;
};

void XMLCALL Start(void* user, const XML_Char* name, const XML_Char** attributes) {
  auto& reading = *static_cast<Reading*>(user);
  ExpatElement element;
  element.name = name;
  // Expat hands over names and values in turn, ended by a null pointer, hence the step of two.
  for (const XML_Char** a = attributes; *a; a += 2) element.attributes.emplace_back(a[0], a[1]);
  reading.open.push_back(std::move(element));
}

void XMLCALL End(void* user, const XML_Char*) {
  auto& reading = *static_cast<Reading*>(user);
  // An element is moved into its parent only once it is complete, children included.
  ExpatElement element = std::move(reading.open.back());
  reading.open.pop_back();
  if (reading.open.empty()) {
    reading.root = std::move(element);
  } else {
    reading.open.back().children.push_back(std::move(element));
  }
}

void XMLCALL Characters(void* user, const XML_Char* data, int size) {
  auto& reading = *static_cast<Reading*>(user);
  // Expat may deliver one run of text in several calls, so the pieces are appended.
  if (!reading.open.empty()) reading.open.back().text.append(data, static_cast<size_t>(size));
}

}  // namespace

const std::string* ExpatElement::Find(std::string_view attribute) const {
  for (const auto& [key, value] : attributes) {
    if (key == attribute) return &value;
  }
  return nullptr;
}

const ExpatElement* ExpatElement::Child(std::string_view childName) const {
  for (const auto& child : children) {
    if (child.name == childName) return &child;
  }
  return nullptr;
}

std::optional<ExpatElement> ReadWithExpat(std::string_view text, std::string* error) {
  const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
  Reading reading;
  XML_SetUserData(parser.get(), &reading);
  XML_SetElementHandler(parser.get(), Start, End);
  XML_SetCharacterDataHandler(parser.get(), Characters);
  if (XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE) != XML_STATUS_OK) {
    if (error) {
      *error = std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at column " +
               std::to_string(XML_GetCurrentColumnNumber(parser.get()));
    }
    return std::nullopt;
  }
  return std::move(reading.root);
}

std::string ExpatAttributeAt(std::string_view xml, std::string_view path, const char* name) {
  std::string error;
  const std::optional<ExpatElement> root = ReadWithExpat(xml, &error);
  if (!root) throw std::runtime_error("expat refuses the document: " + error);
  const ExpatElement* element = &*root;
  while (element && !path.empty()) {
    // "Serial/Input" gives the step "Serial" and leaves "Input". The last step has no slash after
    // it, so min keeps remove_prefix within the path. An empty path means the root itself.
    const std::string_view step = path.substr(0, path.find('/'));
    path.remove_prefix(std::min(path.size(), step.size() + 1));
    element = element->Child(step);
  }
  const std::string* value = element ? element->Find(name) : nullptr;
  if (!value) throw std::runtime_error("no attribute " + std::string(name));
  return *value;
}

}  // namespace hx::test
