#pragma once

#include <span>

#include "connection/request_sender.h"
#include "core/source_id.h"

namespace hx {

class Cameras;
class DigitalPTZSettings;
class ServerTime;

/// What the side file of a container export reads of the mirror.
struct SideFileModel {
  const Cameras& cameras;
  const DigitalPTZSettings& digitalPtz;
  const ServerTime& time;
};

/// How a player is to caption the sources of a container export and lay them out in a view, source i on channel i.
/// `envelope` is an empty request, whose root the document keeps.
XmlDocument BuildExportSideFile(Request envelope, std::span<const SourceId> sources, const SideFileModel& model);

}  // namespace hx
