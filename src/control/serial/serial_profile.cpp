#include "control/serial/serial_profile.h"

namespace hx {
namespace {

using Capabilities = PosAtmCapabilities;
constexpr Form kCapabilitiesForm{"POSATM",
                                 Field{"Retention", &Capabilities::retention},
                                 Field{"HasSOT", &Capabilities::hasSot},
                                 Field{"MaxType", &Capabilities::maxType},
                                 Field{"HasCharFilter", &Capabilities::hasCharFilter},
                                 Field{"HasRules", &Capabilities::hasRules},
                                 Field{"HasXmlFormatting", &Capabilities::hasXmlFormatting},
                                 Field{"NextPOSID", &Capabilities::nextPosId}};

constexpr Form kFontForm{"Font",
                         Field{"Style", &SerialProfileFont::style},
                         Field{"Underline", &SerialProfileFont::underline},
                         Field{"FontFaceName", &SerialProfileFont::faceName},
                         Field{"FontFamily", &SerialProfileFont::family},
                         Field{"FontWeight", &SerialProfileFont::weight},
                         Field{"FontSize", &SerialProfileFont::size}};

constexpr Form kMarkersForm{"Profile", Field{"XmlData", &TransmissionMarkers::xmlData},
                            Field{"EOT", &TransmissionMarkers::eot}, Field{"SOT", &TransmissionMarkers::sot}};

constexpr Form kRuleForm{"Rule", Field{"ID", &SerialRule::id}, Field{"Any", &SerialRule::any},
                         Field{"Alarm", &SerialRule::alarm}, Field{"Name", &SerialRule::name}};

/// The masks or the replacements that have a value.
template <typename Filter>
std::vector<Filter> ReadFilters(XmlElement profile) {
  std::vector<Filter> filters;
  for (const XmlElement element : profile.Children(Filter::kForm.name())) {
    if (auto filter = RecordRead<Filter>(element); !filter.value.empty()) filters.push_back(std::move(filter));
  }
  return filters;
}

SortedTable<uint32_t, SerialKeyword> ReadKeywords(XmlElement profile) {
  std::map<uint32_t, SerialKeyword> keywords;
  for (const XmlElement element : profile.Children("Keyword")) {
    const auto keyword = RecordRead<SerialKeyword>(element);
    if (keyword.id != 0 && !keyword.value.empty()) keywords.emplace(keyword.id, keyword);
  }
  return SortedTable(std::move(keywords));
}

SerialRulePattern ReadPattern(XmlElement element) {
  const bool isLeft = !element.Text("ReferenceLeft").empty();
  return {.id = element.UInt("ID").value_or(0),
          .reference = std::string(element.Text(isLeft ? "ReferenceLeft" : "ReferenceRight")),
          .value = std::string(element.Text("Value")),
          .op = IntAttributeOrZero(element, "Operator"),
          .side = isLeft ? HXAPI_PATTERN_LEFT : HXAPI_PATTERN_RIGHT,
          .referenceMatchType = IntAttributeOrZero(element, "ReferenceMatchType")};
}

std::vector<SerialRule> ReadRules(XmlElement profile) {
  std::vector<SerialRule> rules;
  for (const XmlElement element : profile.Children("Rule")) {
    SerialRule rule;
    kRuleForm.ReadFrom(rule, element);
    for (const XmlElement pattern : element.Children("Pattern")) rule.patterns.push_back(ReadPattern(pattern));
    if (rule.id != 0) rules.push_back(std::move(rule));
  }
  return rules;
}

/// Rules that share an id share an element.
void WriteRules(XmlNode profile, const std::vector<SerialRule>& rules) {
  std::map<uint32_t, XmlNode> elements;
  for (const SerialRule& rule : rules) {
    XmlNode& element = elements[rule.id];
    if (!element) element = XmlAppendChild(profile, "Rule");
    kRuleForm.WriteInto(rule, element);
    for (const SerialRulePattern& pattern : rule.patterns) {
      pattern.WriteAttributes(XmlAppendChild(element, "Pattern").Set("ID", static_cast<int32_t>(pattern.id)));
    }
  }
}

}  // namespace

void PosAtmCapabilities::Read(XmlElement section) { kCapabilitiesForm.ReadFrom(*this, section); }

void PosAtmCapabilities::WriteRequestAttributes(XmlNode section, bool createsProfile) const {
  section.Set("HasCharFilter", hasCharFilter)
      .Set("HasSOT", hasSot)
      .Set("HasRules", hasRules)
      .Set("NextPOSID", int64_t{nextPosId} + (createsProfile ? 1 : 0));
}

void SerialProfileFont::Read(XmlElement font) {
  faceName.clear();
  kFontForm.ReadFrom(*this, font);
  const auto red = font.UInt("FontColorRed");
  const auto green = font.UInt("FontColorGreen");
  const auto blue = font.UInt("FontColorBlue");
  if (red && green && blue) color = *red << 16 | *green << 8 | *blue;
}

void SerialProfileFont::Write(XmlNode profile) const {
  kFontForm.WriteInto(*this, XmlGetOrCreateChild(profile, "Font"))
      .Set("FontColorBlue", color & 0xFF)
      .Set("FontColorRed", color >> 16 & 0xFF)
      .Set("FontColorGreen", color >> 8 & 0xFF);
}

void SerialRulePattern::WriteAttributes(XmlNode pattern) const {
  const bool isLeft = side == HXAPI_PATTERN_LEFT;
  pattern.Set("ReferenceLeft", isLeft ? reference.c_str() : "")
      .Set("ReferenceRight", isLeft ? "" : reference.c_str())
      .Set("Operator", op)
      .Set("Value", value)
      .Set("ReferenceMatchType", referenceMatchType);
}

std::optional<uint32_t> ProfileIdOfNumber(uint32_t idBase, int64_t number) {
  constexpr int64_t kBelowModule = 0xFFFF;
  if (number >= 0 && number <= kBelowModule) return idBase | static_cast<uint32_t>(number);
  if (number > kBelowModule && number <= UINT32_MAX && (static_cast<uint32_t>(number) & ~0xFFFFu) == idBase) {
    return static_cast<uint32_t>(number);
  }
  return std::nullopt;
}

SerialProfile SerialProfile::Read(XmlElement element, uint32_t idBase) {
  SerialProfile profile{.name = std::string(element.Text("Name")),
                        .keywords = ReadKeywords(element),
                        .lineMasks = ReadFilters<SerialLineMask>(element),
                        .replaces = ReadFilters<SerialReplace>(element),
                        .rules = ReadRules(element)};
  // One whose number does not fit stays out of the table, and goes back in whole lists as the server sent it.
  if (const auto number = element.Int64("ID")) profile.id = ProfileIdOfNumber(idBase, *number).value_or(0);
  ReadAttribute(element, "CaseXOT", profile.caseXot);
  ReadAttribute(element, "CaseKeyword", profile.caseKeyword);
  ReadAttribute(element, "CaseMask", profile.caseMask);
  ReadAttribute(element, "CaseCharMask", profile.caseCharMask);
  ReadAttribute(element, "CaseRules", profile.caseRules);
  kMarkersForm.ReadFrom(profile.markers, element);
  for (const XmlElement child : element.Children("Font")) profile.font.Read(child);
  return profile;
}

XmlNode SerialProfile::GetProfileElement(XmlNode section, Part skip) const {
  if (sent) {
    const XmlNode copy = XmlAppendCopy(section, sent);
    const char* skipped = nullptr;
    if (skip == Part::kKeywords) skipped = "Keyword";
    if (skip == Part::kLineMasks) skipped = "Mask";
    if (skip == Part::kReplaces) skipped = "CharMask";
    if (skipped) XmlRemoveChildren(copy, skipped);
    return copy;
  }
  const XmlNode element = XmlAppendChild(section, "Profile")
                              .Set("ID", static_cast<int32_t>(id))
                              .Set("Name", name)
                              .Set("CaseKeyword", caseKeyword)
                              .Set("CaseCharMask", caseCharMask);
  font.Write(element);
  if (skip != Part::kMarkers) kMarkersForm.WriteInto(markers, element);
  if (skip != Part::kKeywords) {
    for (const auto& entry : keywords) RecordWrite(entry.second, element);
  }
  if (skip != Part::kLineMasks) {
    for (const SerialLineMask& mask : lineMasks) RecordWrite(mask, element);
  }
  if (skip != Part::kReplaces) {
    for (const SerialReplace& replace : replaces) RecordWrite(replace, element);
  }
  WriteRules(element, rules);
  return element;
}

bool SerialProfile::HasRule(uint32_t ruleId) const {
  return std::ranges::find(rules, ruleId, &SerialRule::id) != rules.end();
}

}  // namespace hx
