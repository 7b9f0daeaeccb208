#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/source_id.h"
#include "core/xml_document.h"

namespace hx {

class Sources;

/// The server's `Type` of a search.
enum class SearchType : uint32_t { kCounts = 0, kFrames = 1 };

enum class SearchKind : uint32_t { kCameraList = 2, kFrameList = 8 };

/// What a server can search for besides plain ranges.
struct SearchCapabilities {
  bool byResolution = false;
  bool frameLists = false;
  bool pointOfSale = false;
};

/// What to search: sources, and the text that the serial ports among them must have seen.
struct SearchItems {
  std::vector<SourceId> sources;
  std::string text = {};
};

/// The moments at which a picture of one camera is wanted.
struct SearchFrameRequest {
  SourceId camera;
  std::vector<int64_t> times;
};

/// One search for recordings, as it is put to the server.
class ISearchCamera {
 public:
  virtual ~ISearchCamera() = default;

  const SearchItems& items() const { return items_; }
  int64_t start() const { return start_; }
  int64_t end() const { return end_; }

  virtual bool IsSupported(const SearchCapabilities& capabilities) const = 0;
  /// The resolution; it is sent when above 0.
  virtual int32_t GetFilterValue() const { return 0; }
  /// Adds to the `Input` element of the camera at this position among the sources.
  virtual void WriteRequest(XmlNode /*input*/, size_t /*position*/) const {}
  virtual SearchType GetFlags() const { return SearchType::kFrames; }
  virtual SearchKind GetKind() const = 0;

 protected:
  ISearchCamera(SearchItems items, int64_t start, int64_t end) : items_(std::move(items)), start_(start), end_(end) {}

  SearchItems items_;
  int64_t start_;
  int64_t end_;
};

/// Everything that some sources recorded in a span of time.
class SearchCameraList final : public ISearchCamera {
 public:
  SearchCameraList(SearchItems items, int64_t start, int64_t end, int32_t resolution, SearchType type)
      : ISearchCamera(std::move(items), start, end), resolution_(resolution), type_(type) {}

  bool IsSupported(const SearchCapabilities& server) const override { return resolution_ <= 0 || server.byResolution; }
  int32_t GetFilterValue() const override { return resolution_; }
  SearchType GetFlags() const override { return type_; }
  SearchKind GetKind() const override { return SearchKind::kCameraList; }

 private:
  int32_t resolution_;
  SearchType type_;
};

/// Single frames. Its span runs from the earliest time to the latest.
class SearchFrameList final : public ISearchCamera {
 public:
  explicit SearchFrameList(std::vector<SearchFrameRequest> requests);

  bool IsSupported(const SearchCapabilities& server) const override { return server.frameLists; }
  void WriteRequest(XmlNode input, size_t position) const override;
  SearchKind GetKind() const override { return SearchKind::kFrameList; }

 private:
  std::vector<SearchFrameRequest> requests_;
};

XmlDocument BuildSearchDocument(const ISearchCamera& search, const Sources& sources);

}  // namespace hx
