#include <hxapi/serial_profiles.h>

#include "api/device_lookups.h"

using namespace hx;
using namespace hx::api;

namespace {

/// What `copy(indexes..., *info)` of the profile gives, or `unknown` when there is no such profile.
template <typename Copy, typename Info, typename... Index>
int32_t CopyFromProfile(HXAPI_Handle handle, uint32_t id, int32_t unknown, Copy copy, Info* info, Index... indexes) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    const SerialProfile* profile = h.data().serialProfiles.profiles().Find(id);
    return profile ? (profile->*copy)(indexes..., *info) : unknown;
  });
}

}  // namespace

int32_t HXAPI_NumSerialProfiles(HXAPI_Handle handle) {
  return Count(handle, [](Handle& h) { return h.data().serialProfiles.profiles().size(); });
}

uint32_t HXAPI_GetSerialProfileId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, UINT32_MAX,
              [&](Handle& h) { return h.data().serialProfiles.profiles().KeyAt(index).value_or(UINT32_MAX); });
}

int32_t HXAPI_GetSerialProfileInfo(HXAPI_Handle handle, uint32_t profile, HXAPI_SerialProfileInfo* info) {
  return CopyFromProfile(handle, profile, HXAPI_FAILED, &SerialProfile::CopyInfo, info);
}

int32_t HXAPI_GetSerialKeyword(HXAPI_Handle handle, uint32_t profile, uint32_t index, HXAPI_SerialKeywordInfo* info) {
  return CopyFromProfile(handle, profile, HXAPI_FAILED, &SerialProfile::CopyKeyword, info, index);
}

int32_t HXAPI_GetSerialLineMask(HXAPI_Handle handle, uint32_t profile, uint32_t index, HXAPI_SerialLineMaskInfo* info) {
  return CopyFromProfile(handle, profile, HXAPI_FAILED, &SerialProfile::CopyLineMask, info, index);
}

int32_t HXAPI_GetSerialReplace(HXAPI_Handle handle, uint32_t profile, uint32_t index, HXAPI_SerialReplaceInfo* info) {
  return CopyFromProfile(handle, profile, HXAPI_FAILED, &SerialProfile::CopyReplace, info, index);
}

int32_t HXAPI_GetSerialProfileSettings(HXAPI_Handle handle, uint32_t profile, HXAPI_SerialProfileSettings* settings) {
  if (settings) Do(handle, [&](Handle& h) { h.data().serialProfiles.capabilities().CopyToSettings(*settings); });
  return CopyFromProfile(handle, profile, HXAPI_POS_GET_UNKNOWN, &SerialProfile::CopySettings, settings);
}

int32_t HXAPI_GetSerialTransmissionMarkers(HXAPI_Handle handle, uint32_t profile,
                                           HXAPI_SerialTransmissionMarkersInfo* info) {
  return CopyFromProfile(handle, profile, HXAPI_POS_GET_UNKNOWN, &SerialProfile::CopyTransmissionMarkers, info);
}

int32_t HXAPI_GetSerialRule(HXAPI_Handle handle, uint32_t profile, uint32_t index, HXAPI_SerialRuleInfo* info) {
  return CopyFromProfile(handle, profile, HXAPI_POS_GET_UNKNOWN, &SerialProfile::CopyRule, info, index);
}

int32_t HXAPI_GetSerialRulePattern(HXAPI_Handle handle, uint32_t profile, uint32_t ruleIndex, uint32_t patternIndex,
                                   HXAPI_SerialRulePatternInfo* info) {
  return CopyFromProfile(handle, profile, HXAPI_POS_GET_UNKNOWN, &SerialProfile::CopyRulePattern, info, ruleIndex,
                         patternIndex);
}

int32_t HXAPI_UpdateSerialProfileInfo(HXAPI_Handle handle, uint32_t profile, const HXAPI_SerialProfileInfo* info) {
  if (!info) return HXAPI_POS_PROFILE_NULL;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().serialProfileRequests.UpdateSerialProfileInfo(profile, *info); });
}

int32_t HXAPI_UpdateSerialProfileSettings(HXAPI_Handle handle, uint32_t profile,
                                          const HXAPI_SerialProfileSettings* settings) {
  if (!settings) return HXAPI_POS_SETTINGS_NULL;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.data().serialProfileRequests.UpdateSerialProfileSettings(profile, *settings);
  });
}

int32_t HXAPI_SetSerialTransmissionMarkers(HXAPI_Handle handle, uint32_t profile,
                                           const HXAPI_SerialTransmissionMarkersInfo* info) {
  if (!info) return HXAPI_POS_MARKERS_NULL;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().serialProfileRequests.SetSerialTransmissionMarkers(profile, *info); });
}

int32_t HXAPI_SetSerialKeywords(HXAPI_Handle handle, uint32_t profile, const HXAPI_SerialKeywordInfo* keywords,
                                uint32_t count) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().serialProfileRequests.SetSerialKeywords(profile, keywords, count); });
}

int32_t HXAPI_SetSerialLineMasks(HXAPI_Handle handle, uint32_t profile, const HXAPI_SerialLineMaskInfo* masks,
                                 uint32_t count) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().serialProfileRequests.SetSerialLineMasks(profile, masks, count); });
}

int32_t HXAPI_SetSerialReplaces(HXAPI_Handle handle, uint32_t profile, const HXAPI_SerialReplaceInfo* replaces,
                                uint32_t count) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().serialProfileRequests.SetSerialReplaces(profile, replaces, count); });
}

int32_t HXAPI_UpdateSerialRule(HXAPI_Handle handle, uint32_t profile, const HXAPI_SerialRuleInfo* info) {
  if (!info) return HXAPI_POS_RULE_NULL;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().serialProfileRequests.UpdateSerialRule(profile, *info); });
}

int32_t HXAPI_SetSerialRulePatterns(HXAPI_Handle handle, uint32_t profile, uint32_t rule,
                                    const HXAPI_SerialRulePatternInfo* patterns, uint32_t count) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.data().serialProfileRequests.SetSerialRulePatterns(profile, rule, patterns, count);
  });
}
