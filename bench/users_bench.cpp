/*
 * Measures how the handle copes with many users: applying a configuration against merely parsing
 * its XML, and looking up users' groups among many users against few. The configuration is
 * generated as text and fed straight to the document parser, so no server or network takes part.
 * Both figures are divided by the number of users, which makes sites of different size comparable.
 */
#include <hxapi/hxapi.h>
#include <tinyxml2.h>

#include <cstdio>
#include <memory>
#include <string>

#include "comparison.h"
#include "display/window_connection.h"
#include "meters.h"
#include "protocol/document_dispatcher.h"
#include "support/devices.h"

namespace hx::bench {
namespace {

constexpr uint32_t kMany = 4096;
constexpr uint32_t kFew = 256;
constexpr uint32_t kGroups = 64;

std::string GroupId(uint32_t group) {
  // 36 characters and the terminator fit. Group 63 begins with 0000003f.
  char id[40];
  std::snprintf(id, sizeof id, "%08x-0000-4000-8000-000000000000", group);
  return id;
}

/// Users of a site with a directory: each in one of the groups, which grant a few cameras one by one.
std::string UsersSection(uint32_t users) {
  // One user more than asked for, which ApplyConfig allows for in its count.
  std::string xml = "<Users><User Username='operator' Role='5'/>";
  for (uint32_t i = 0; i < kGroups; ++i) {
    xml += "<UserGroup ID='" + GroupId(i) + "' Name='Group " + std::to_string(i) +
           "' PTZPriority='3' AllAudio='1'><Privileges AllowLive='1' LiveViews='1' PTZ='1' AllowSearch='1'/>"
           "<Devices ID='{CameraPI}'><Device Number='1'><Video><Input Number='0'/><Input Number='1'/>"
           "<Input Number='2'/></Video></Device></Devices></UserGroup>";
  }
  // Users go round the groups: user65 lands in group 1. The number of groups is the same for any
  // site, so 4096 users put 64 in each and 256 put 4.
  for (uint32_t i = 0; i < users; ++i) {
    xml += "<User Username='user" + std::to_string(i) + "' Password='pw' Role='3'><UserGroup ID='" +
           GroupId(i % kGroups) + "'/></User>";
  }
  return xml + "</Users>";
}

/// A handle that is given its configuration as text, the way the transport hands it over.
class Accounts {
 public:
  explicit Accounts(uint32_t users) : users_(users), config_(test::ConfigDocument(UsersSection(users))) {
    // As if the administrator had logged in.
    CWindowConnection::From(handle_.get()).services().identity.userName = "operator";
    ApplyConfig();
  }

  // Can be repeated with the same text. The count must come out the same each time, so users of an
  // earlier round may not pile up.
  void ApplyConfig() {
    Require(ParseStatusDocument(CWindowConnection::From(handle_.get()).data(), DocumentKind::kConfig, config_),
            "the configuration was refused");
    Require(HXAPI_GetNumUsers(handle_.get()) == static_cast<int32_t>(users_ + 1), "users are missing");
  }

  // The document is local, so building and freeing its tree are both part of the reference's time.
  void ParseBare() {
    tinyxml2::XMLDocument document;
    Require(document.Parse(config_.data(), config_.size()) == tinyxml2::XML_SUCCESS, "the bare parse failed");
  }

  /// What a host does to show each user with its group.
  void LookUpGroups() {
    char name[32];
    HXAPI_UserGroupInfo info{.size = sizeof info,
                             .description = {.size = sizeof(HXAPI_RoleDescription), .name = name, .nameSize = 32}};
    for (uint32_t i = 0; i < users_; ++i) {
      const std::string user = "user" + std::to_string(i);
      // Set again before each call, so that a length left there by the last one cannot shorten the
      // buffer.
      info.description.nameSize = sizeof name;
      Require(HXAPI_GetUserGroupForUsername(handle_.get(), user.c_str(), &info) == 3, "a group is missing");
    }
  }

  // Takes the work as a member pointer, so each kind is divided alike: 0.004096 seconds for 4096
  // users are 1000 ns a user.
  double NanosecondsPerUser(void (Accounts::*work)()) {
    return 1e9 * SecondsPerCall([&] { (this->*work)(); }) / users_;
  }

 private:
  const uint32_t users_;
  const std::string config_;
  const std::unique_ptr<HXAPI_Connection, decltype(&HXAPI_Cleanup)> handle_{HXAPI_Init(), HXAPI_Cleanup};
};

Figures AgainstBareParse() {
  Accounts accounts(kMany);
  return Compare([&] { return accounts.NanosecondsPerUser(&Accounts::ApplyConfig); },
                 [&] { return accounts.NanosecondsPerUser(&Accounts::ParseBare); });
}

// There are 16 times as many users on one side. A lookup that searched them one by one would cost
// about 16 times as much a user, far beyond the 1.3 allowed.
Figures LookupsAgainstFew() {
  Accounts many(kMany);
  Accounts few(kFew);
  return Compare([&] { return many.NanosecondsPerUser(&Accounts::LookUpGroups); },
                 [&] { return few.NanosecondsPerUser(&Accounts::LookUpGroups); });
}

const bool kRows[] = {
    AddRow({"users/configure 4096 users", "ns/user", "tinyxml2's bare parse", AtMost(2.5), AgainstBareParse}),
    AddRow({"users/group lookups scale", "ns/user", "with 256 users", AtMost(1.3), LookupsAgainstFew}),
};

}  // namespace
}  // namespace hx::bench
