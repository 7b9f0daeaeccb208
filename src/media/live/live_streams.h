#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/source_id.h"

namespace hx {

class Decoders;
class Rights;
class SecondReviewer;
class SourceSelection;
class StreamRequests;

/// The codec numbers that video can be transcoded to.
inline constexpr std::array<int32_t, 5> kTranscodingFormats{0, 1, 2, 3, 4};

/// Starts and stops live streams, and keeps the selection and the decoders in step with them.
class LiveStreams {
 public:
  /// All five must outlive this object.
  LiveStreams(const Rights& rights, const SecondReviewer& secondReviewer, StreamRequests& requests,
              SourceSelection& selection, Decoders& decoders)
      : rights_(rights),
        secondReviewer_(secondReviewer),
        requests_(requests),
        selection_(selection),
        decoders_(decoders) {}

  /// Makes those of `sources` that can be streamed the requested ones. Returns false, with nothing done, when the user
  /// may not watch.
  bool StartStreams(std::span<const SourceId> sources);

  /// A source that is streamed already starts afresh.
  bool StreamAddCamera(SourceId source);
  void StreamDelCamera(SourceId source, bool dropRequested);

  /// Leaves the requested sources as they are.
  void StopAllStreams();
  /// The connection has closed, and with it the streams that it ran: they leave the selection, without a request, so
  /// that the next connection neither takes their frames nor is asked to stop them. A search's selection stays, for its
  /// frames can still be played.
  void OnClosed();

 private:
  bool MayWatch() const;
  void Forget(SourceId source);

  const Rights& rights_;
  const SecondReviewer& secondReviewer_;
  StreamRequests& requests_;
  SourceSelection& selection_;
  Decoders& decoders_;
  /// Whether the selection is of live streams rather than of a search.
  bool streaming_ = false;
};

}  // namespace hx
