#pragma once

#include <memory>

#include "control/serial/serial_port.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "core/modules.h"
#include "core/rights.h"
#include "core/xml_document.h"

namespace hx {

class SerialProfiles;
class Sources;

/// A serial port as a source of text.
struct SerialInput {
  std::string name;
  uint32_t streamId = kNoStream;
  /// The profile's id, or its bare number when no profile has that.
  int32_t profile = -1;

  /// False, with nothing written, when the structure is too small.
  bool CopyOut(HXAPI_SerialInfo& info) const;
};

/// The server's serial ports: as sources, with their settings, and their status.
class SerialPorts {
 public:
  /// All must outlive this object, which answers for its kind in `sources` and enters its streams in `cameras`.
  SerialPorts(Sources& sources, Cameras& cameras, const SerialProfiles& profiles, const SerialPtz& ptz,
              const Rights& rights, const EventSink& events);
  SerialPorts(const SerialPorts&) = delete;
  SerialPorts& operator=(const SerialPorts&) = delete;

  /// After the profiles have been read. Without a section that has an `Input` nothing changes.
  void ParseSerial(DocumentKind kind, XmlElement section);
  /// A new connection's first configuration is about to be applied: nothing of another server's remains.
  void OnNewServer() {
    inputs_ = {};
    table_ = {};
    section_.reset();
  }

  const SortedTable<SourceId, SerialInput>& inputs() const { return inputs_; }
  const SerialInput* FindSerialPort(SourceId id) const { return inputs_.Find(id); }
  /// kNoStream for an unknown port.
  uint32_t StreamOf(SourceId id) const;
  const SerialPortTable& table() const { return table_; }

  // Results are those of the exports.
  int32_t GetSerialOverview(HXAPI_SerialOverview& overview) const;
  int32_t GetUartPortInfo(SourceId id, HXAPI_UartPortInfo& info) const;
  int32_t GetIPPortInfo(SourceId id, HXAPI_IpPortInfo& info) const;

 private:
  /// Calls `visit(id, element)` for each port that `input` lists.
  template <typename Visit>
  void ForEachPort(XmlElement input, Visit visit) const;
  void CreateInputs(XmlElement input);
  void UpdateInput(SourceId id, XmlElement device);
  void ReportStatus(DocumentKind kind, SourceId id, XmlElement device) const;

  const hxPlugin& modules_;
  Cameras& cameras_;
  const SerialProfiles& profiles_;
  const SerialPtz& ptz_;
  const Rights& rights_;
  const EventSink& events_;

  SortedTable<SourceId, SerialInput> inputs_;
  /// The copy of the configuration's section that the table's elements belong to.
  std::shared_ptr<const XmlDocument> section_;
  SerialPortTable table_;
  size_t streamsMapped_ = 0;  // Since the last configuration.
};

}  // namespace hx
