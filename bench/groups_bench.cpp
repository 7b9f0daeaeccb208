#include <hxapi/hxapi.h>

#include "comparison.h"
#include "display/window_connection.h"
#include "meters.h"
#include "protocol/document_dispatcher.h"
#include "support/documents.h"

namespace hx::bench {
namespace {

constexpr uint32_t kMany = 4096;
constexpr uint32_t kFew = 256;
constexpr uint32_t kTopLevelGroups = 16;

std::string Camera(uint32_t input) {
  return "<Devices ID='{CameraPI}'><Device Number='" + std::to_string(1 + input / 16) + "'><Video><Input Number='" +
         std::to_string(input % 16) + "'/></Video></Device></Devices>";
}

/// So many groups with a camera each, below a few top-level ones.
std::string Tree(uint32_t groups) {
  std::string xml = "<Groups ID='{GroupsPI}'>";
  for (uint32_t top = 0; top < kTopLevelGroups; ++top) {
    xml += "<Group Name='Site " + std::to_string(top) + "'>";
    for (uint32_t i = top; i < groups; i += kTopLevelGroups) {
      xml += "<Group Name='Room " + std::to_string(i) + "'>" + Camera(i % 128) + "</Group>";
    }
    xml += "</Group>";
  }
  return xml + "</Groups>";
}

/// One group with so many soft triggers, and a child that holds a camera.
std::string Branch(uint32_t items) {
  std::string xml = "<Groups ID='{GroupsPI}'><Group Name='Site'><SoftTriggers ID='{SoftTriggerPI}'>";
  for (uint32_t i = 0; i < items; ++i) xml += "<Input Number='" + std::to_string(i) + "'/>";
  return xml + "</SoftTriggers><Group Name='Room'>" + Camera(0) + "</Group></Group></Groups>";
}

/// A handle that is given its configuration as text, the way the transport hands it over.
class Mirror {
 public:
  Mirror(std::string groups, uint32_t count) : config_(test::ConfigDocument(groups)), count_(count) { Configure(); }

  void Configure() {
    Require(ParseStatusDocument(CWindowConnection::From(handle_.get()).data(), DocumentKind::kConfig, config_),
            "the configuration was refused");
    Require(HXAPI_NumGroups(handle_.get()) > 0, "groups are missing");
  }

  /// Builds the request that removes the group, which carries the whole branch. With no connection, it is not queued.
  void RemoveRoom() {
    Require(HXAPI_DeleteGroup(handle_.get(), HXAPI_FindGroup(handle_.get(), "Site\nRoom")) == HXAPI_FAILED,
            "the group is missing");
  }

  double NanosecondsPerEntry(void (Mirror::*work)()) {
    return 1e9 * SecondsPerCall([&] { (this->*work)(); }) / count_;
  }

 private:
  const std::string config_;
  const uint32_t count_;
  const std::unique_ptr<HXAPI_Connection, decltype(&HXAPI_Cleanup)> handle_{HXAPI_Init(), HXAPI_Cleanup};
};

Figures TreeScales() {
  Mirror many(Tree(kMany), kMany);
  Mirror few(Tree(kFew), kFew);
  return Compare([&] { return many.NanosecondsPerEntry(&Mirror::Configure); },
                 [&] { return few.NanosecondsPerEntry(&Mirror::Configure); });
}

Figures RequestScales() {
  Mirror many(Branch(kMany), kMany);
  Mirror few(Branch(kFew), kFew);
  return Compare([&] { return many.NanosecondsPerEntry(&Mirror::RemoveRoom); },
                 [&] { return few.NanosecondsPerEntry(&Mirror::RemoveRoom); });
}

const bool kRows[] = {
    AddRow({"users/group tree scales", "ns/group", "with 256 groups", AtMost(1.3), TreeScales}),
    AddRow({"users/group request scales", "ns/item", "with 256 items", AtMost(1.3), RequestScales}),
};

}  // namespace
}  // namespace hx::bench
