#include "control/serial/serial_profile_requests.h"

#include <span>

#include "control/serial/serial_profiles.h"
#include "core/text.h"

namespace hx {
namespace {

using Part = SerialProfile::Part;

// How the server looks for a pattern's reference.
constexpr int32_t kMatchLeftReference = 4;
constexpr int32_t kMatchRightReference = 8;

bool IsEmpty(const char* text) { return TextOrEmpty(text).empty(); }
bool IsLive(uint32_t flags) { return (flags & HXAPI_SERIAL_FILTER_LIVE) != 0; }
bool IsRecorded(uint32_t flags) { return (flags & HXAPI_SERIAL_FILTER_RECORD) != 0; }

/// Makes the elements of a host's list. Entries that share an id share an element, and a new entry's has no id.
class ListElements {
 public:
  ListElements(XmlNode parent, const char* name) : parent_(parent), name_(name) {}

  XmlNode For(uint32_t entryId) {
    const auto id = static_cast<int32_t>(entryId);
    if (id <= 0) return XmlAppendChild(parent_, name_);
    XmlNode& element = elements_[id];
    if (!element) element = XmlAppendChild(parent_, name_).Set("ID", id);
    return element;
  }

 private:
  XmlNode parent_;
  const char* name_;
  std::map<int32_t, XmlNode> elements_;
};

XmlNode RuleElement(XmlNode profile, uint32_t ruleId) {
  return XmlFindOrCreateChildByInt(profile, "Rule", "ID", static_cast<int32_t>(ruleId));
}

/// Every rule that has the id, as the server's element may hold several.
void RemoveRules(XmlNode profile, uint32_t ruleId) {
  for (XmlNode rule = profile.Child("Rule"); rule;) {
    const XmlNode next = rule.NextSibling("Rule");
    if (rule.UInt("ID") == ruleId) profile.RemoveChild(rule);
    rule = next;
  }
}

void WriteSettings(XmlNode profile, const HXAPI_SerialProfileSettings& settings) {
  profile.Set("CaseXOT", settings.caseXOT != 0)
      .Set("CaseMask", settings.caseMask != 0)
      .Set("CaseCharMask", settings.caseCharMask != 0)
      .Set("CaseKeyword", settings.caseKeyword != 0)
      .Set("CaseRules", settings.caseRules != 0);
  const SerialProfileFont font{.faceName = std::string(TextOrEmpty(settings.fontFaceName)),
                               .size = settings.fontSize,
                               .family = settings.fontFamily,
                               .style = settings.fontStyle,
                               .weight = settings.fontWeight,
                               .underline = settings.underline != 0,
                               .color = settings.fontColor};
  font.Write(profile);
}

int32_t CheckPattern(const HXAPI_SerialRulePatternInfo& pattern) {
  if (pattern.op < HXAPI_OPERATOR_FIRST || pattern.op > HXAPI_OPERATOR_LAST) return HXAPI_POS_PATTERN_BAD_OPERATOR;
  if (pattern.side != HXAPI_PATTERN_LEFT && pattern.side != HXAPI_PATTERN_RIGHT) return HXAPI_POS_PATTERN_BAD_SIDE;
  if (IsEmpty(pattern.reference)) return HXAPI_POS_PATTERN_NO_REFERENCE;
  if (IsEmpty(pattern.value)) return HXAPI_POS_PATTERN_NO_VALUE;
  const bool comparesNumbers = pattern.op >= HXAPI_OPERATOR_FIRST_NUMERIC && pattern.op <= HXAPI_OPERATOR_LAST_NUMERIC;
  const bool isNumber = std::string_view(pattern.value).find_first_not_of("0123456789-,.") == std::string_view::npos;
  if (comparesNumbers && !isNumber) return HXAPI_POS_PATTERN_NOT_A_NUMBER;
  return HXAPI_OK;
}

SerialRulePattern ToPattern(const HXAPI_SerialRulePatternInfo& info) {
  return {.reference = info.reference,
          .value = info.value,
          .op = info.op,
          .side = info.side,
          .referenceMatchType = info.side == HXAPI_PATTERN_LEFT ? kMatchLeftReference : kMatchRightReference};
}

}  // namespace

template <typename Write>
int32_t SerialProfileRequests::ChangeProfile(uint32_t id, const char* label, Write write) {
  if (const int32_t refusal = Refusal(id)) return refusal;
  const Request request = BuildRequest();
  if (const int32_t refusal = write(*profiles_.profiles().Find(id), request.body)) return refusal;
  WriteOtherSerialProfiles(request.body, id);
  return Send(request, label);
}

int32_t SerialProfileRequests::UpdateSerialProfileInfo(uint32_t id, const HXAPI_SerialProfileInfo& info) {
  if (id == 0) return CreateProfile(info.name);
  return ChangeProfile(id, "update-serial-profile-name", [&](const SerialProfile& profile, XmlNode section) {
    // The server removes a profile that the list lacks.
    if (!IsEmpty(info.name)) profile.GetProfileElement(section).Set("Name", info.name);
    return HXAPI_OK;
  });
}

int32_t SerialProfileRequests::CreateProfile(const char* name) {
  if (!rights_.MayConfigure()) return HXAPI_POS_NO_RIGHTS;
  if (IsEmpty(name)) return HXAPI_POS_PROFILE_NO_NAME;
  const Request request = BuildRequest(/*createsProfile=*/true);
  const XmlNode profile = XmlAppendChild(request.body, "Profile").Set("ID", profiles_.capabilities().nextPosId);
  profile.Set("Name", name).Set("SOT", "").Set("EOT", "").Set("CaseXOT", true);
  for (const char* flag : {"CaseMask", "CaseCharMask", "CaseKeyword", "CaseRules", "XmlData"}) profile.Set(flag, false);
  SerialProfileFont().Write(profile);
  WriteOtherSerialProfiles(request.body, 0);
  return Send(request, "update-serial-profile-name");
}

int32_t SerialProfileRequests::UpdateSerialProfileSettings(uint32_t id, const HXAPI_SerialProfileSettings& settings) {
  if (const int32_t refusal = Refusal(id)) return refusal;
  const Request request = BuildRequest();
  if (settings.retention != 0) request.body.Set("Retention", settings.retention);
  WriteSettings(profiles_.profiles().Find(id)->GetProfileElement(request.body), settings);
  WriteOtherSerialProfiles(request.body, id);
  return Send(request, "update-serial-profile-settings");
}

int32_t SerialProfileRequests::SetSerialTransmissionMarkers(uint32_t id,
                                                            const HXAPI_SerialTransmissionMarkersInfo& info) {
  return ChangeProfile(id, "update-xot", [&](const SerialProfile& profile, XmlNode section) -> int32_t {
    const bool xmlData = info.xmlData == 1;
    if (!IsEmpty(info.sot) && !profiles_.capabilities().hasSot) return HXAPI_POS_SOT_UNSUPPORTED;
    if (xmlData && !profiles_.capabilities().hasXmlFormatting) return HXAPI_POS_XML_UNSUPPORTED;
    const XmlNode element = profile.GetProfileElement(section, Part::kMarkers);
    element.Set("EOT", info.eot).Set("SOT", info.sot).Set("XmlData", xmlData);
    return HXAPI_OK;
  });
}

int32_t SerialProfileRequests::SetSerialKeywords(uint32_t id, const HXAPI_SerialKeywordInfo* keywords, uint32_t count) {
  return ChangeProfile(id, "update-keywords", [&](const SerialProfile& profile, XmlNode section) -> int32_t {
    if (!keywords && count != 0) return HXAPI_FAILED;
    ListElements elements(profile.GetProfileElement(section, Part::kKeywords), "Keyword");
    for (const HXAPI_SerialKeywordInfo& keyword : std::span(keywords, count)) {
      if (!keyword.value) return HXAPI_POS_ENTRY_NO_VALUE;
      elements.For(keyword.id).Set("Value", keyword.value).Set("Alarm", keyword.alarm & 1);
    }
    return HXAPI_OK;
  });
}

int32_t SerialProfileRequests::SetSerialLineMasks(uint32_t id, const HXAPI_SerialLineMaskInfo* masks, uint32_t count) {
  return ChangeProfile(id, "update-line-masks", [&](const SerialProfile& profile, XmlNode section) -> int32_t {
    if (!masks && count != 0) return HXAPI_FAILED;
    const XmlNode element = profile.GetProfileElement(section, Part::kLineMasks);
    for (const HXAPI_SerialLineMaskInfo& mask : std::span(masks, count)) {
      if (!mask.value) return HXAPI_POS_ENTRY_NO_VALUE;
      RecordWrite(SerialLineMask{mask.value, IsLive(mask.flags), IsRecorded(mask.flags)}, element);
    }
    return HXAPI_OK;
  });
}

int32_t SerialProfileRequests::SetSerialReplaces(uint32_t id, const HXAPI_SerialReplaceInfo* replaces, uint32_t count) {
  return ChangeProfile(id, "update-line-masks", [&](const SerialProfile& profile, XmlNode section) -> int32_t {
    if (!profiles_.capabilities().hasCharFilter) return HXAPI_POS_REPLACES_UNSUPPORTED;
    if (!replaces && count != 0) return HXAPI_FAILED;
    const XmlNode element = profile.GetProfileElement(section, Part::kReplaces);
    for (const HXAPI_SerialReplaceInfo& entry : std::span(replaces, count)) {
      if (IsEmpty(entry.value)) return HXAPI_POS_ENTRY_NO_VALUE;
      const std::string replacement(TextOrEmpty(entry.replace));
      RecordWrite(SerialReplace{entry.value, replacement, IsLive(entry.flags), IsRecorded(entry.flags)}, element);
    }
    return HXAPI_OK;
  });
}

int32_t SerialProfileRequests::UpdateSerialRule(uint32_t id, const HXAPI_SerialRuleInfo& info) {
  return ChangeProfile(id, "update-rule", [&](SerialProfile profile, XmlNode section) -> int32_t {
    if (!profiles_.capabilities().hasRules) return HXAPI_POS_RULES_UNSUPPORTED;
    const bool isNew = info.id == 0;
    if (!isNew && (info.id > INT32_MAX || !profile.HasRule(info.id))) return HXAPI_POS_RULE_UNKNOWN;
    if (!IsEmpty(info.name)) {
      const XmlNode element = profile.GetProfileElement(section);
      (isNew ? XmlAppendChild(element, "Rule") : RuleElement(element, info.id)).Set("Name", info.name);
      return HXAPI_OK;
    }
    if (isNew) return HXAPI_POS_RULE_NO_NAME;
    std::erase_if(profile.rules, [&](const SerialRule& rule) { return rule.id == info.id; });
    RemoveRules(profile.GetProfileElement(section), info.id);
    return HXAPI_OK;
  });
}

int32_t SerialProfileRequests::SetSerialRulePatterns(uint32_t id, uint32_t ruleId,
                                                     const HXAPI_SerialRulePatternInfo* patterns, uint32_t count) {
  return ChangeProfile(id, "add-rule-patterns", [&](SerialProfile profile, XmlNode section) -> int32_t {
    if (!profile.HasRule(ruleId)) return HXAPI_POS_PATTERN_UNKNOWN_RULE;
    if (!patterns && count != 0) return HXAPI_FAILED;
    for (SerialRule& rule : profile.rules) {
      if (rule.id == ruleId) rule.patterns.clear();
    }
    // The rule's patterns are replaced, and all else that its element holds goes with them.
    const XmlNode ruleElement = RuleElement(profile.GetProfileElement(section), ruleId);
    XmlRemoveChildren(ruleElement);
    ListElements elements(ruleElement, "Pattern");
    for (const HXAPI_SerialRulePatternInfo& pattern : std::span(patterns, count)) {
      if (const int32_t refusal = CheckPattern(pattern)) return refusal;
      ToPattern(pattern).WriteAttributes(elements.For(pattern.id));
    }
    return HXAPI_OK;
  });
}

int32_t SerialProfileRequests::Refusal(uint32_t id) const {
  if (!rights_.MayConfigure()) return HXAPI_POS_NO_RIGHTS;
  if (!profiles_.profiles().Contains(id)) return HXAPI_POS_UNKNOWN;
  return HXAPI_OK;
}

Request SerialProfileRequests::BuildRequest(bool createsProfile) const {
  Request request = requests_.BuildRequestEnvelope("POSATM", kPosModule);
  profiles_.capabilities().WriteRequestAttributes(request.body, createsProfile);
  return request;
}

void SerialProfileRequests::WriteOtherSerialProfiles(XmlNode section, uint32_t except) const {
  // The server removes a profile that the list lacks, so every one that it sent goes back as it came, those that the
  // model drops included.
  const SerialProfile* changed = profiles_.profiles().Find(except);
  for (const XmlElement element : profiles_.sentSection().Children("Profile")) {
    if (!changed || element != changed->sent) XmlAppendCopy(section, element);
  }
}

int32_t SerialProfileRequests::Send(const Request& request, const char* label) {
  return requests_.SendRequest(packet::kConfigChange, request, label) ? HXAPI_OK : HXAPI_FAILED;
}

}  // namespace hx
