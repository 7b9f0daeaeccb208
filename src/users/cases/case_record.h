#pragma once

#include <hxapi/cases.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/modules.h"
#include "core/sorted_table.h"
#include "core/source_id.h"
#include "core/text.h"

namespace hx {

/// A GUID text from a host, who may have left it without its terminating zero. Nothing past `room` bytes is read.
inline std::string HostGuidText(const char* text, size_t room = HXAPI_GUID_TEXT_SIZE) {
  return std::string(TextInBuffer(text, std::min<size_t>(room, HXAPI_GUID_TEXT_SIZE)));
}

/// A span of recorded time over some sources.
struct BookmarkRecord {
  std::string name;
  std::string description;
  int64_t start = 0;
  int64_t end = 0;
  std::vector<SourceId> video;
  std::vector<SourceId> audio;
  std::vector<SourceId> posPorts;
  std::vector<uint32_t> events;
  /// Kilobytes, by the module that reported them.
  std::map<int32_t, uint64_t> sizes;

  /// Times that 32 bits do not hold read as none, as missing ones do.
  static BookmarkRecord Read(XmlElement element, const hxPlugin& modules);

  /// Whether the host is told of a change. The ports and the sizes do not count.
  bool DiffersFrom(const BookmarkRecord& other) const;

  /// Returns the HXAPI_CASE_MISSING_* bits.
  int32_t CopyOut(HXAPI_BookmarkInfo& info) const;
};

struct CaseRecord {
  std::string name;
  std::string description;
  /// By GUID text.
  SortedTable<std::string, BookmarkRecord> bookmarks;

  /// Returns the HXAPI_CASE_MISSING_* bits.
  int32_t CopyOut(HXAPI_CaseInfo& info) const;
};

}  // namespace hx
