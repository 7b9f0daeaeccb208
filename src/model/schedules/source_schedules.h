#pragma once

#include "connection/request_sender.h"
#include "core/source_id.h"

namespace hx {

class Archives;
class Cameras;
class ScheduleTable;
class Sources;
class Storage;

/// Gives a host the week tables of cameras and audio inputs, and sends its changes to them.
class SourceSchedules {
 public:
  /// All must outlive this object.
  SourceSchedules(const ScheduleTable& table, const Storage& storage, const Archives& archives, const Sources& sources,
                  const Cameras& cameras, RequestSender& requests)
      : table_(table),
        storage_(storage),
        archives_(archives),
        sources_(sources),
        cameras_(cameras),
        requests_(requests) {}

  // These return the results of the exports of the same names.
  int32_t GetRecordArchiveSchedule(SourceId source, int32_t target, uint8_t* week) const;
  int32_t GetRecordArchiveTimeLapse(SourceId camera, int32_t target, uint32_t* week) const;

  bool SetRecordArchiveSchedule(SourceId source, int32_t target, const uint8_t* week);
  bool SetRecordArchiveTimeLapse(SourceId camera, int32_t target, const uint32_t* week);

 private:
  bool IsCamera(SourceId id) const;
  bool CanSchedule(SourceId source, int32_t target) const;

  const ScheduleTable& table_;
  const Storage& storage_;
  const Archives& archives_;
  const Sources& sources_;
  const Cameras& cameras_;
  RequestSender& requests_;
};

}  // namespace hx
