#pragma once

#include <hxapi/serial_profiles.h>

#include "connection/request_sender.h"
#include "core/rights.h"

namespace hx {

class SerialProfiles;

/// Asks the server to add, change and remove serial profiles. The server takes the list as a whole, so every request
/// carries the other profiles too. Results are those of the exports.
class SerialProfileRequests {
 public:
  /// All three must outlive this object.
  SerialProfileRequests(const SerialProfiles& profiles, const Rights& rights, RequestSender& requests)
      : profiles_(profiles), rights_(rights), requests_(requests) {}

  int32_t UpdateSerialProfileInfo(uint32_t id, const HXAPI_SerialProfileInfo& info);
  int32_t UpdateSerialProfileSettings(uint32_t id, const HXAPI_SerialProfileSettings& settings);
  int32_t SetSerialTransmissionMarkers(uint32_t id, const HXAPI_SerialTransmissionMarkersInfo& info);
  int32_t SetSerialKeywords(uint32_t id, const HXAPI_SerialKeywordInfo* keywords, uint32_t count);
  int32_t SetSerialLineMasks(uint32_t id, const HXAPI_SerialLineMaskInfo* masks, uint32_t count);
  int32_t SetSerialReplaces(uint32_t id, const HXAPI_SerialReplaceInfo* replaces, uint32_t count);
  int32_t UpdateSerialRule(uint32_t id, const HXAPI_SerialRuleInfo& info);
  int32_t SetSerialRulePatterns(uint32_t id, uint32_t ruleId, const HXAPI_SerialRulePatternInfo* patterns,
                                uint32_t count);

 private:
  /// Lets `write(profile, section)` put the changed profile first, or refuse with a result other than 0.
  template <typename Write>
  int32_t ChangeProfile(uint32_t id, const char* label, Write write);
  int32_t CreateProfile(const char* name);

  /// Why this profile cannot be changed, or 0.
  int32_t Refusal(uint32_t id) const;
  Request BuildRequest(bool createsProfile = false) const;
  void WriteOtherSerialProfiles(XmlNode section, uint32_t except) const;
  int32_t Send(const Request& request, const char* label);

  const SerialProfiles& profiles_;
  const Rights& rights_;
  RequestSender& requests_;
};

}  // namespace hx
