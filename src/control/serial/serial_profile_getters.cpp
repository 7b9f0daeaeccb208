#include "control/serial/serial_profile.h"
#include "core/copy_out.h"

namespace hx {
namespace {

template <typename Filter>
uint32_t FilterFlags(const Filter& filter) {
  return (filter.live ? HXAPI_SERIAL_FILTER_LIVE : 0) | (filter.record ? HXAPI_SERIAL_FILTER_RECORD : 0);
}

}  // namespace

void PosAtmCapabilities::CopyToSettings(HXAPI_SerialProfileSettings& settings) const {
  if (settings.size != sizeof settings) return;
  settings.retention = static_cast<int32_t>(retention);
  settings.hasSOT = hasSot;
  settings.hasXmlFormatting = hasXmlFormatting;
  settings.hasCharFilter = hasCharFilter;
  settings.hasRules = hasRules;
}

int32_t SerialProfile::CopyInfo(HXAPI_SerialProfileInfo& info) const {
  if (info.size < HX_END_OF(HXAPI_SerialProfileInfo, replaceCount)) return HXAPI_FAILED;
  CopyTextCutAndMeasure(name, info.name, info.nameSize);
  info.keywordCount = static_cast<uint32_t>(keywords.size());
  info.lineMaskCount = static_cast<uint32_t>(lineMasks.size());
  info.replaceCount = static_cast<uint32_t>(replaces.size());
  if (info.size >= HX_END_OF(HXAPI_SerialProfileInfo, ruleCount)) info.ruleCount = static_cast<uint32_t>(rules.size());
  return HXAPI_OK;
}

int32_t SerialProfile::CopySettings(HXAPI_SerialProfileSettings& settings) const {
  if (settings.size != sizeof settings) return HXAPI_POS_GET_WRONG_SIZE;
  settings.caseXOT = caseXot;
  settings.caseKeyword = caseKeyword;
  settings.caseMask = caseMask;
  settings.caseCharMask = caseCharMask;
  settings.caseRules = caseRules;
  settings.fontColor = font.color;
  settings.fontSize = font.size;
  settings.fontFamily = font.family;
  settings.fontStyle = font.style;
  settings.fontWeight = font.weight;
  settings.underline = font.underline;
  if (!CopyTextWhole(font.faceName, settings.fontFaceName, settings.fontFaceNameSize)) return HXAPI_POS_GET_NOT_COPIED;
  return HXAPI_OK;
}

int32_t SerialProfile::CopyTransmissionMarkers(HXAPI_SerialTransmissionMarkersInfo& info) const {
  if (info.size != sizeof info) return HXAPI_POS_GET_WRONG_SIZE;
  CopyTextCutAndMeasure(markers.sot, info.sot, info.sotSize);
  CopyTextCutAndMeasure(markers.eot, info.eot, info.eotSize);
  info.xmlData = markers.xmlData;
  return HXAPI_OK;
}

int32_t SerialProfile::CopyKeyword(uint32_t index, HXAPI_SerialKeywordInfo& info) const {
  if (index >= keywords.size() || info.size != sizeof info) return HXAPI_FAILED;
  const SerialKeyword& keyword = keywords.At(index)->second;
  info.id = keyword.id;
  CopyTextCutAndMeasure(keyword.value, info.value, info.valueSize);
  info.alarm = keyword.alarm;
  return HXAPI_OK;
}

int32_t SerialProfile::CopyLineMask(uint32_t index, HXAPI_SerialLineMaskInfo& info) const {
  if (index >= lineMasks.size() || info.size != sizeof info) return HXAPI_FAILED;
  CopyTextCutAndMeasure(lineMasks[index].value, info.value, info.valueSize);
  info.flags = FilterFlags(lineMasks[index]);
  return HXAPI_OK;
}

int32_t SerialProfile::CopyReplace(uint32_t index, HXAPI_SerialReplaceInfo& info) const {
  if (index >= replaces.size() || info.size != sizeof info) return HXAPI_FAILED;
  const SerialReplace& replace = replaces[index];
  CopyTextCutAndMeasure(replace.value, info.value, info.valueSize);
  CopyTextCutAndMeasure(replace.replace, info.replace, info.replaceSize);
  info.flags = FilterFlags(replace);
  return HXAPI_OK;
}

int32_t SerialProfile::CopyRule(uint32_t index, HXAPI_SerialRuleInfo& info) const {
  if (index >= rules.size()) return HXAPI_POS_GET_NO_SUCH_RULE;
  if (info.size != sizeof info) return HXAPI_POS_GET_WRONG_RULE_SIZE;
  const SerialRule& rule = rules[index];
  info.id = rule.id;
  CopyTextCutAndMeasure(rule.name, info.name, info.nameSize);
  info.patternCount = static_cast<uint32_t>(rule.patterns.size());
  return HXAPI_OK;
}

int32_t SerialProfile::CopyRulePattern(uint32_t ruleIndex, uint32_t patternIndex,
                                       HXAPI_SerialRulePatternInfo& info) const {
  if (ruleIndex >= rules.size()) return HXAPI_POS_GET_NO_SUCH_RULE;
  if (patternIndex >= rules[ruleIndex].patterns.size()) return HXAPI_POS_GET_NO_SUCH_PATTERN;
  if (info.size != sizeof info) return HXAPI_POS_GET_WRONG_PATTERN_SIZE;
  const SerialRulePattern& pattern = rules[ruleIndex].patterns[patternIndex];
  info.id = pattern.id;
  info.side = pattern.side;
  CopyTextCutAndMeasure(pattern.reference, info.reference, info.referenceSize);
  info.op = pattern.op;
  CopyTextCutAndMeasure(pattern.value, info.value, info.valueSize);
  return HXAPI_OK;
}

}  // namespace hx
