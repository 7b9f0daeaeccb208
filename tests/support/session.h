#pragma once

#include <memory>
#include <string_view>

#include "support/host.h"

namespace hx::test {

/// A host that is logged in to a server of its own, with the login's events and requests already taken:
///
///   Session session(R"(<Devices ID="{CameraPI}">...</Devices>)", HXAPI_ROLE_LIVE_ONLY);
///   EXPECT_EQ(HXAPI_SetCameraName(session, id, "Gate"), -2);
///   EXPECT_THAT(session.TakeRequests(), IsEmpty());
class Session : public Host {
 public:
  /// `config` goes through ConfigDocument. `role` is the one in the login result, which makes an admin or a power user;
  /// the rights of the other roles come from a `Users` section that names kUser.
  explicit Session(std::string_view config = {}, int32_t role = HXAPI_ROLE_FULL_ADMIN);
  /// Logs in as the first account.
  explicit Session(const ServerOptions& options);
  /// A further host on a server that outlives it.
  explicit Session(Server& server, const Account& account = {});

  Server& server() const { return server_; }

  /// Pushes a document, wrapped by ConfigDocument or Document, and syncs. Later fetches get it too.
  /// Throws when the host closes the connection over it.
  void ApplyConfig(std::string_view sections);
  void ApplyStatus(std::string_view sections);

 private:
  void Start(const Account& account);

  std::unique_ptr<Server> ownServer_;
  Server& server_;
};

/// Leaves the send queue of a logged-in host too full for any request. The next TakeRequests empties it.
void FillSendQueue(Host& host);

}  // namespace hx::test
