#pragma once

#include <functional>
#include <map>
#include <string_view>

#include "model/sources/source_ids.h"

namespace hx {

class Cameras;
class Devices;

/// Tells what any source id names, and whether that exists. It knows cameras and audio inputs by itself; the owners of
/// the other tables register theirs.
class Sources {
 public:
  using Exists = std::function<bool(SourceId)>;

  /// All three must outlive this object.
  Sources(const hxPlugin& modules, const Cameras& cameras, const Devices& devices)
      : modules_(modules), cameras_(cameras), devices_(devices) {}

  /// Lets a table answer for one kind. For kDeviceTrigger, `exists` is asked about trigger inputs.
  void Register(SourceKind kind, Exists exists) { tables_[kind] = std::move(exists); }

  SourceKind GetPluginKind(SourceId id) const { return hx::GetPluginKind(id, modules_); }

  /// True when the id is of a kind in `mask` and names something that exists.
  bool IsSourceValid(SourceId id, SourceKind mask) const;
  bool IsInputTriggerValid(SourceId id) const { return IsInTable(SourceKind::kDeviceTrigger, id); }

  /// The name of a camera or an audio input; empty for anything else. Valid until the next configuration.
  std::string_view GetSourceName(SourceId id) const;

  const hxPlugin& modules() const { return modules_; }

 private:
  bool IsInTable(SourceKind kind, SourceId id) const;

  const hxPlugin& modules_;
  const Cameras& cameras_;
  const Devices& devices_;
  std::map<SourceKind, Exists> tables_;
};

}  // namespace hx
