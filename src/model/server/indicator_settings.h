#pragma once

#include <hxapi/indicators.h>

#include <vector>

#include "connection/request_sender.h"
#include "core/rights.h"

namespace hx {

class Ownerships;

/// The server's table of indicator alerts.
class IndicatorSettings {
 public:
  IndicatorSettings(const Rights& rights, const Ownerships& ownerships, RequestSender& requests)
      : rights_(rights), ownerships_(ownerships), requests_(requests) {}

  /// Takes a configuration's `Alerts` section, which may be absent.
  void Parse(XmlElement section);

  // These return the results of the exports of the same names.
  int32_t GetIndicatorSettings(HXAPI_IndicatorSetting* settings, uint32_t* count) const;
  int32_t SetIndicatorSettings(const HXAPI_IndicatorSetting* settings, uint32_t count);

 private:
  const Rights& rights_;
  const Ownerships& ownerships_;
  RequestSender& requests_;
  bool supported_ = false;
  std::vector<HXAPI_IndicatorSetting> alerts_;
};

}  // namespace hx
