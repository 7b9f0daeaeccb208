#pragma once

#include <string>

#include "model/records/record_form.h"

// The elements that configure serial ports, and the point-of-sale text and PTZ protocols on them.

namespace hx {

/// A serial port, local or reached over IP.
struct SerialDeviceConfig {
  int32_t id = 0;
  std::string name;
  int32_t use = -1;
  int32_t maxLineLen = -1;
  int32_t streamId = 0;
  int32_t profile = -1;
  std::string port;
  int32_t status = -1;
  std::string lineEnding;
  int64_t timeout = -1;
  int32_t baud = -1;
  int32_t dataBits = -1;
  std::string parity;
  int32_t stopBits = -1;
  std::string flow;
  std::string protocol;
  IPv4 address;
  int32_t ipPort = 0;
  int32_t type = -1;

  bool operator==(const SerialDeviceConfig&) const = default;
  static constexpr Form kForm{"Device",
                              Field{"ID", &SerialDeviceConfig::id},
                              Field{"Name", &SerialDeviceConfig::name},
                              Field{"Use", &SerialDeviceConfig::use},
                              Field{"MaxLineLen", &SerialDeviceConfig::maxLineLen},
                              Field{"StreamID", &SerialDeviceConfig::streamId},
                              Field{"Profile", &SerialDeviceConfig::profile},
                              Field{"Port", &SerialDeviceConfig::port},
                              Field{"Status", &SerialDeviceConfig::status},
                              Field{"LineEnding", &SerialDeviceConfig::lineEnding},
                              Field{"Timeout", &SerialDeviceConfig::timeout},
                              Field{"Baud", &SerialDeviceConfig::baud},
                              Field{"DataBits", &SerialDeviceConfig::dataBits},
                              Field{"Parity", &SerialDeviceConfig::parity},
                              Field{"StopBits", &SerialDeviceConfig::stopBits},
                              Field{"Flow", &SerialDeviceConfig::flow},
                              Field{"Protocol", &SerialDeviceConfig::protocol},
                              Field{"Address", &SerialDeviceConfig::address},
                              Field{"IpPort", &SerialDeviceConfig::ipPort},
                              Field{"Type", &SerialDeviceConfig::type}};
};

struct PtzProtocolConfig {
  std::string name;
  int32_t presets = -1;
  int32_t minAddress = -1;
  int32_t maxAddress = -1;
  bool autoFocus = false;
  bool autoIris = false;
  bool arbCmd = false;
  bool flip = false;
  bool applePeel = false;
  int32_t menu = -1;
  int64_t delay = -1;
  int32_t pattern = 0;

  bool operator==(const PtzProtocolConfig&) const = default;
  static constexpr Form kForm{"Protocol",
                              Field{"Name", &PtzProtocolConfig::name},
                              Field{"Presets", &PtzProtocolConfig::presets},
                              Field{"MinAddress", &PtzProtocolConfig::minAddress},
                              Field{"MaxAddress", &PtzProtocolConfig::maxAddress},
                              Field{"AutoFocus", &PtzProtocolConfig::autoFocus},
                              Field{"AutoIris", &PtzProtocolConfig::autoIris},
                              Field{"ArbCmd", &PtzProtocolConfig::arbCmd},
                              Field{"Flip", &PtzProtocolConfig::flip},
                              Field{"ApplePeel", &PtzProtocolConfig::applePeel},
                              Field{"Menu", &PtzProtocolConfig::menu},
                              Field{"Delay", &PtzProtocolConfig::delay},
                              Field{"Pattern", &PtzProtocolConfig::pattern}};
};

struct PosProfileConfig {
  int32_t id = 0;
  std::string name;
  std::string eot;
  std::string sot;
  bool caseXot = false;
  int32_t nextKeywordId = -1;
  bool caseMask = false;
  bool caseCharMask = false;
  bool caseKeyword = false;
  int32_t maxLineLen = -1;
  std::string lineEnding;
  int64_t timeout = -1;

  bool operator==(const PosProfileConfig&) const = default;
  static constexpr Form kForm{"Profile",
                              Field{"ID", &PosProfileConfig::id},
                              Field{"Name", &PosProfileConfig::name},
                              Field{"EOT", &PosProfileConfig::eot},
                              Field{"SOT", &PosProfileConfig::sot},
                              Field{"CaseXOT", &PosProfileConfig::caseXot},
                              Field{"NextKeywordID", &PosProfileConfig::nextKeywordId},
                              Field{"CaseMask", &PosProfileConfig::caseMask},
                              Field{"CaseCharMask", &PosProfileConfig::caseCharMask},
                              Field{"CaseKeyword", &PosProfileConfig::caseKeyword},
                              Field{"MaxLineLen", &PosProfileConfig::maxLineLen},
                              Field{"LineEnding", &PosProfileConfig::lineEnding},
                              Field{"Timeout", &PosProfileConfig::timeout}};
};

struct KeywordConfig {
  int32_t id = 0;
  std::string value;
  bool alarm = false;

  bool operator==(const KeywordConfig&) const = default;
  static constexpr Form kForm{"Keyword", Field{"ID", &KeywordConfig::id}, Field{"Value", &KeywordConfig::value},
                              Field{"Alarm", &KeywordConfig::alarm}};
};

struct CharMaskConfig {
  std::string value;
  std::string replace;
  bool live = false;
  bool record = false;

  bool operator==(const CharMaskConfig&) const = default;
  static constexpr Form kForm{"CharMask", Field{"Value", &CharMaskConfig::value},
                              Field{"Replace", &CharMaskConfig::replace}, Field{"Live", &CharMaskConfig::live},
                              Field{"Record", &CharMaskConfig::record}};
};

}  // namespace hx
