#pragma once

#include <span>

#include "connection/request_sender.h"
#include "core/event_sink.h"

namespace hx {

/// The documents of a search for the times when triggers were in alarm. Rights and the wait are the media layer's.
class TriggerSearch {
 public:
  /// All three must outlive this object.
  TriggerSearch(const hxPlugin& modules, RequestSender& requests, const EventSink& events)
      : modules_(modules), requests_(requests), events_(events) {}

  // Each returns whether its request was queued.
  bool SearchSoftTriggers(int64_t start, int64_t end, std::span<const SourceId> ids);
  bool SearchInputTriggers(int64_t start, int64_t end, std::span<const SourceId> ids);

  // Each raises the results of its kind in an `Events` element of a reply.
  void ParseInputTriggerSearchResults(XmlElement events) const;
  void ParseSoftTriggerSearchResults(XmlElement events) const;

 private:
  /// Its body is the `Events` element.
  Request BeginSearch(int64_t start, int64_t end) const;
  XmlNode AppendSection(XmlNode parent, const char* name, std::string_view module) const;

  const hxPlugin& modules_;
  RequestSender& requests_;
  const EventSink& events_;
};

}  // namespace hx
