#include "media/search/search_request.h"

#include <algorithm>
#include <span>

#include "connection/request_sender.h"
#include "model/sources/sources.h"

namespace hx {
namespace {

/// Every source gets a `Devices` element of its own. Returns its `Input`.
XmlNode BuildSourceElement(XmlNode root, SourceId source, SourceKind kind) {
  XmlNode parent = XmlAppendChild(root, "Devices").Set("ID", source.moduleId());
  parent = XmlAppendChild(parent, "Device").Set("Number", source.deviceNumber());
  if (source.context() != 0) parent = XmlAppendChild(parent, "Context").Set("Number", source.context());
  parent = XmlAppendChild(parent, kind == SourceKind::kAudio ? "Audio" : "Video");
  return XmlAppendChild(parent, "Input").Set("Number", source.inputNumber());
}

}  // namespace

SearchFrameList::SearchFrameList(std::vector<SearchFrameRequest> requests)
    : ISearchCamera({}, 0, 0), requests_(std::move(requests)) {
  bool isFirst = true;
  for (const SearchFrameRequest& request : requests_) {
    items_.sources.push_back(request.camera);
    for (const int64_t time : request.times) {
      start_ = isFirst ? time : std::min(start_, time);
      end_ = isFirst ? time : std::max(end_, time);
      isFirst = false;
    }
  }
}

void SearchFrameList::WriteRequest(XmlNode input, size_t position) const {
  for (const int64_t time : requests_[position].times) {
    XmlAppendChild(input, "Request").Set("Frame", time);
  }
}

XmlDocument BuildSearchDocument(const ISearchCamera& search, const Sources& sources) {
  XmlDocument document(kRootElement);
  const XmlNode root = document.root();
  root.Set("Start", search.start()).Set("End", search.end());
  root.Set("Type", search.GetFlags());
  if (search.GetFilterValue() > 0) root.Set("Resolution", search.GetFilterValue());

  const SearchItems& items = search.items();
  // A search of no source names id 0, which is of no kind.
  static constexpr SourceId kNoSource[] = {SourceId{}};
  const std::span<const SourceId> ids = items.sources.empty() ? std::span(kNoSource) : std::span(items.sources);
  XmlNode ports;
  for (size_t position = 0; position < ids.size(); ++position) {
    const SourceId source = ids[position];
    const SourceKind kind = sources.GetPluginKind(source);
    if (kind != SourceKind::kSerialPort) {
      const XmlNode input = BuildSourceElement(root, source, kind);
      if (kind == SourceKind::kVideo) search.WriteRequest(input, position);
      continue;
    }
    if (!ports) {
      const auto module = static_cast<int32_t>(sources.modules().GetPluginId(kPosModule));
      ports = XmlAppendChild(root, "POSATM").Set("ID", module).Set("Value", items.text);
    }
    XmlAppendChild(ports, "Port").Set("ID", source.deviceNumber());
  }
  return document;
}

}  // namespace hx
