/*
 * Puts a logged-in host on top of a server, its own or a shared one. Every constructor ends in
 * Start, which throws when the login fails.
 */
#include "support/session.h"

#include <hxapi/binary_data.h>

#include "support/wire.h"

namespace hx::test {

Session::Session(std::string_view config, int32_t role)
    : Session(ServerOptions{.accounts = {{.role = role}}, .config = ConfigDocument(config)}) {}

Session::Session(const ServerOptions& options) : ownServer_(std::make_unique<Server>(options)), server_(*ownServer_) {
  Start(options.accounts.at(0));
}

Session::Session(Server& server, const Account& account) : server_(server) { Start(account); }

void Session::ApplyConfig(std::string_view sections) {
  const std::string document = ConfigDocument(sections);
  // Stored before the push, so a fetch that follows the push gets the same document.
  server_.SetConfig(document);
  if (!Push(kConfig, 2, document)) throw std::runtime_error("the configuration closed the connection");
}

void Session::ApplyStatus(std::string_view sections) {
  const std::string document = Document(sections);
  server_.SetStatus(document);
  if (!Push(kStatus, 2, document)) throw std::runtime_error("the status closed the connection");
}

void Session::Start(const Account& account) {
  if (LogIn(server_, account.user.c_str(), account.password.c_str()) != HXAPI_OK) {
    throw std::runtime_error("the login failed: is a document malformed?");
  }
  // Drops what the login caused, so a test sees only its own requests and events.
  TakeRequests();
  events.clear();
}

void FillSendQueue(Host& host) {
  const uint8_t key[HXAPI_BINARY_KEY_SIZE] = {};
  // Halves from 1 MiB down to 1 byte, repeating each size until it is refused, so at the end not
  // even one byte fits.
  for (uint32_t size = 1 << 20; size > 0; size /= 2) {
    const std::string data = Noise(size);
    while (HXAPI_PutBinaryData(host, key, data.data(), size) == 0) continue;
  }
}

}  // namespace hx::test
