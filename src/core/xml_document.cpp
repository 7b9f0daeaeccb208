#include "core/xml_document.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/xml_limits.h"

namespace hx {
namespace {

// Writes every character below 0x20 as a character reference, in attribute values and in text. An XML reader turns a
// raw tab, line feed or carriage return in an attribute into a space, and a carriage return in text into a line
// feed; any other control byte makes the document ill-formed. So a text goes back to the server byte for byte.
class Printer final : public tinyxml2::XMLPrinter {
 public:
  // Without `out` the printer keeps the text itself, indented unless `compact`.
  Printer(SecretBytes* out, bool compact) : XMLPrinter(nullptr, compact), out_(out) {}

  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* attribute) override {
    OpenElement(element.Name(), CompactMode(element));
    for (; attribute; attribute = attribute->Next()) {
      Putc(' ');
      Write(attribute->Name());
      Write("=\"", 2);
      WriteEscaped(attribute->Value(), /*inAttribute=*/true);
      Putc('"');
    }
    return true;
  }

  bool Visit(const tinyxml2::XMLText& text) override {
    if (text.CData()) {
      PushText(text.Value(), /*cdata=*/true);
      return true;
    }
    PushText("");  // seals the open element and marks the depth of text
    WriteEscaped(text.Value(), /*inAttribute=*/false);
    return true;
  }

 private:
  void WriteEscaped(const char* text, bool inAttribute) {
    const char* run = text;
    for (const char* p = text; *p; ++p) {
      const auto c = static_cast<unsigned char>(*p);
      const char* entity = nullptr;
      switch (c) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = inAttribute ? "&quot;" : nullptr; break;
        case '\'': entity = inAttribute ? "&apos;" : nullptr; break;
        default: break;
      }
      if (!entity && c >= 0x20) continue;
      Write(run, static_cast<size_t>(p - run));
      run = p + 1;
      if (entity) {
        Write(entity);
        continue;
      }
      char reference[8];
      const int size = std::snprintf(reference, sizeof reference, "&#%u;", static_cast<unsigned>(c));
      Write(reference, static_cast<size_t>(size));
    }
    Write(run, std::strlen(run));
  }

  void Write(const char* data, size_t size) override {
    if (out_) {
      out_->insert(out_->end(), data, data + size);
    } else {
      XMLPrinter::Write(data, size);
    }
  }
  void Write(const char* data) { Write(data, std::strlen(data)); }
  void Putc(char c) override {
    if (out_) {
      out_->push_back(static_cast<uint8_t>(c));
    } else {
      XMLPrinter::Putc(c);
    }
  }

  SecretBytes* out_;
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

XmlDocument XmlDocument::CopySecret(XmlElement element) {
  XmlDocument copy = Copy(element);
  copy.wipe_ = true;
  return copy;
}

XmlElement XmlDocument::root() const { return XmlElement(document_->RootElement()); }

XmlNode XmlDocument::root() { return XmlNode(document_->RootElement()); }

SecretBytes XmlDocument::Print() const {
  SecretBytes text;
  Printer printer(&text, /*compact=*/true);
  document_->Print(&printer);
  return text;
}

std::string XmlDocument::PrintIndented() const {
  Printer printer(nullptr, /*compact=*/false);
  document_->Print(&printer);
  return printer.CStr();
}

const char* XmlDocument::parseError() const {
  if (!document_->Error()) return nullptr;
  return document_->ErrorID() == tinyxml2::XML_ERROR_EMPTY_DOCUMENT ? "" : document_->ErrorStr();
}

}  // namespace hx
