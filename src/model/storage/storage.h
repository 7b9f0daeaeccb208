#pragma once

#include <map>
#include <string>
#include <vector>

#include "connection/request_sender.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "model/schedules/week_schedule.h"

namespace hx {

class Sources;

/// A drive or a volume.
struct StorageUnit {
  std::string name;
  /// The name of the element that listed it.
  std::string kind;
  std::string message;
  /// The drives that lie on a disk.
  std::vector<std::string> driveNames;
};

/// Drives or volumes in the configuration's order. A status names them by name, and the host by index.
class StorageUnits {
 public:
  void Append(StorageUnit unit);
  /// Takes the message of a status element. Returns the index of the first unit with the element's name, if any.
  std::optional<uint32_t> ApplyStatus(XmlElement element);

  /// Null past the end.
  const StorageUnit* At(size_t index) const { return index < units_.size() ? &units_[index] : nullptr; }
  size_t size() const { return units_.size(); }

 private:
  std::vector<StorageUnit> units_;
  std::map<std::string, uint32_t, std::less<>> indexByName_;
};

/// The server's own storage: its drives and volumes, what it can search for, and its time-lapse recording.
class Storage {
 public:
  Storage(const Sources& sources, RequestSender& requests, const EventSink& events)
      : sources_(sources), requests_(requests), events_(events) {}

  /// Reads every `Storage` section of a document.
  void ParseStorage(DocumentKind kind, XmlElement root);
  /// A new connection's first configuration is about to be applied: nothing of another server's remains.
  void OnNewServer();

  const StorageUnits& drives() const { return drives_; }
  const StorageUnits& volumes() const { return volumes_; }
  int64_t contentAge() const { return contentAge_; }
  int64_t changeTime() const { return changeTime_; }

  bool canSearchByResolution() const { return thumbnailLevel_ >= 1; }
  bool canSearchFrameLists() const { return thumbnailLevel_ >= 2; }

  bool hasTimeLapseSchedules() const { return timeLapseSchedule_ != 0; }
  /// Empty for a camera that has none.
  const Schedule& TimeLapseOf(SourceId camera) const;

  // The settings are HXAPI_SERVER_INT_*.
  int32_t GetServerInt(int32_t setting) const;
  bool SetServerInt(int32_t setting, int32_t value);

 private:
  void ParseConfig(XmlElement section);
  void ParseStatus(XmlElement section);

  const Sources& sources_;
  RequestSender& requests_;
  const EventSink& events_;
  StorageUnits drives_;
  StorageUnits volumes_;
  int32_t thumbnailLevel_ = 0;
  int64_t contentAge_ = 0;
  int64_t changeTime_ = 0;
  int32_t timeLapse_ = 0;
  int32_t timeLapseSchedule_ = 0;
  std::map<SourceId, Schedule> timeLapses_;
};

}  // namespace hx
