#include "users/views/custom_layouts.h"

#include <hxapi/views.h>

namespace hx {
namespace {

void Put(int32_t* out, int32_t value) {
  if (out) *out = value;
}

}  // namespace

void CustomLayouts::ReadCustomLayouts(XmlElement section) {
  records_.clear();
  order_.clear();
  for (const XmlElement element : section.Children("Layout")) {
    std::string name(element.Text("Name"));
    CustomLayoutRecord& record = records_[name];
    record = {std::move(name), std::string(element.Text("Description")), ReadLayoutGrid(element)};
  }
  for (const auto& [name, record] : records_) order_.push_back(&record);
}

const CustomLayoutRecord* CustomLayouts::Find(const char* name) const {
  if (!name) return nullptr;
  const auto found = records_.find(std::string_view(name));
  return found == records_.end() ? nullptr : &found->second;
}

const char* CustomLayouts::GetCustomLayoutName(uint32_t index) const {
  const CustomLayoutRecord* record = At(index);
  return record ? record->name.c_str() : nullptr;
}

const char* CustomLayouts::GetCustomLayoutDescription(const char* name) const {
  const CustomLayoutRecord* record = Find(name);
  return record ? record->description.c_str() : nullptr;
}

int32_t CustomLayouts::GetCustomLayoutSize(const char* name, int32_t* columns, int32_t* rows) const {
  const CustomLayoutRecord* record = Find(name);
  if (!record) return 0;
  Put(columns, record->grid.columnCount());
  Put(rows, record->grid.rowCount());
  return static_cast<int32_t>(record->grid.slots().size());
}

int32_t CustomLayouts::GetCustomLayoutSlot(const char* name, uint32_t index, int32_t* x, int32_t* y, int32_t* width,
                                           int32_t* height) const {
  const CustomLayoutRecord* record = Find(name);
  if (!record) return HXAPI_FAILED;
  if (index >= record->grid.slots().size()) return HXAPI_LAYOUT_NO_SLOT;
  const SlotRect& slot = record->grid.slots()[index];
  Put(x, slot.x);
  Put(y, slot.y);
  Put(width, slot.width);
  Put(height, slot.height);
  return HXAPI_OK;
}

}  // namespace hx
