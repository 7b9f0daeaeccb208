#pragma once

#include <hxapi/serial_profiles.h>

#include <optional>
#include <string>
#include <vector>

#include "core/sorted_table.h"
#include "model/records/record_form.h"

namespace hx {

/// What a server's point-of-sale module can do.
struct PosAtmCapabilities {
  /// The number for the next profile that a client creates.
  int32_t nextPosId = 0;
  int32_t maxType = 0;
  int64_t retention = 0;
  bool hasSot = false;
  bool hasCharFilter = false;
  bool hasRules = false;
  bool hasXmlFormatting = false;

  /// What the section does not state stays as it is.
  void Read(XmlElement section);
  void WriteRequestAttributes(XmlNode section, bool createsProfile) const;
  /// Does nothing for a wrong size.
  void CopyToSettings(HXAPI_SerialProfileSettings& settings) const;
};

struct SerialProfileFont {
  std::string faceName = "Arial";
  int32_t size = 9;
  int32_t family = 74;
  int32_t style = 90;
  int32_t weight = 90;
  bool underline = false;
  uint32_t color = 0x808000;

  void Read(XmlElement font);
  /// Into the profile's `Font` child, which is made when there is none.
  void Write(XmlNode profile) const;
};

struct TransmissionMarkers {
  std::string sot;
  std::string eot;
  bool xmlData = false;
};

struct SerialKeyword {
  uint32_t id = 0;
  std::string value;
  bool alarm = false;

  static constexpr Form kForm{"Keyword", Field{"ID", &SerialKeyword::id}, Field{"Value", &SerialKeyword::value},
                              Field{"Alarm", &SerialKeyword::alarm}};
};

struct SerialLineMask {
  std::string value;
  bool live = false;
  bool record = false;

  static constexpr Form kForm{"Mask", Field{"Value", &SerialLineMask::value}, Field{"Live", &SerialLineMask::live},
                              Field{"Record", &SerialLineMask::record}};
};

struct SerialReplace {
  std::string value;
  std::string replace;
  bool live = false;
  bool record = false;

  static constexpr Form kForm{"CharMask", Field{"Replace", &SerialReplace::replace},
                              Field{"Value", &SerialReplace::value}, Field{"Live", &SerialReplace::live},
                              Field{"Record", &SerialReplace::record}};
};

struct SerialRulePattern {
  uint32_t id = 0;
  std::string reference;
  std::string value;
  int32_t op = 0;
  int32_t side = HXAPI_PATTERN_LEFT;
  int32_t referenceMatchType = 0;

  /// Everything but the id, which a new pattern lacks.
  void WriteAttributes(XmlNode pattern) const;
};

struct SerialRule {
  uint32_t id = 0;
  std::string name;
  int32_t any = 0;
  int32_t alarm = 0;
  std::vector<SerialRulePattern> patterns;
};

/// The id of the profile that the server numbers `number` in a section of id `idBase`: the server writes the number
/// below the section's id bare, or with that id. Nothing for a number that would reach into another module's id.
std::optional<uint32_t> ProfileIdOfNumber(uint32_t idBase, int64_t number);

/// How the text of a serial port is filtered and shown.
struct SerialProfile {
  /// What a request may write by itself.
  enum class Part { kNone, kMarkers, kKeywords, kLineMasks, kReplaces };

  uint32_t id = 0;
  std::string name;
  SerialProfileFont font;
  TransmissionMarkers markers;
  SortedTable<uint32_t, SerialKeyword> keywords;
  std::vector<SerialLineMask> lineMasks;
  std::vector<SerialReplace> replaces;
  /// Several may share an id.
  std::vector<SerialRule> rules;
  bool caseXot = true;
  bool caseKeyword = false;
  bool caseMask = false;
  bool caseCharMask = false;
  bool caseRules = false;
  /// The element that the server sent, which the profile goes back as. None for a profile of the host's.
  XmlElement sent = {};

  /// `idBase` is the id of the section. Incomplete parts are dropped.
  static SerialProfile Read(XmlElement element, uint32_t idBase);

  /// Appends the profile's element, without the part to skip, and returns it: a copy of the server's element, with
  /// all that the record does not hold and in the server's naming.
  XmlNode GetProfileElement(XmlNode section, Part skip = Part::kNone) const;

  bool HasRule(uint32_t ruleId) const;

  // Results are those of the exports. None writes anything for a wrong size.
  int32_t CopyInfo(HXAPI_SerialProfileInfo& info) const;
  int32_t CopySettings(HXAPI_SerialProfileSettings& settings) const;
  int32_t CopyTransmissionMarkers(HXAPI_SerialTransmissionMarkersInfo& info) const;
  int32_t CopyKeyword(uint32_t index, HXAPI_SerialKeywordInfo& info) const;
  int32_t CopyLineMask(uint32_t index, HXAPI_SerialLineMaskInfo& info) const;
  int32_t CopyReplace(uint32_t index, HXAPI_SerialReplaceInfo& info) const;
  int32_t CopyRule(uint32_t index, HXAPI_SerialRuleInfo& info) const;
  int32_t CopyRulePattern(uint32_t ruleIndex, uint32_t patternIndex, HXAPI_SerialRulePatternInfo& info) const;
};

}  // namespace hx
