#pragma once

#include "connection/request_sender.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "core/rights.h"
#include "core/sorted_table.h"
#include "model/storage/archive_target.h"

namespace hx {

class ScheduleTable;
class Storage;

/// Appends to a request of the archive module the `Archive` that names target `id` as the server numbers it: by its
/// number within the section of its module, which the request's section then names too, since a server may list
/// targets in sections of several modules. An id without a module stays under the archive module's.
XmlNode AppendArchiveTarget(const Request& request, int32_t id);

/// The server's archive targets, and the progress of its archiving.
class Archives {
 public:
  /// What a host may set of a target. No text is null.
  struct TargetSettings {
    const char* address;
    const char* username;
    const char* password;
    int32_t type;
    int32_t percent;
    bool enabled;
  };

  /// In place of an id: a target that the server is yet to create.
  static constexpr int32_t kNewTarget = -1;

  /// `schedules` receives the schedules that a configuration lists under each target.
  Archives(const hxPlugin& modules, const Rights& rights, RequestSender& requests, const EventSink& events,
           ScheduleTable& schedules)
      : modules_(modules), rights_(rights), requests_(requests), events_(events), schedules_(schedules) {}

  /// Reads every `Archives` section of a document.
  void ParseArchivesSection(DocumentKind kind, XmlElement root);
  /// A new connection's first configuration is about to be applied: nothing of another server's remains.
  void OnNewServer();

  const SortedTable<int32_t, ArchiveTarget>& targets() const { return targets_; }

  /// False when the structure is too small. Its last two fields are those of `storage`.
  bool GetArchivingInfo(HXAPI_ArchivingInfo& info, const Storage& storage) const;

  bool UpdateTarget(int32_t id, const TargetSettings& settings);
  bool DeleteTarget(int32_t id);

 private:
  struct Scan {
    int64_t begin = 0;
    int64_t end = 0;

    /// Takes both times or neither, and tells which.
    bool Read(XmlElement section, const char* beginAttribute, const char* endAttribute);
  };

  void ParseConfig(XmlElement section, std::map<int32_t, ArchiveTarget>& targets);
  void ParseStatus(XmlElement section);
  void ParseArchiveTargetStatus(int32_t id, XmlElement element);
  bool MayChange() const { return rights_.MayConfigure() && modules_.HasPlugin(kArchiveModule); }

  const hxPlugin& modules_;
  const Rights& rights_;
  RequestSender& requests_;
  const EventSink& events_;
  ScheduleTable& schedules_;
  SortedTable<int32_t, ArchiveTarget> targets_;
  int32_t maxTargets_ = 0;
  Scan fullScan_;
  Scan deltaScan_;
};

}  // namespace hx
