/*
 * Forks a child that runs the server and sends its port back through a pipe. The parent's
 * constructor blocks until the port arrives or the pipe closes, and its destructor kills and reaps
 * the child.
 */
#include "server_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "comparison.h"

namespace hx::bench {
namespace {

// Being noexcept, it ends the child on an exception, which would otherwise unwind into the child's
// copy of the benchmark.
[[noreturn]] void Serve(const test::ServerOptions& options, const ServerProcess::Script& script,
                        int portPipe) noexcept {
  // The child sleeps forever, so it must die with its parent.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  test::Server server(options);
  if (script) script(server);
  const uint16_t port = server.port();
  if (write(portPipe, &port, sizeof port) != sizeof port) _exit(1);
  for (;;) pause();
}

}  // namespace

ServerProcess::ServerProcess(const test::ServerOptions& options, const Script& script) {
  int ends[2];
  Require(pipe(ends) == 0, "no pipe to the server's process");
  const test::OwnedFd readEnd(ends[0]);
  test::OwnedFd writeEnd(ends[1]);

  child_ = fork();
  Require(child_ >= 0, "no process for the server");
  if (child_ == 0) Serve(options, script, writeEnd.get());
  // While the parent held this end too, read would never see the end of the pipe if the child died
  // early.
  writeEnd.Close();
  if (read(readEnd.get(), &port_, sizeof port_) != sizeof port_) port_ = 0;
}

ServerProcess::~ServerProcess() {
  kill(child_, SIGKILL);
  waitpid(child_, nullptr, 0);
}

}  // namespace hx::bench
