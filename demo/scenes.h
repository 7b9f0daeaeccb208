// What the demo's four cameras see.
#pragma once

#include "ray_tracer.h"

namespace hx::demo {

Scene CarPark();
Scene Lobby();
Scene Warehouse();
Scene NightGate();

}  // namespace hx::demo
