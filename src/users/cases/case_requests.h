#pragma once

#include <hxapi/cases.h>

#include "connection/request_sender.h"
#include "core/source_id.h"

namespace hx {

class Cameras;
class CaseList;
struct CaseRecord;
class EventLinks;
class Sources;

/// Asks the server to add, change and remove cases and bookmarks. Results are those of the exports. A structure that
/// asks for a new GUID receives it, even when the request then fails.
class CaseRequests {
 public:
  /// All must outlive this object.
  CaseRequests(const CaseList& cases, const Sources& sources, const Cameras& cameras, const EventLinks& links,
               RequestSender& requests)
      : cases_(cases), sources_(sources), cameras_(cameras), links_(links), requests_(requests) {}

  int32_t UpdateCaseInfo(HXAPI_CaseInfo& info) { return Update(info, nullptr); }
  int32_t UpdateBookmarkInfo(HXAPI_CaseInfo& info, HXAPI_BookmarkInfo& bookmark);

 private:
  /// A new bookmark may name only what exists. An older one may still name what has gone.
  int32_t ValidateBookmarkInfo(const HXAPI_BookmarkInfo& bookmark) const;
  int32_t Update(HXAPI_CaseInfo& info, HXAPI_BookmarkInfo* bookmark);
  /// `held` is the case as the mirror holds it, or null.
  int32_t WriteBookmarkElement(XmlNode parent, HXAPI_BookmarkInfo& bookmark, const CaseRecord* held) const;
  void WriteReferences(XmlNode element, const HXAPI_BookmarkInfo& bookmark) const;
  /// A host may name a camera by one of its streams.
  SourceId CameraOf(uint32_t id) const;

  const CaseList& cases_;
  const Sources& sources_;
  const Cameras& cameras_;
  const EventLinks& links_;
  RequestSender& requests_;
};

}  // namespace hx
