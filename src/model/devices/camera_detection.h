#pragma once

#include "connection/request_sender.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "core/rights.h"

namespace hx {

/// The server's scan for IP cameras. What it finds goes to the host and is not kept.
class CameraDetection {
 public:
  CameraDetection(const Rights& rights, RequestSender& requests, const EventSink& events)
      : rights_(rights), requests_(requests), events_(events) {}

  void ParseDetection(DocumentKind kind, XmlElement section);

  /// Returns the export's result.
  int32_t DetectIPCameras(bool alarm);

  int32_t supportsIncremental() const { return supportsIncremental_; }

 private:
  Request BuildIPCamDetectRequest(bool alarm) const;
  void ReportAdapters(XmlElement section, int64_t detectedAt) const;
  void ReportCameras(XmlElement section, int64_t detectedAt) const;

  const Rights& rights_;
  RequestSender& requests_;
  const EventSink& events_;
  int32_t supportsIncremental_ = 0;
};

}  // namespace hx
