#include "users/cases/case_requests.h"

#include <algorithm>
#include <array>

#include "control/events/event_links.h"
#include "core/guid.h"
#include "core/text.h"
#include "model/devices/cameras.h"
#include "model/sources/source_lists.h"
#include "model/sources/sources.h"
#include "users/cases/case_list.h"

namespace hx {
namespace {

/// One of the four lists of a host's bookmark.
struct IdList {
  const uint32_t* ids;
  uint32_t count;

  bool isNull() const { return ids == nullptr; }
  bool isEmpty() const { return count == 0; }
  bool isUsable() const { return isEmpty() || !isNull(); }
};

std::array<IdList, 4> ListsOf(const HXAPI_BookmarkInfo& b) {
  return {{{b.video, b.videoCount}, {b.audio, b.audioCount}, {b.posPorts, b.posPortCount}, {b.events, b.eventCount}}};
}

bool HasUsableLists(const HXAPI_BookmarkInfo& bookmark) {
  return std::ranges::all_of(ListsOf(bookmark), &IdList::isUsable);
}

bool AsksForDeletion(const HXAPI_BookmarkInfo& bookmark) { return bookmark.videoCount == HXAPI_DELETE_BOOKMARK; }

bool HasSources(const BookmarkRecord& record) {
  return !record.video.empty() || !record.audio.empty() || !record.posPorts.empty() || !record.events.empty();
}

/// An empty name or no lists remove a bookmark only where they empty what the server wrote: one that came without a
/// name or sources and goes back so, with another field changed, is an edit. One that the mirror lacks is judged by
/// what the host gave alone.
bool AsksForDeletion(const HXAPI_BookmarkInfo& bookmark, const BookmarkRecord* held) {
  if (AsksForDeletion(bookmark)) return true;
  const auto lists = ListsOf(bookmark);
  const bool nameless = TextOrEmpty(bookmark.name).empty();
  const bool unlisted = std::ranges::all_of(lists, &IdList::isEmpty) || std::ranges::all_of(lists, &IdList::isNull);
  if (!held) return nameless || unlisted;
  return (nameless && !held->name.empty()) || (unlisted && HasSources(*held));
}

/// Likewise, a name that is empty but not NULL removes a case only where the server wrote one.
bool AsksForDeletion(const HXAPI_CaseInfo& info, const CaseRecord* held) {
  if (info.bookmarkCount == HXAPI_DELETE_CASE) return true;
  return info.name && *info.name == '\0' && (!held || !held->name.empty());
}

template <typename Convert>
auto Converted(const uint32_t* ids, uint32_t count, Convert convert) {
  std::vector<decltype(convert(0U))> converted(count);
  std::ranges::transform(std::span(ids, count), converted.begin(), convert);
  return converted;
}

/// Gives a field that asks for it a new GUID, and tells whether it did.
bool FillNewGuid(std::span<char, HXAPI_GUID_TEXT_SIZE> field) {
  return HostGuidText(field.data()) == HXAPI_NEW_GUID && GuidToString(NewGuid(), field);
}

XmlNode WriteCaseElement(XmlNode section, HXAPI_CaseInfo& info, bool isDefault, const CaseList& cases) {
  const XmlNode element = XmlAppendChild(section, "Case");
  if (isDefault) return element.Set("ID", 0).Set("Name", "(No Case)").Set("Description", "");
  const bool isNew = FillNewGuid(info.guid);
  const std::string guid = HostGuidText(info.guid);
  element.Set("ID", guid);
  if (!isNew && AsksForDeletion(info, cases.Find(guid))) return element.Set("Delete", true);
  return element.Set("Name", info.name).Set("Description", info.description);
}

}  // namespace

int32_t CaseRequests::UpdateBookmarkInfo(HXAPI_CaseInfo& info, HXAPI_BookmarkInfo& bookmark) {
  if (const int32_t refusal = ValidateBookmarkInfo(bookmark)) return refusal;
  return Update(info, &bookmark);
}

int32_t CaseRequests::ValidateBookmarkInfo(const HXAPI_BookmarkInfo& bookmark) const {
  if (bookmark.size != sizeof bookmark) return HXAPI_CASE_BAD_BOOKMARK;
  if (HostGuidText(bookmark.guid) != HXAPI_NEW_GUID) return HXAPI_OK;
  if (AsksForDeletion(bookmark) || !HasUsableLists(bookmark)) return HXAPI_CASE_BAD_BOOKMARK;

  const auto isCamera = [&](uint32_t id) {
    return sources_.GetPluginKind({id}) == SourceKind::kVideo && cameras_.Find(CameraOf(id)) != nullptr;
  };
  const auto isAudio = [&](uint32_t id) { return sources_.IsSourceValid({id}, SourceKind::kAudio); };
  const auto isPort = [&](uint32_t id) { return sources_.IsSourceValid({id}, SourceKind::kSerialPort); };
  const auto isLink = [&](uint32_t id) { return links_.HasEventLink(static_cast<int32_t>(id)); };
  const bool allExist = std::ranges::all_of(std::span(bookmark.video, bookmark.videoCount), isCamera) &&
                        std::ranges::all_of(std::span(bookmark.audio, bookmark.audioCount), isAudio) &&
                        std::ranges::all_of(std::span(bookmark.posPorts, bookmark.posPortCount), isPort) &&
                        std::ranges::all_of(std::span(bookmark.events, bookmark.eventCount), isLink);
  return allExist ? int32_t{HXAPI_OK} : HXAPI_CASE_UNKNOWN_SOURCE;
}

int32_t CaseRequests::Update(HXAPI_CaseInfo& info, HXAPI_BookmarkInfo* bookmark) {
  if (cases_.mode() == CaseMode::kNoAccess) return HXAPI_CASE_NOT_ALLOWED;
  if (info.size != sizeof info) return HXAPI_CASE_BAD_CASE;
  const bool isDefault = bookmark && HostGuidText(info.guid) == HXAPI_NO_CASE_GUID;
  if (!isDefault && cases_.mode() == CaseMode::kRestricted) return HXAPI_CASE_NOT_ALLOWED;
  // A bookmark's case goes with it, so it needs a name, unless the server wrote it without one.
  const CaseRecord* held = cases_.Find(HostGuidText(info.guid));
  if (!isDefault && bookmark && TextOrEmpty(info.name).empty() && (!held || !held->name.empty())) {
    return HXAPI_CASE_BAD_CASE;
  }

  const Request request = requests_.BuildRequestEnvelope("Cases", kStreamModule);
  const XmlNode element = WriteCaseElement(request.body, info, isDefault, cases_);
  if (const int32_t refusal = bookmark ? WriteBookmarkElement(element, *bookmark, held) : 0) return refusal;
  return requests_.SendRequest(packet::kConfigChange, request, "case") ? HXAPI_OK : HXAPI_FAILED;
}

int32_t CaseRequests::WriteBookmarkElement(XmlNode parent, HXAPI_BookmarkInfo& bookmark, const CaseRecord* held) const {
  const bool isNew = FillNewGuid(bookmark.guid);
  const std::string guid = HostGuidText(bookmark.guid);
  const XmlNode element = XmlAppendChild(parent, "Bookmark").Set("ID", guid);
  if (!isNew && AsksForDeletion(bookmark, held ? held->bookmarks.Find(guid) : nullptr)) {
    element.Set("Delete", true);
    return HXAPI_OK;
  }
  if (!HasUsableLists(bookmark)) return HXAPI_CASE_BAD_BOOKMARK;
  if (!IsWireTime(bookmark.start) || !IsWireTime(bookmark.end) || bookmark.start >= bookmark.end) {
    return HXAPI_CASE_BAD_SPAN;
  }
  element.Set("Name", bookmark.name)
      .Set("Description", bookmark.description)
      .Set("Start", bookmark.start)
      .Set("End", bookmark.end);
  WriteReferences(element, bookmark);
  return HXAPI_OK;
}

void CaseRequests::WriteReferences(XmlNode element, const HXAPI_BookmarkInfo& bookmark) const {
  const hxPlugin& modules = sources_.modules();
  const auto toInput = [](uint32_t id) { return SourceId{id}; };
  const auto toCamera = [&](uint32_t id) { return CameraOf(id); };
  const auto toLink = [](uint32_t id) { return static_cast<int32_t>(id); };
  // The text of a port is recorded by the point-of-sale module, not by the serial one.
  const auto toPosPort = [module = modules.GetSourceModuleId(kPosModule)](uint32_t id) {
    return SourceId::Make(module, SourceId{id}.deviceNumber());
  };
  WriteSourceIdList(element, SourceKind::kAudio, Converted(bookmark.audio, bookmark.audioCount, toInput));
  WriteSourceIdList(element, SourceKind::kVideo, Converted(bookmark.video, bookmark.videoCount, toCamera));
  WriteEventIdList(element, Converted(bookmark.events, bookmark.eventCount, toLink), modules);
  WriteSourceIdList(element, SourceKind::kPosPort, Converted(bookmark.posPorts, bookmark.posPortCount, toPosPort));
}

SourceId CaseRequests::CameraOf(uint32_t id) const {
  const SourceId source = cameras_.GetSourceIdForStream(id);
  return source.value != 0 ? source : SourceId{id};
}

}  // namespace hx
