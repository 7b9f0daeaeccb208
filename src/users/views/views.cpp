/*
 * Mirrors the views and tours of a configuration and answers queries about them from memory.
 * ReadViews walks the folder tree recursively into a Collected, which sorts views by full name and
 * tours by number, then moves the result into one table and one tour list per kind. The queries
 * look records up there and give out copies or pointers into them, so a pointer lasts only until
 * the tables change. A pushed view sits in the server's table through Shown, which puts back what
 * it covered.
 */
#include "users/views/views.h"

#include <algorithm>

#include "core/copy_out.h"
#include "model/records/tour_step.h"
#include "model/sources/source_ids.h"

namespace hx {
namespace {

constexpr uint32_t kSeesViews = HXAPI_PRIVILEGE_LIVE_VIEWS | HXAPI_PRIVILEGE_SEARCH_VIEWS;

std::string FolderPath(const std::string& path, XmlElement folder) {
  return path + std::string(folder.Text("Name")) + '\n';
}

}  // namespace

// The name is copied before the record moves into the table, since the destructor needs it as the
// key. Objects for the same name must end in reverse order of their making, or the wrong view is
// put back.
Views::Shown::Shown(Views& views, ViewRecord view) : views_(views), name_(view.name) {
  hidden_ = views_.tables_[HXAPI_VIEWS_SERVER].Put(name_, std::move(view));
}

Views::Shown::~Shown() {
  auto& table = views_.tables_[HXAPI_VIEWS_SERVER];
  if (hidden_) {
    table.Put(name_, std::move(*hidden_));
  } else {
    table.Erase(name_);
  }
}

void Views::ReadViews(XmlElement section) {
  if (!section) return;
  for (auto& table : tables_) table = {};
  for (auto& tours : tours_) tours.clear();
  // The tables are already empty here, so a user whose rights fall short sees no views, while an
  // absent section leaves the old ones in place.
  if (!rights_.Allows(kSeesViews)) return;

  Collected collected;
  ReadViewFolder(section, {}, HXAPI_VIEWS_SERVER, collected);
  for (uint32_t kind = 0; kind < kKinds; ++kind) {
    tables_[kind] = SortedTable<std::string, ViewRecord>(std::move(collected.views[kind]));
    std::vector<TourRecord>& tours = tours_[kind];
    tours.reserve(collected.tours[kind].size());
    for (auto& [key, builder] : collected.tours[kind]) {
      TourRecord& tour = tours.emplace_back(std::move(builder.record));
      for (auto& [position, stop] : builder.stops) {
        // The address is taken before the pointer moves away. The TourStop itself stays where it
        // is on the heap, so the step remains valid.
        tour.steps.push_back(&stop->step);
        tour.stops.push_back(std::move(stop));
      }
    }
  }
}

void Views::ReadViewFolder(XmlElement element, const std::string& path, uint32_t kind, Collected& collected) const {
  for (const XmlElement view : element.Children("View")) ReadView(view, path, kind, collected);
  ReadOwnViews(element, "UserViews", &Views::IsOwnUserViews, path, HXAPI_VIEWS_USER, collected);
  ReadOwnViews(element, "UserGroupViews", &Views::IsOwnGroupViews, path, HXAPI_VIEWS_USER_GROUP, collected);
  // Folders keep the kind they are found in, so those inside the user's own views fill the user's
  // table.
  for (const XmlElement folder : element.Children("Folder")) {
    ReadViewFolder(folder, FolderPath(path, folder), kind, collected);
  }
}

void Views::ReadOwnViews(XmlElement element, const char* name, bool (Views::*belongs)(XmlElement) const,
                         const std::string& path, uint32_t kind, Collected& collected) const {
  for (const XmlElement own : element.Children(name)) {
    if (!(this->*belongs)(own)) continue;
    for (const XmlElement view : own.Children("View")) ReadView(view, path, kind, collected);
    for (const XmlElement folder : own.Children("Folder")) {
      ReadViewFolder(folder, FolderPath(path, folder), kind, collected);
    }
    return;
  }
}

bool Views::IsOwnUserViews(XmlElement element) const {
  const char* key = element.Find("Username");
  if (!key) key = element.Find("ID");
  const std::string& user = identity_.directoryId.empty() ? identity_.userName : identity_.directoryId;
  return UserNameEquals(key ? key : "", user);
}

bool Views::IsOwnGroupViews(XmlElement element) const {
  const char* id = element.Find("ID");
  if (!id) return false;
  if (rights_.role() == HXAPI_ROLE_CUSTOM) return rights_.groupId() == id;
  // A built-in role is named by its number, which must be a single digit.
  const std::string_view digit(id);
  return digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9' && digit[0] - '0' == rights_.role();
}

void Views::ReadView(XmlElement element, const std::string& path, uint32_t kind, Collected& collected) const {
  ViewRecord view = ViewReader::ReadViewHeader(path, element);
  reader_.ReadViewXml(element, view);
  // A view with no panes is dropped together with its tours, even if it has an audio input or a
  // grid.
  if (view.items.empty()) return;
  for (const XmlElement tour : element.Children("Tour")) ReadViewTour(view, tour, collected.tours[kind]);
  // The key is a copy, because moving view.name out would leave the stored record without a name.
  std::string name = view.name;
  collected.views[kind].insert_or_assign(std::move(name), std::move(view));
}

void Views::ReadViewTour(const ViewRecord& view, XmlElement element, TourBuilders& tours) {
  const TourStep step = RecordRead<TourStep>(element);
  const auto [found, isNew] = tours.try_emplace({static_cast<uint32_t>(step.index), step.name});
  TourBuilder& tour = found->second;
  // Tours with the same number and name in several views are one tour: the first view read gives
  // the description, and later ones only add stops.
  if (isNew) tour.record = {step.name, step.description, step.index, {}, {}};

  // Before the stops of an equal position, after those of a lower one; -1 comes last.
  const auto position = static_cast<uint32_t>(step.position);
  auto stop = std::make_unique<TourStop>(TourStop{view.name, {step.position, step.dwell, nullptr}});
  // The pointer is set only now that the string is in its final place, since the characters of a
  // short string can move with their object.
  stop->step.view = stop->view.c_str();
  // With stops read in the order A at 2, B at 2, C at -1, D at 0, the tour runs D, B, A, C.
  tour.stops.emplace_hint(tour.stops.lower_bound(position), position, std::move(stop));
}

const ViewRecord* Views::Find(uint32_t kind, const char* name) const {
  return kind < kKinds && name ? tables_[kind].Find(name) : nullptr;
}

const ViewItem* Views::FindViewItem(const char* name, int32_t position, uint32_t kind) const {
  const ViewRecord* view = Find(kind, name);
  if (!view || position >= view->paneCount) return nullptr;
  const auto found = view->items.find(position);
  return found == view->items.end() ? nullptr : &found->second;
}

const TourRecord* Views::FindServerTour(std::string_view name) const {
  // The list is ordered by number, so of several tours with this name the one with the lowest
  // unsigned number is found.
  for (const TourRecord& tour : tours_[HXAPI_VIEWS_SERVER]) {
    if (tour.name == name) return &tour;
  }
  return nullptr;
}

int32_t Views::GetViewName(uint32_t index, char* buffer, uint32_t* size, uint32_t kind) const {
  if (kind >= kKinds) return HXAPI_VIEW_BAD_KIND;
  const auto* entry = tables_[kind].At(index);
  // The index is tested before the size, so that a host counting up gets HXAPI_FAILED past the end
  // even without a size.
  if (!entry) return HXAPI_FAILED;
  if (!size) return HXAPI_VIEW_NAME_NO_ROOM;
  if (!CopyTextWhole(entry->first, buffer, *size)) return HXAPI_VIEW_NAME_NO_ROOM;
  return HXAPI_OK;
}

int32_t Views::GetViewDescription(const char* name, char* buffer, uint32_t size, uint32_t kind) const {
  const ViewRecord* view = Find(kind, name);
  if (!view) return HXAPI_FAILED;
  CopyTextCut(view->description, buffer, size);
  return HXAPI_OK;
}

int32_t Views::GetViewOrder(const char* name, uint32_t kind) const {
  const ViewRecord* view = Find(kind, name);
  return view ? view->index : HXAPI_FAILED;
}

int32_t Views::GetViewLayout(const char* name, uint32_t kind) const {
  const ViewRecord* view = Find(kind, name);
  return view ? view->panes() : HXAPI_FAILED;
}

int32_t Views::GetPositionInView(const char* name, Size panel, int32_t position, std::array<int32_t*, 4> out,
                                 uint32_t kind) const {
  const ViewRecord* view = Find(kind, name);
  if (!view || position >= view->panes() || std::ranges::count(out, nullptr) > 0) return HXAPI_FAILED;
  // A panel of 1920 by 1080 is wide, as 1080 times the ratio is about 1680; one of 1600 by 1200 is
  // not, as its bound is about 1867.
  const bool wide = static_cast<double>(panel.width) > static_cast<double>(panel.height) * kWideLayoutRatio;
  const Layout& layout =
      view->grid.slots().empty() ? Layout::GetStandardLayout(StandardPaneCount(view->paneCount), wide) : view->grid;
  // A position below 0 names no slot, as one past the end does.
  const auto slot = static_cast<uint32_t>(position);
  // With a side of 0 the answer is in grid cells. For a slot that does not exist, that branch
  // writes -1 to all four, while the pixel branch leaves them untouched; both return HXAPI_OK.
  if (panel.width != 0 && panel.height != 0) {
    if (const auto rect = layout.GetSlotPixelRect(slot, panel.width, panel.height)) {
      *out[0] = rect->x;
      *out[1] = rect->y;
      *out[2] = rect->width;
      *out[3] = rect->height;
    }
  } else {
    const SlotRect cells = layout.GetSlotRect(slot);
    *out[0] = cells.x;
    *out[1] = cells.y;
    *out[2] = cells.width;
    *out[3] = cells.height;
  }
  return HXAPI_OK;
}

uint32_t Views::GetAudioForView(const char* name, uint32_t kind) const {
  const ViewRecord* view = Find(kind, name);
  return view ? view->audio.value : 0;
}

uint32_t Views::GetCameraInView(const char* name, uint32_t position, uint32_t kind) const {
  const ViewItem* item = FindViewItem(name, static_cast<int32_t>(position), kind);
  return item && GetPluginKind(item->source, modules_) == SourceKind::kVideo ? item->source.value : 0;
}

uint32_t Views::GetViewItem(const char* name, uint32_t position, int32_t* itemKind, uint32_t kind) const {
  if (!itemKind) return 0;
  const ViewItem* item = FindViewItem(name, static_cast<int32_t>(position), kind);
  // The pane is tested case by case, as the audio input belongs to the view and needs none.
  switch (*itemKind) {
    case HXAPI_VIEW_ITEM_CAMERA:
    case HXAPI_VIEW_ITEM_GROUP: {
      // Either kind may be asked for: the caller's value is overwritten with what the pane holds,
      // and stays as it was when there is no pane.
      if (!item) return 0;
      const SourceKind found = GetPluginKind(item->source, modules_);
      *itemKind = found == SourceKind::kVideo   ? HXAPI_VIEW_ITEM_CAMERA
                  : found == SourceKind::kGroup ? HXAPI_VIEW_ITEM_GROUP
                                                : HXAPI_VIEW_ITEM_NONE;
      return item->source.value;
    }
    case HXAPI_VIEW_ITEM_AUDIO: return GetAudioForView(name, kind);
    case HXAPI_VIEW_ITEM_SERIAL_PORT: return item ? item->serialSource.value : 0;
    default: return 0;
  }
}

bool Views::GetTourInfo(uint32_t index, HXAPI_TourInfo& info, uint32_t kind) const {
  // The kind is tested first, as it indexes the array. The host must set info.size before the
  // call; a smaller structure is refused before anything is written to it.
  if (kind >= kKinds || index >= tours_[kind].size() || info.size < sizeof(HXAPI_TourInfo)) return false;
  const TourRecord& tour = tours_[kind][index];
  info.name = tour.name.c_str();
  info.description = tour.description.c_str();
  info.index = tour.index;
  info.stepCount = static_cast<uint32_t>(tour.steps.size());
  info.steps = tour.steps.empty() ? nullptr : tour.steps.data();
  return true;
}

}  // namespace hx
