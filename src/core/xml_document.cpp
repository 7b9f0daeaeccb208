#include "core/xml_document.h"

#include <tinyxml2.h>

#include <cstring>
#include <utility>

#include "core/xml_limits.h"

namespace hx {
namespace {

class SecretPrinter final : public tinyxml2::XMLPrinter {
 public:
  explicit SecretPrinter(SecretBytes& out) : XMLPrinter(nullptr, /*compact=*/true), out_(out) {}

 private:
  void Write(const char* data, size_t size) override { out_.insert(out_.end(), data, data + size); }
  void Putc(char c) override { out_.push_back(static_cast<uint8_t>(c)); }

  SecretBytes& out_;
};

void WipeAttributes(const tinyxml2::XMLNode& parent) {
  for (const auto* child = parent.FirstChildElement(); child; child = child->NextSiblingElement()) {
    for (const auto* attribute = child->FirstAttribute(); attribute; attribute = attribute->Next()) {
      if (const char* value = attribute->Value()) Wipe(const_cast<char*>(value), std::strlen(value));
    }
    WipeAttributes(*child);
  }
}

}  // namespace

XmlDocument::XmlDocument() : document_(std::make_unique<tinyxml2::XMLDocument>()) {}

XmlDocument::XmlDocument(const char* rootName, const char* declaration) : XmlDocument() {
  wipe_ = true;
  document_->InsertEndChild(document_->NewDeclaration(declaration));
  document_->InsertEndChild(document_->NewElement(rootName));
}

XmlDocument::XmlDocument(XmlDocument&& other) noexcept = default;

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept {
  std::swap(document_, other.document_);
  std::swap(wipe_, other.wipe_);
  return *this;
}

XmlDocument::~XmlDocument() {
  if (wipe_ && document_) WipeAttributes(*document_);
}

XmlDocument XmlDocument::Parse(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  XmlDocument parsed;
  // The parser leaves no element behind after an error.
  if (IsWithinXmlLimits(text)) parsed.document_->Parse(text.data(), text.size());
  return parsed;
}

XmlDocument XmlDocument::ParseSecret(std::string_view text) {
  XmlDocument parsed = Parse(text);
  parsed.wipe_ = true;
  return parsed;
}

XmlDocument XmlDocument::Copy(XmlElement element) {
  XmlDocument copy;
  if (element) copy.document_->InsertEndChild(element.raw()->DeepClone(copy.document_.get()));
  return copy;
}

XmlElement XmlDocument::root() const { return XmlElement(document_->RootElement()); }

XmlNode XmlDocument::root() { return XmlNode(document_->RootElement()); }

SecretBytes XmlDocument::Print() const {
  SecretBytes text;
  SecretPrinter printer(text);
  document_->Print(&printer);
  return text;
}

std::string XmlDocument::PrintIndented() const {
  tinyxml2::XMLPrinter printer;
  document_->Print(&printer);
  return printer.CStr();
}

const char* XmlDocument::parseError() const {
  if (!document_->Error()) return nullptr;
  return document_->ErrorID() == tinyxml2::XML_ERROR_EMPTY_DOCUMENT ? "" : document_->ErrorStr();
}

}  // namespace hx
