#pragma once

#include <map>
#include <string>
#include <vector>

#include "users/views/layout_grid.h"

namespace hx {

/// The layouts that the server defines by name. Each configuration replaces them all with those that it lists, as it
/// does the devices, so a server without layouts leaves none of another's; the texts handed out stay valid until the
/// next configuration.
class CustomLayouts {
 public:
  /// Takes a configuration's `Layouts` section; an absent one lists none.
  void ReadCustomLayouts(XmlElement section);

  size_t size() const { return order_.size(); }
  /// In the order of their names, byte by byte; null past the end.
  const CustomLayoutRecord* At(size_t index) const { return index < order_.size() ? order_[index] : nullptr; }
  const CustomLayoutRecord* Find(const char* name) const;

  // Each gives its export's result.
  int32_t GetNumCustomLayouts() const { return static_cast<int32_t>(size()); }
  const char* GetCustomLayoutName(uint32_t index) const;
  const char* GetCustomLayoutDescription(const char* name) const;
  int32_t GetCustomLayoutSize(const char* name, int32_t* columns, int32_t* rows) const;
  int32_t GetCustomLayoutSlot(const char* name, uint32_t index, int32_t* x, int32_t* y, int32_t* width,
                              int32_t* height) const;

 private:
  std::map<std::string, CustomLayoutRecord, std::less<>> records_;
  std::vector<const CustomLayoutRecord*> order_;
};

}  // namespace hx
