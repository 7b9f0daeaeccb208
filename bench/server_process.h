#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>

#include "support/server.h"

namespace hx::bench {

/// The loopback server in a child process, so that its memory is not counted as the library's.
/// Make it while the benchmark has no other thread.
class ServerProcess {
 public:
  using Script = std::function<void(test::Server&)>;

  /// `script` runs in the child, before the server is used.
  explicit ServerProcess(const test::ServerOptions& options, const Script& script = {});
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess();

  /// 0 when the server could not start.
  uint16_t port() const { return port_; }

 private:
  pid_t child_;
  uint16_t port_ = 0;
};

}  // namespace hx::bench
