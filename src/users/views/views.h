#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/rights.h"
#include "core/sorted_table.h"
#include "users/views/view_reader.h"

namespace hx {

/// The view tables and tours of the server, of the user and of the user's group, mirrored from the configuration.
class Views {
 public:
  static constexpr uint32_t kKinds = 3;

  /// Shows a view in the server's table, in place of any view of its name, for as long as it lives.
  class Shown {
   public:
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;
    ~Shown();

   private:
    friend class Views;
    Shown(Views& views, ViewRecord view);

    Views& views_;
    std::string name_;
    std::optional<ViewRecord> hidden_;
  };

  /// All must outlive this object.
  Views(const ViewReader& reader, const hxPlugin& modules, const Rights& rights, const Identity& identity)
      : reader_(reader), modules_(modules), rights_(rights), identity_(identity) {}

  /// Refills every table from a configuration's `Views` section, unless that is absent.
  void ReadViews(XmlElement section);

  /// Null for an unknown kind or name. Valid until the tables change.
  const ViewRecord* Find(uint32_t kind, const char* name) const;
  /// The pane, when it is one of the view's number of panes.
  const ViewItem* FindViewItem(const char* name, int32_t position, uint32_t kind) const;
  /// A tour of the server's table, by its exact name.
  const TourRecord* FindServerTour(std::string_view name) const;

  /// For the length of an event about a view that another client pushed.
  [[nodiscard]] Shown Show(ViewRecord view) { return Shown(*this, std::move(view)); }

  // Each gives its export's result.
  uint32_t GetNumViews(uint32_t kind) const { return kind < kKinds ? static_cast<uint32_t>(tables_[kind].size()) : 0; }
  int32_t GetViewName(uint32_t index, char* buffer, uint32_t* size, uint32_t kind) const;
  int32_t GetViewDescription(const char* name, char* buffer, uint32_t size, uint32_t kind) const;
  int32_t GetViewOrder(const char* name, uint32_t kind) const;
  int32_t GetViewLayout(const char* name, uint32_t kind) const;
  int32_t GetPositionInView(const char* name, Size panel, int32_t position, std::array<int32_t*, 4> out,
                            uint32_t kind) const;
  uint32_t GetAudioForView(const char* name, uint32_t kind) const;
  uint32_t GetCameraInView(const char* name, uint32_t position, uint32_t kind) const;
  uint32_t GetViewItem(const char* name, uint32_t position, int32_t* itemKind, uint32_t kind) const;
  uint32_t NumTours(uint32_t kind) const { return kind < kKinds ? static_cast<uint32_t>(tours_[kind].size()) : 0; }
  bool GetTourInfo(uint32_t index, HXAPI_TourInfo& info, uint32_t kind) const;

 private:
  /// A tour while the tables are read: its stops by position.
  struct TourBuilder {
    TourRecord record;
    std::multimap<uint32_t, std::unique_ptr<TourStop>> stops;
  };
  /// What a reading collects, per kind. Tours are ordered by their number, taken as unsigned, then by name.
  using TourBuilders = std::map<std::pair<uint32_t, std::string>, TourBuilder>;
  struct Collected {
    std::array<std::map<std::string, ViewRecord>, kKinds> views;
    std::array<TourBuilders, kKinds> tours;
  };

  void ReadViewFolder(XmlElement element, const std::string& path, uint32_t kind, Collected& collected) const;
  void ReadView(XmlElement element, const std::string& path, uint32_t kind, Collected& collected) const;
  static void ReadViewTour(const ViewRecord& view, XmlElement element, TourBuilders& tours);
  /// Reads the first element of that name that belongs to the user, if any, into the table of `kind`.
  void ReadOwnViews(XmlElement element, const char* name, bool (Views::*belongs)(XmlElement) const,
                    const std::string& path, uint32_t kind, Collected& collected) const;
  bool IsOwnUserViews(XmlElement element) const;
  bool IsOwnGroupViews(XmlElement element) const;

  const ViewReader& reader_;
  const hxPlugin& modules_;
  const Rights& rights_;
  const Identity& identity_;
  std::array<SortedTable<std::string, ViewRecord>, kKinds> tables_;
  std::array<std::vector<TourRecord>, kKinds> tours_;
};

}  // namespace hx
