#pragma once

#include <map>
#include <span>
#include <utility>
#include <vector>

#include "core/xml.h"
#include "model/sources/source_ids.h"

// Documents name a source by nested elements that spell its id out. A reader skips an element whose number is missing,
// with all that lies under it. A writer shares the upper elements between the sources that have them in common.

namespace hx {

class Sources;

/// The sources of one kind that `parent` lists: kVideo, kAudio, kSerialPort, kSoftTrigger or kPosPort.
std::vector<SourceId> ReadSourceIdList(XmlElement parent, SourceKind kind, const hxPlugin& modules);

/// The inverse, for the same kinds. Ports and triggers are all written under the module of the first.
void WriteSourceIdList(XmlNode parent, SourceKind kind, std::span<const SourceId> ids);

/// Writes the elements that name sources one at a time, as WriteSourceIdList does but with each source under its own
/// module. It remembers what it wrote, so a long list takes no quadratic time: `parent` must not list sources already.
/// The writer must not outlive `parent`'s document.
class SourceReferenceWriter {
 public:
  explicit SourceReferenceWriter(XmlNode parent) : parent_(parent) {}

  /// The innermost element that names the source, which holds its further attributes. None for a kind other than
  /// kVideo, kAudio, kSerialPort, kSoftTrigger and kPosPort. A source added twice gets one element.
  XmlNode Add(SourceKind kind, SourceId id);

 private:
  XmlNode parent_;
  std::map<std::pair<SourceKind, uint32_t>, XmlNode> written_;
};

/// Returns the `Input` element that names a camera, an audio input or an access-control input under `parent`, and makes
/// what is missing of its chain. `newDevice` starts a `Device` of its own even when there is one with that number.
XmlNode AddSourceElement(SourceId id, XmlNode parent, const hxPlugin& modules, bool newDevice = false);

/// One entry of a list of mixed sources.
struct SourceRefEntry {
  SourceKind kind;
  bool output;
  SourceId id;
  /// Where it came from, for its further attributes.
  XmlElement element;
};
using SourceRefList = std::vector<SourceRefEntry>;

/// Every source that `parent` lists, unchecked, with the module ids that the list itself gives.
SourceRefList ReadSourceNumbers(XmlElement parent);

/// Every source that `parent` lists, unchecked, in document order. Ports and triggers get their module ids from the
/// registry.
SourceRefList ReadAllSourceReferences(XmlElement parent, const hxPlugin& modules);

/// The same, less the sources that do not exist. Access-control inputs are not checked.
SourceRefList ReadSourceReferences(XmlElement parent, const Sources& sources);

}  // namespace hx
