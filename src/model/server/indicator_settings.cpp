#include "model/server/indicator_settings.h"

#include <span>
#include <utility>

#include "model/ownership/ownerships.h"

namespace hx {
namespace {

bool IsLevel(int32_t level) { return level >= HXAPI_INDICATOR_MIN_LEVEL && level <= HXAPI_INDICATOR_MAX_LEVEL; }

/// The ids that an alert may have, in the list that the server sends as in a request: one that a request could not
/// give back is not listed.
bool IsAlertId(int32_t id) { return id >= 0 && id < HXAPI_INDICATOR_COUNT; }

}  // namespace

void IndicatorSettings::Parse(XmlElement section) {
  if (!section) return;
  alerts_.clear();
  supported_ = section.Flag("IsSupported").value_or(false);
  if (!supported_) return;
  for (const XmlElement element : section.Children("Alert")) {
    const auto id = element.Int("ID");
    const int32_t level = IntAttributeOrZero(element, "Level");
    const auto enabled = element.Flag("Enabled");
    if (id && IsAlertId(*id) && IsLevel(level) && enabled) {
      alerts_.push_back({sizeof(HXAPI_IndicatorSetting), *id, level, *enabled});
    }
  }
}

int32_t IndicatorSettings::GetIndicatorSettings(HXAPI_IndicatorSetting* settings, uint32_t* count) const {
  if (!supported_) return HXAPI_INDICATORS_UNSUPPORTED;
  if (!count) return HXAPI_INDICATORS_NULL;
  if (!rights_.MayConfigure()) return HXAPI_INDICATORS_NO_RIGHTS;
  const uint32_t room = std::exchange(*count, static_cast<uint32_t>(alerts_.size()));
  if (!settings || room < alerts_.size()) return HXAPI_OK;
  for (const HXAPI_IndicatorSetting& alert : alerts_) {
    HXAPI_IndicatorSetting& out = *settings++;
    if (out.size != sizeof out) return HXAPI_INDICATORS_BAD_SIZE;
    out.id = alert.id;
    out.level = alert.level;
    out.enabled = alert.enabled;
  }
  return HXAPI_OK;
}

int32_t IndicatorSettings::SetIndicatorSettings(const HXAPI_IndicatorSetting* settings, uint32_t count) {
  if (!supported_) return HXAPI_INDICATORS_UNSUPPORTED;
  if (!settings) return HXAPI_INDICATORS_NULL;
  if (count == 0 || count > HXAPI_INDICATOR_COUNT) return HXAPI_INDICATORS_BAD_SIZE;
  if (!rights_.MayConfigure()) return HXAPI_INDICATORS_NO_RIGHTS;
  const Request request = requests_.BuildRequestEnvelope("Alerts", kGroupsModule);
  for (const HXAPI_IndicatorSetting& alert : std::span(settings, count)) {
    if (!IsLevel(alert.level) || !IsAlertId(alert.id)) return HXAPI_INDICATORS_BAD_VALUE;
    if (ownerships_.IsOwnedByOther(HXAPI_OWNS_ALERTS, OwnedKind::kAlert, {}, alert.id)) continue;
    XmlFindOrCreateChildByInt(request.body, "Alert", "ID", alert.id)
        .Set("Level", alert.level)
        .Set("Enabled", alert.enabled != 0);
  }
  if (!request.body.Child()) return HXAPI_INDICATORS_NOT_SENT;
  return requests_.SendRequest(packet::kConfigChange, request, "indicators") ? int32_t{HXAPI_OK}
                                                                             : HXAPI_INDICATORS_NOT_SENT;
}

}  // namespace hx
