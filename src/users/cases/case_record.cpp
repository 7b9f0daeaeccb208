#include "users/cases/case_record.h"

#include <tuple>

#include "core/copy_out.h"
#include "core/numbers.h"
#include "model/sources/source_lists.h"

namespace hx {
namespace {

// Each gives `bit` when there was no room. What is empty leaves the host's fields alone.

int32_t CopyText(const std::string& text, char* buffer, uint32_t& size, int32_t bit) {
  return text.empty() || CopyTextWhole(text, buffer, size) ? 0 : bit;
}

int32_t CopySources(const std::vector<SourceId>& ids, uint32_t* array, uint32_t& count, int32_t bit) {
  return ids.empty() || CopyListWhole(ids, array, count, [](SourceId id) { return id.value; }) ? 0 : bit;
}

template <typename Record, typename Info>
int32_t CopyTexts(const Record& record, Info& info) {
  return CopyText(record.name, info.name, info.nameSize, HXAPI_CASE_MISSING_NAME) |
         CopyText(record.description, info.description, info.descriptionSize, HXAPI_CASE_MISSING_DESCRIPTION);
}

int64_t TimeOrZero(XmlElement element, const char* name) {
  const auto time = element.Int64(name);
  return time && IsWireTime(*time) ? *time : 0;
}

}  // namespace

BookmarkRecord BookmarkRecord::Read(XmlElement element, const hxPlugin& modules) {
  BookmarkRecord bookmark{.name = std::string(element.Text("Name")),
                          .description = std::string(element.Text("Description")),
                          .start = TimeOrZero(element, "Start"),
                          .end = TimeOrZero(element, "End"),
                          .video = ReadSourceIdList(element, SourceKind::kVideo, modules),
                          .audio = ReadSourceIdList(element, SourceKind::kAudio, modules),
                          .posPorts = ReadSourceIdList(element, SourceKind::kPosPort, modules)};
  for (const XmlElement event : element.Child("Events").Children("Event")) {
    if (const auto id = event.UInt("ID")) bookmark.events.push_back(*id);
  }
  return bookmark;
}

bool BookmarkRecord::DiffersFrom(const BookmarkRecord& other) const {
  const auto reported = [](const BookmarkRecord& b) {
    return std::tie(b.name, b.description, b.start, b.end, b.video, b.audio, b.events);
  };
  return reported(*this) != reported(other);
}

int32_t BookmarkRecord::CopyOut(HXAPI_BookmarkInfo& info) const {
  info.start = start;
  info.end = end;
  info.sizeKB = 0;
  for (const auto& [module, size] : sizes) info.sizeKB = SaturatingAdd(info.sizeKB, size);

  int32_t missing = CopyTexts(*this, info);
  missing |= CopySources(audio, info.audio, info.audioCount, HXAPI_CASE_MISSING_AUDIO);
  missing |= CopySources(video, info.video, info.videoCount, HXAPI_CASE_MISSING_VIDEO);
  missing |= CopySources(posPorts, info.posPorts, info.posPortCount, HXAPI_CASE_MISSING_POS_PORTS);
  if (!events.empty() && !CopyListWhole(events, info.events, info.eventCount)) missing |= HXAPI_CASE_MISSING_EVENTS;
  return missing;
}

int32_t CaseRecord::CopyOut(HXAPI_CaseInfo& info) const {
  info.bookmarkCount = static_cast<uint32_t>(bookmarks.size());
  return CopyTexts(*this, info);
}

}  // namespace hx
