#pragma once

#include "core/document.h"
#include "core/event_sink.h"
#include "core/rights.h"
#include "users/cases/case_record.h"

namespace hx {

enum class CaseMode {
  /// The list is kept, but hidden from the host.
  kNoAccess = -1,
  /// The server keeps no cases, so only the bookmarks of "(No Case)" may change.
  kRestricted = 1,
  kFull = 2,
};

/// The server's cases with their bookmarks. It tells the host what each document changed in them.
class CaseList {
 public:
  /// All must outlive this object.
  CaseList(const hxPlugin& modules, const Rights& rights, const DocumentState& documents, const EventSink& events)
      : modules_(modules), rights_(rights), documents_(documents), events_(events) {}

  /// Takes the user's rights, for every document but the first configuration.
  void UpdateMode(DocumentKind kind);
  /// From the rights and from the latest configuration with a `Cases` section.
  CaseMode mode() const;
  /// Nothing of a connection's cases outlives it.
  void OnClosed();

  /// A configuration gives the contents, a status the sizes. Without a `Cases` section nothing changes.
  void ParseCases(DocumentKind kind, XmlElement root);

  // Results are those of the exports.
  int32_t GetNumCases() const;
  int32_t GetCaseGuid(uint32_t index, char* buffer, int32_t* size) const;
  int32_t GetBookMarkGuid(uint32_t index, const char* caseGuid, int32_t caseGuidSize, char* buffer,
                          int32_t* size) const;
  int32_t GetCaseInfo(HXAPI_CaseInfo& info) const;
  int32_t GetBookmarkInfo(const char* caseGuid, int32_t caseGuidSize, HXAPI_BookmarkInfo& info) const;
  /// The case as the server last wrote it, or null. "(No Case)" stands under the nil GUID text.
  const CaseRecord* Find(const std::string& guid) const { return cases_.Find(guid); }

 private:
  using Table = SortedTable<std::string, CaseRecord>;

  bool isHidden() const { return !allowed_; }

  void ParseConfig(XmlElement section);
  /// Bookmarks that `previous` has too keep their sizes. It may be null.
  CaseRecord ReadCase(XmlElement element, const CaseRecord* previous) const;
  void ParseSizes(XmlElement root);

  /// Reports a case that came or went, after each of its bookmarks.
  void ReportWholeCase(int32_t change, const std::string& guid, const CaseRecord& record) const;
  void ReportDifferences(const std::string& guid, const CaseRecord& before, const CaseRecord& now) const;
  void Report(int32_t change, const std::string& caseGuid, const char* bookmarkGuid = nullptr) const;

  const hxPlugin& modules_;
  const Rights& rights_;
  const DocumentState& documents_;
  const EventSink& events_;

  bool allowed_ = false;
  bool serverKeepsCases_ = true;
  Table cases_;  // By GUID text. No export changes it, so it stays in place while the host's callback runs.
};

}  // namespace hx
