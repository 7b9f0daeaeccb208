#include "users/cases/case_list.h"

#include <utility>

#include "core/copy_out.h"
#include "core/numbers.h"

namespace hx {
namespace {

/// As many as there can be modules. Sizes outlast documents, so a server could otherwise pile them up.
constexpr size_t kMaxSizesPerBookmark = 4096;

/// Servers name the default entry by a single character. Empty for an element without an id.
std::string CaseKey(XmlElement element) {
  const std::string_view id = element.Text("ID");
  return std::string(id.size() == 1 ? HXAPI_NO_CASE_GUID : id);
}

/// Returns whether a size changed.
bool StoreSizes(BookmarkRecord& bookmark, const std::map<int32_t, uint64_t>& reported) {
  bool changed = false;
  for (const auto& [module, size] : reported) {
    if (bookmark.sizes.size() >= kMaxSizesPerBookmark && !bookmark.sizes.contains(module)) continue;
    if (std::exchange(bookmark.sizes[module], size) != size) changed = true;
  }
  return changed;
}

/// `size` receives the room needed. False for a text that is longer than a GUID's.
bool CopyGuid(const std::string& guid, char* buffer, int32_t& size) {
  uint32_t room = HXAPI_GUID_TEXT_SIZE;
  const bool copied = CopyTextWhole(guid, buffer, room);
  size = static_cast<int32_t>(room);
  return copied;
}

}  // namespace

void CaseList::UpdateMode(DocumentKind kind) {
  if (kind == DocumentKind::kConfig && !documents_.configReceived) return;
  allowed_ = rights_.MayConfigure() || (rights_.adminBits() & HXAPI_ADMIN_CASES) != 0;
}

CaseMode CaseList::mode() const {
  if (!allowed_) return CaseMode::kNoAccess;
  return serverKeepsCases_ ? CaseMode::kFull : CaseMode::kRestricted;
}

void CaseList::OnClosed() {
  allowed_ = false;
  serverKeepsCases_ = true;
  cases_ = Table();
}

void CaseList::ParseCases(DocumentKind kind, XmlElement root) {
  if (kind == DocumentKind::kStatus) {
    ParseSizes(root);
  } else if (const XmlElement section = root.Child("Cases")) {
    ParseConfig(section);
  }
}

void CaseList::ParseConfig(XmlElement section) {
  // The configuration that carries the section says whether the server keeps cases, whatever the rights are yet.
  serverKeepsCases_ = section.Int("SupportsCases").has_value();
  const bool isFirst = !documents_.configReceived;

  std::map<std::string, CaseRecord> cases;
  for (const XmlElement element : section.Children("Case")) {
    const std::string key = CaseKey(element);
    if (!key.empty()) cases[key] = ReadCase(element, isFirst ? nullptr : cases_.Find(key));
  }
  Table next(std::move(cases));
  if (isFirst || isHidden()) {
    cases_ = std::move(next);
    return;
  }

  // The host can still read a case while it is told of its removal.
  for (const auto& [guid, record] : cases_) {
    if (!next.Contains(guid)) ReportWholeCase(HXAPI_CHANGE_REMOVED, guid, record);
  }
  const Table previous = std::exchange(cases_, std::move(next));
  for (const auto& [guid, record] : cases_) {
    if (const CaseRecord* before = previous.Find(guid)) {
      ReportDifferences(guid, *before, record);
    } else {
      ReportWholeCase(HXAPI_CHANGE_ADDED, guid, record);
    }
  }
}

CaseRecord CaseList::ReadCase(XmlElement element, const CaseRecord* previous) const {
  std::map<std::string, BookmarkRecord> bookmarks;
  for (const XmlElement child : element.Children("Bookmark")) {
    const std::string guid(child.Text("ID"));
    if (!guid.empty()) bookmarks[guid] = BookmarkRecord::Read(child, modules_);
  }
  for (auto& [guid, bookmark] : bookmarks) {
    if (const auto* before = previous ? previous->bookmarks.Find(guid) : nullptr) bookmark.sizes = before->sizes;
  }
  return {std::string(element.Text("Name")), std::string(element.Text("Description")),
          SortedTable(std::move(bookmarks))};
}

void CaseList::ParseSizes(XmlElement root) {
  // By case, bookmark and module. The bookmarks' ids lie in the document.
  std::map<std::string, std::map<std::string_view, std::map<int32_t, uint64_t>>> reported;
  for (const XmlElement section : root.Children("Cases")) {
    const auto module = section.Int("ID");
    if (!module) continue;
    for (const XmlElement element : section.Children("Case")) {
      auto& bookmarks = reported[CaseKey(element)];
      for (const XmlElement bookmark : element.Children("Bookmark")) {
        // Servers write sizes unsigned; a negative one is no size.
        const auto size = bookmark.Int64("SizeKB");
        if (!size || *size < 0) continue;
        uint64_t& sum = bookmarks[bookmark.Text("ID")][*module];
        sum = SaturatingAdd(sum, static_cast<uint64_t>(*size));
      }
    }
  }

  for (const auto& [caseGuid, bookmarks] : reported) {
    CaseRecord* record = cases_.Find(caseGuid);
    if (!record) continue;
    for (const auto& [guid, sizes] : bookmarks) {
      BookmarkRecord* bookmark = record->bookmarks.Find(std::string(guid));
      if (bookmark && StoreSizes(*bookmark, sizes) && !isHidden()) Report(HXAPI_CHANGE_MODIFIED, caseGuid, guid.data());
    }
  }
}

void CaseList::ReportWholeCase(int32_t change, const std::string& guid, const CaseRecord& record) const {
  for (const auto& entry : record.bookmarks) Report(change, guid, entry.first.c_str());
  Report(change, guid);
}

void CaseList::ReportDifferences(const std::string& guid, const CaseRecord& before, const CaseRecord& now) const {
  bool caseChanged = before.name != now.name || before.description != now.description;
  for (const auto& [id, bookmark] : before.bookmarks) {
    if (now.bookmarks.Contains(id)) continue;
    Report(HXAPI_CHANGE_REMOVED, guid, id.c_str());
    caseChanged = true;
  }
  for (const auto& [id, bookmark] : now.bookmarks) {
    const BookmarkRecord* earlier = before.bookmarks.Find(id);
    if (!earlier) {
      Report(HXAPI_CHANGE_ADDED, guid, id.c_str());
      caseChanged = true;
    } else if (bookmark.DiffersFrom(*earlier)) {
      Report(HXAPI_CHANGE_MODIFIED, guid, id.c_str());
    }
  }
  if (caseChanged) Report(HXAPI_CHANGE_MODIFIED, guid);
}

void CaseList::Report(int32_t change, const std::string& caseGuid, const char* bookmarkGuid) const {
  const uint32_t kind = bookmarkGuid ? HXAPI_CASE_NOTICE_BOOKMARK : HXAPI_CASE_NOTICE_CASE;
  events_.NotifyRecord(HXAPI_EVENT_CASE_CHANGED, change, HXAPI_CaseNotice{kind, caseGuid.c_str(), bookmarkGuid});
}

int32_t CaseList::GetNumCases() const { return isHidden() ? HXAPI_FAILED : static_cast<int32_t>(cases_.size()); }

int32_t CaseList::GetCaseGuid(uint32_t index, char* buffer, int32_t* size) const {
  if (isHidden()) return HXAPI_FAILED;
  if (!size) return HXAPI_CASE_GUID_BAD_BUFFER;
  if (std::exchange(*size, HXAPI_GUID_TEXT_SIZE) != HXAPI_GUID_TEXT_SIZE || !buffer) return HXAPI_CASE_GUID_BAD_BUFFER;
  const auto* entry = cases_.At(index);
  if (!entry) return HXAPI_CASE_GUID_BAD_INDEX;
  if (!CopyGuid(entry->first, buffer, *size)) return HXAPI_CASE_GUID_TOO_LONG;
  return HXAPI_OK;
}

int32_t CaseList::GetBookMarkGuid(uint32_t index, const char* caseGuid, int32_t caseGuidSize, char* buffer,
                                  int32_t* size) const {
  if (isHidden()) return HXAPI_FAILED;
  if (!caseGuid || caseGuidSize != HXAPI_GUID_TEXT_SIZE) return HXAPI_BOOKMARK_GUID_BAD_CASE;
  if (!size || !buffer || *size < HXAPI_GUID_TEXT_SIZE) {
    if (size) *size = HXAPI_GUID_TEXT_SIZE;
    return HXAPI_BOOKMARK_GUID_BAD_BUFFER;
  }
  const CaseRecord* record = cases_.Find(HostGuidText(caseGuid));
  if (!record) return HXAPI_BOOKMARK_GUID_UNKNOWN_CASE;
  const auto* entry = record->bookmarks.At(index);
  if (!entry) return HXAPI_BOOKMARK_GUID_BAD_INDEX;
  if (!CopyGuid(entry->first, buffer, *size)) return HXAPI_BOOKMARK_GUID_TOO_LONG;
  return HXAPI_OK;
}

int32_t CaseList::GetCaseInfo(HXAPI_CaseInfo& info) const {
  if (isHidden()) return HXAPI_FAILED;
  if (info.size < sizeof info) return HXAPI_CASE_GET_BAD_INFO;
  const CaseRecord* record = cases_.Find(HostGuidText(info.guid));
  return record ? record->CopyOut(info) : HXAPI_CASE_GET_UNKNOWN;
}

int32_t CaseList::GetBookmarkInfo(const char* caseGuid, int32_t caseGuidSize, HXAPI_BookmarkInfo& info) const {
  if (isHidden()) return HXAPI_FAILED;
  if (info.size < sizeof info) return HXAPI_CASE_GET_BAD_INFO;
  // The size bounds what is read of the text; one of 0 or less names no case.
  const CaseRecord* record =
      caseGuid && caseGuidSize > 0 ? cases_.Find(HostGuidText(caseGuid, static_cast<size_t>(caseGuidSize))) : nullptr;
  if (!record) return HXAPI_CASE_GET_UNKNOWN;
  const BookmarkRecord* bookmark = record->bookmarks.Find(HostGuidText(info.guid));
  return bookmark ? bookmark->CopyOut(info) : HXAPI_CASE_GET_UNKNOWN_BOOKMARK;
}

}  // namespace hx
