#pragma once

#include <string>

#include "model/records/record_form.h"

namespace hx {

/// A connection that the server opens by itself, to a host that listens.
struct AutoConnectionRecord {
  uint32_t number = 0;
  std::string address;
  uint32_t port = 0;
  bool enabled = false;

  /// The number does not count.
  bool operator==(const AutoConnectionRecord& other) const {
    return address == other.address && port == other.port && enabled == other.enabled;
  }
  static constexpr Form kForm{"AutoConnection", Field{"Number", &AutoConnectionRecord::number},
                              Field{"Address", &AutoConnectionRecord::address},
                              Field{"Port", &AutoConnectionRecord::port},
                              Field{"Enabled", &AutoConnectionRecord::enabled}};
};

}  // namespace hx
