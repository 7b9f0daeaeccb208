#include "support/documents.h"

#include <tinyxml2.h>

#include <algorithm>
#include <stdexcept>

namespace hx::test {
namespace {

bool IsWhole(std::string_view xml) {
  xml.remove_prefix(std::min(xml.size(), xml.find_first_not_of(" \n")));
  return xml.starts_with("<?xml") || xml.starts_with("<hxDVR");
}

void Parse(tinyxml2::XMLDocument& document, std::string_view xml) {
  if (xml.empty() || document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS || !document.RootElement()) {
    throw std::runtime_error(std::string("malformed XML: ").append(xml.substr(0, 2000)));
  }
}

}  // namespace

std::string ModulesSection(std::string_view without) {
  std::string xml = "<Modules>";
  for (const StandardModule& module : kStandardModules) {
    if (module.name == without) continue;
    xml += "<Module ID=\"" + std::to_string(module.id) + "\" Name=\"" + std::string(module.name) + "\" Version=\"" +
           kServerVersion + "\"/>";
  }
  return xml + "</Modules>";
}

std::string Document(std::string_view sections) {
  if (IsWhole(sections)) return WithModuleIds(sections);
  return R"(<?xml version="1.0" encoding="UTF-8"?><hxDVR>)" + WithModuleIds(sections) + "</hxDVR>";
}

std::string ConfigDocument(std::string_view sections) {
  if (IsWhole(sections) || sections.find("<Modules") != std::string_view::npos) return Document(sections);
  return Document(ModulesSection().append(sections));
}

std::string Envelope(std::string_view sections) {
  return std::string(R"(<hxDVR Delta="1">)").append(WithModuleIds(sections)).append("</hxDVR>");
}

std::string WithModuleIds(std::string_view xml) {
  std::string out;
  for (size_t brace; (brace = xml.find('{')) != std::string_view::npos;) {
    out += xml.substr(0, brace);
    xml.remove_prefix(brace + 1);
    const auto* module = std::ranges::find_if(kStandardModules, [&](const StandardModule& candidate) {
      return xml.starts_with(candidate.name) && xml.substr(candidate.name.size()).starts_with('}');
    });
    if (module == std::end(kStandardModules)) {
      out += '{';
    } else {
      out += std::to_string(module->id);
      xml.remove_prefix(module->name.size() + 1);
    }
  }
  return out.append(xml);
}

std::string CanonicalXml(std::string_view xml) {
  tinyxml2::XMLDocument document;
  Parse(document, xml);
  if (document.FirstChild()->ToDeclaration()) document.DeleteChild(document.FirstChild());
  tinyxml2::XMLPrinter printer;
  document.Print(&printer);
  return printer.CStr();
}

std::string AttributeAt(std::string_view xml, std::string_view path, const char* name) {
  tinyxml2::XMLDocument document;
  Parse(document, xml);
  const tinyxml2::XMLElement* element = document.RootElement();
  while (element && !path.empty()) {
    const std::string step(path.substr(0, path.find('/')));
    path.remove_prefix(std::min(path.size(), step.size() + 1));
    element = element->FirstChildElement(step.c_str());
  }
  const char* value = element ? element->Attribute(name) : nullptr;
  return value ? value : "";
}

std::string EscapeXml(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Repeated(std::string_view text, size_t count) {
  std::string out;
  out.reserve(text.size() * count);
  for (size_t i = 0; i < count; ++i) out += text;
  return out;
}

}  // namespace hx::test
