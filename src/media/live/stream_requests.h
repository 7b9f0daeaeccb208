#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "core/source_id.h"

namespace hx {

class Cameras;
class Devices;
class RequestSender;
class Sources;

/// Asks the server to start and stop the live stream of a source.
class StreamRequests {
 public:
  /// Gives the stream of a serial port, or kNoStream.
  using FindSerialStream = std::function<uint32_t(SourceId)>;

  /// All four must outlive this object.
  StreamRequests(const Sources& sources, const Cameras& cameras, const Devices& devices, RequestSender& requests)
      : sources_(sources), cameras_(cameras), devices_(devices), requests_(requests) {}

  /// Lets the table of serial ports answer for its sources.
  void SetSerialStreams(FindSerialStream find) { findSerialStream_ = std::move(find); }

  /// Returns whether the source has a stream and the request was queued.
  bool RecvStream(SourceId source, bool on);

 private:
  uint32_t FindStream(SourceId source) const;
  bool SendStreamRequest(bool add, uint32_t streamId);

  const Sources& sources_;
  const Cameras& cameras_;
  const Devices& devices_;
  RequestSender& requests_;
  FindSerialStream findSerialStream_;
};

}  // namespace hx
