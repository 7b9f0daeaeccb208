#pragma once

#include "connection/services.h"
#include "model/memory_throttling.h"
#include "users/second_reviewer.h"

namespace hx {

/// Every domain of one handle, each wired to the few things that it needs. A domain comes after those that it uses.
struct CData {
  Services& services;

  // The server
  MemoryThrottling memory{services.events};

  // Devices and cameras

  // Device and event control

  // Users, groups and views
  SecondReviewer secondReviewer{services.events};
};

}  // namespace hx
