#pragma once

#include <string>

#include "model/records/record_form.h"

namespace hx {

/// A view's place in a tour.
struct TourStep {
  int32_t index = -1;
  std::string name;
  int32_t position = -1;
  int64_t dwell = -1;
  std::string description;

  bool operator==(const TourStep&) const = default;
  static constexpr Form kForm{"Tour",
                              Field{"Index", &TourStep::index},
                              Field{"Name", &TourStep::name},
                              Field{"Position", &TourStep::position},
                              Field{"Dwell", &TourStep::dwell},
                              Field{"Desc", &TourStep::description}};
};

}  // namespace hx
