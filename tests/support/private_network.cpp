/*
 * Builds networks out of Linux network namespaces. A Machine holds a descriptor of its namespace,
 * and Enter moves the calling thread there. Sockets and child processes belong to the namespace
 * they are made in, so RawSocket and Program enter their machine first; the thread stays there
 * afterwards. Addresses and cables are set up by shell commands with the "ip" tool.
 */
#include "support/private_network.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "support/environment.h"
#include "support/link.h"

namespace hx::test {
namespace {

/// An ordinary user's path lacks the administrator's tools.
const std::string kWithTools = "PATH=$PATH:/usr/sbin:/sbin; ";

// The failing call must be the last thing before this, since errno is read here. The exception is
// also a std::runtime_error.
void Check(bool succeeded, const char* what) {
  if (!succeeded) throw std::system_error(errno, std::generic_category(), what);
}

sockaddr_in Endpoint(const char* address, int port) {
  return {.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {inet_addr(address)}};
}

}  // namespace

// Tries the plain way first, which needs privilege. The handler belongs to the whole function and
// turns a failed step into the returned reason.
std::optional<std::string> Machine::LeaveRealNetwork() try {
  if (unshare(CLONE_NEWNET) == 0) return std::nullopt;
  // Read before the user namespace is made: inside it, the ids are unmapped until the maps are
  // written.
  const std::string user = std::to_string(geteuid());
  const std::string group = std::to_string(getegid());
  Check(unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0, "unshare");
  // Only root keeps its capabilities in the programs that it starts.
  WriteWholeFile("/proc/self/setgroups", "deny");
  // Maps a single id: "0 1000 1" makes user 1000 root inside the namespace.
  WriteWholeFile("/proc/self/uid_map", "0 " + user + " 1");
  // Without privilege, the kernel takes this only after setgroups was denied above.
  WriteWholeFile("/proc/self/gid_map", "0 " + group + " 1");
  return std::nullopt;
} catch (const std::runtime_error& failure) {
  return failure.what();
}

std::optional<std::string> Machine::KeepOnlyLoopback() {
  if (auto why = LeaveRealNetwork()) return why;
  // Only a handle for the ioctl calls. It must be made after leaving, or it would belong to the
  // real network.
  const OwnedFd socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  ifreq request{};
  std::strcpy(request.ifr_name, "lo");
  if (socket.get() < 0 || ioctl(socket.get(), SIOCGIFFLAGS, &request) != 0) return std::strerror(errno);
  // Adds to the flags just read, so that the others stay as they are.
  request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
  if (ioctl(socket.get(), SIOCSIFFLAGS, &request) != 0) return std::strerror(errno);
  return std::nullopt;
}

Machine::Machine() {
  Check(unshare(CLONE_NEWNET) == 0, "unshare");
  // Commands inherit the descriptor, which is how they name this machine.
  descriptor_ = open("/proc/thread-self/ns/net", O_RDONLY);
  Check(descriptor_ >= 0, "open");
}

Machine::~Machine() { close(descriptor_); }

void Machine::Enter() const { Check(setns(descriptor_, CLONE_NEWNET) == 0, "setns"); }

void Machine::Run(const std::string& command) const {
  Enter();
  if (std::system((kWithTools + command).c_str()) != 0) throw std::runtime_error("failed: " + command);
}

void Machine::Connect(const Machine& other, const std::string& device, const std::string& subnet) const {
  Run("ip link add name " + device + " type veth peer name " + device + " netns /proc/self/fd/" +
      std::to_string(other.descriptor_));
  const std::string onDevice = "/24 dev " + device + " && ip link set dev " + device + " up";
  Run("ip address add " + subnet + ".1" + onDevice);
  other.Run("ip address add " + subnet + ".2" + onDevice);
  // An end drops what it is given until the kernel has noticed the carrier.
  const std::string wait = "until ip link show dev " + device + " | grep -q 'state UP'; do sleep 0.02; done";
  // Waits only now, because neither end has a carrier before both are up.
  other.Run(wait);
  Run(wait);
}

RawSocket::RawSocket(const Machine& machine, const char* address) {
  machine.Enter();
  descriptor_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const sockaddr_in local = Endpoint(address, 0);
  Check(bind(descriptor_, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0, "bind");
}

RawSocket::~RawSocket() { close(descriptor_); }

void RawSocket::Send(std::string_view datagram, const std::string& address, int port) const {
  const sockaddr_in to = Endpoint(address.c_str(), port);
  Check(
      sendto(descriptor_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) >= 0,
      "sendto");
}

std::optional<std::string> RawSocket::Receive() const {
  // Large enough for any UDP datagram, so none is cut short. An empty datagram gives an empty
  // string, not nullopt.
  std::string datagram(UINT16_MAX, '\0');
  const ssize_t count = recv(descriptor_, datagram.data(), datagram.size(), MSG_DONTWAIT);
  if (count < 0) return std::nullopt;
  return datagram.substr(0, static_cast<size_t>(count));
}

uint16_t RawSocket::port() const {
  // The socket was bound to port 0, so only the kernel knows the port it chose.
  sockaddr_in local{};
  socklen_t size = sizeof local;
  Check(getsockname(descriptor_, reinterpret_cast<sockaddr*>(&local), &size) == 0, "getsockname");
  return ntohs(local.sin_port);
}

Program::Program(const Machine& machine, const std::string& command) {
  machine.Enter();
  // "exec" replaces the shell, so that the destructor's signal reaches the program itself. The
  // text is built before the fork, which leaves the child little to do.
  const std::string line = kWithTools + "exec " + command;
  pid_ = fork();
  Check(pid_ >= 0, "fork");
  if (pid_ != 0) return;
  // Kills the program if the thread that started it ends without running the destructor.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  execl("/bin/sh", "sh", "-c", line.c_str(), nullptr);
  // Reached only if the shell could not be started. Skips the exit handlers and buffers copied
  // from the parent.
  _exit(EXIT_FAILURE);
}

Program::~Program() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace hx::test
