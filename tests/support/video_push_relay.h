#pragma once

#include "support/server.h"

namespace hx::test {

/// Makes `server` pass video push between its clients, as a server does. When a client sets up its identities (12/1),
/// every client gets a status whose `Users` lists the identities of all of them, each as a `User` with a `ClientGUID`.
/// A push (12/2) or an acknowledgement (12/3) goes on unchanged to each other client that has an identity whose GUID
/// the message's `ToGUIDs` contains. Call it before the clients connect; the server must outlive them.
void RelayVideoPush(Server& server);

}  // namespace hx::test
