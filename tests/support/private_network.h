// Networks that exist only for a test. Nothing here can reach the machine's own interfaces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hx::test {

/// A network namespace, which starts without addresses. Sockets and programs belong to the machine that the thread was
/// on when they were made. The process never returns to the real network.
class Machine {
 public:
  /// Takes the process off the real network, with a user namespace if it lacks the privilege. Returns why it could not.
  /// Call it before the process has a second thread.
  static std::optional<std::string> LeaveRealNetwork();
  /// As LeaveRealNetwork, and then the process has a loopback interface and nothing else.
  static std::optional<std::string> KeepOnlyLoopback();

  /// Makes a machine and enters it. Like the other members it throws std::runtime_error when it fails.
  Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  ~Machine();

  void Enter() const;
  /// Enters the machine and runs a shell command there.
  void Run(const std::string& command) const;

  /// Joins two machines by a cable. Both ends are called `device`; they get `subnet`.1 here and `subnet`.2 there.
  void Connect(const Machine& other, const std::string& device, const std::string& subnet) const;

 private:
  int descriptor_ = -1;
};

/// A plain UDP socket on one address of a machine.
class RawSocket {
 public:
  RawSocket(const Machine& machine, const char* address);
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;
  ~RawSocket();

  /// Sends to the discovery group, unless told otherwise.
  void Send(std::string_view datagram, const std::string& address = "239.255.255.250", int port = 3702) const;
  /// A datagram that was sent straight to this socket, if one is waiting.
  std::optional<std::string> Receive() const;
  uint16_t port() const;

 private:
  int descriptor_ = -1;
};

/// A shell command that runs on a machine until the end of the scope, when it gets SIGTERM and is waited for.
class Program {
 public:
  Program(const Machine& machine, const std::string& command);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

 private:
  int pid_ = -1;
};

}  // namespace hx::test
