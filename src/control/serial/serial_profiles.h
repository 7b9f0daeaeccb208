#pragma once

#include <array>
#include <memory>
#include <optional>

#include "control/serial/serial_profile.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "core/modules.h"
#include "core/xml_document.h"

namespace hx {

/// The server's point-of-sale module: its profiles, what it can do, and its keyword alarms.
class SerialProfiles {
 public:
  /// Both must outlive this object.
  SerialProfiles(const hxPlugin& modules, const EventSink& events) : modules_(modules), events_(events) {}

  /// Reads a `POSATM` section. Without one nothing changes.
  void ParseSerialPlugin(DocumentKind kind, XmlElement section);
  /// A new connection's first configuration is about to be applied: nothing of another server's remains.
  void OnNewServer();
  /// Reads the capabilities from a configuration's section.
  void ParsePOSATM(XmlElement section) { capabilities_.Read(section); }

  const SortedTable<uint32_t, SerialProfile>& profiles() const { return profiles_; }
  /// The section of the last configuration as the server sent it, with every profile, those that the model drops
  /// included. The profiles' elements belong to it.
  XmlElement sentSection() const { return section_ ? section_->root() : XmlElement(); }
  const PosAtmCapabilities& capabilities() const { return capabilities_; }
  /// What a profile's number is combined with to make its id.
  uint32_t idBase() const { return idBase_; }
  bool searchSupported() const { return searchSupported_; }

  /// The id of the profile that ports and alarms name by `number`: the one with that number, or else the lowest id
  /// whose low 7 bits it gives.
  std::optional<uint32_t> FindIdByNumber(uint32_t number) const;

 private:
  void ParseConfig(XmlElement section);
  void ParseAlarms(XmlElement section) const;
  void RaiseKeywordAlarms(XmlElement profile, bool on, HXAPI_PosAlarm alarm) const;

  const hxPlugin& modules_;
  const EventSink& events_;

  std::shared_ptr<const XmlDocument> section_;
  SortedTable<uint32_t, SerialProfile> profiles_;
  std::array<std::optional<uint32_t>, SourceId::kInputMask + 1> idsByNumber_;
  PosAtmCapabilities capabilities_;
  uint32_t idBase_ = 0;
  bool searchSupported_ = false;
};

}  // namespace hx
