#include "common/scripted_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "common/event_data.h"
#include "support/key_agreement.h"
#include "support/server.h"

namespace hx::fuzz {
namespace {

constexpr uint32_t kProbeAnswerSubtype = 2;

const char* const kServerHello =
    R"(<?xml version="1.0" encoding="UTF-8"?><hxDVR><Servers><Server Serial="HX-0042" Model="Fuzz" )"
    R"(Description="Fuzzing server"/></Servers></hxDVR>)";

}  // namespace

ScriptedServer::ScriptedServer() : handle_(HXAPI_Init()) {
  if (!handle_) throw std::runtime_error("no handle");
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) {
    HXAPI_Cleanup(handle_);
    throw std::system_error(errno, std::generic_category(), "socketpair");
  }
  server_ = ends[1];
  HXAPI_SetCallbackEx(handle_, Receive, this);
  if (HXAPI_SetSocket(handle_, ends[0]) != HXAPI_OK) {
    close(ends[0]);
    close(server_);
    HXAPI_Cleanup(handle_);
    throw std::runtime_error("the handle did not take the socket");
  }
}

ScriptedServer::~ScriptedServer() {
  HXAPI_Cleanup(handle_);
  close(server_);
}

void ScriptedServer::LogIn(int32_t role) {
  const std::string result = R"(<?xml version="1.0" encoding="UTF-8"?><hxDVR><Users><User Username="fuzz" )"
                             R"(LoginType="0" Role=")" +
                             std::to_string(role) + R"("/></Users></hxDVR>)";
  // The handle sends no request before a key is agreed: the offer gives it one, and its answer need not be read,
  // since what it sends is not looked into.
  if (!Say(test::EncodePlain({test::kHello, 2, kServerHello}) +
           test::EncodePlain({test::kKeyExchange, 1, test::KeyOffer().payload()}) +
           test::EncodePlain({test::kLogin, 2, result}))) {
    throw std::logic_error("the handle closed the connection while logging in");
  }
}

bool ScriptedServer::Say(std::string_view bytes) {
  unsent_.append(bytes);
  unsent_ += test::EncodePlain({test::kHello, 1});
  const auto deadline = std::chrono::steady_clock::now() + test::kPatience;
  while (isOpen()) {
    Flush();
    const bool answered = ReadAnswers();
    ThrowFaults();
    if (answered && unsent_.empty()) return true;
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the handle stopped answering");
    HXAPI_Select(handle_, unsent_.empty() ? 1 : 0);
    ThrowFaults();
  }
  unsent_.clear();
  return false;
}

void ScriptedServer::SayLast(std::string_view bytes) {
  unsent_.append(bytes);
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + test::kPatience;
  while (isOpen()) {
    Flush();
    if (unsent_.empty() && !std::exchange(ended, true)) shutdown(server_, SHUT_WR);
    ReadAnswers();
    ThrowFaults();
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the handle kept the connection open");
    // Short waits once all is written: what is left to do is the handle's.
    HXAPI_Select(handle_, ended ? 10 : 0);
    ThrowFaults();
  }
}

void ScriptedServer::SayAhead(std::string_view bytes) {
  unsent_.append(bytes);
  Flush();
}

void ScriptedServer::Flush() {
  if (unsent_.empty()) return;
  const ssize_t written = send(server_, unsent_.data(), unsent_.size(), MSG_NOSIGNAL);
  if (written > 0) unsent_.erase(0, static_cast<size_t>(written));
}

bool ScriptedServer::ReadAnswers() {
  std::array<char, 1 << 16> buffer;
  for (;;) {
    const ssize_t got = read(server_, buffer.data(), buffer.size());
    if (got <= 0) break;
    fromClient_.append(buffer.data(), static_cast<size_t>(got));
  }
  bool answered = false;
  while (fromClient_.size() >= test::kHeaderSize) {
    const uint32_t length = test::Le32At(fromClient_, 0);
    if (length < test::kHeaderSize || length > test::kMaxPacketSize)
      throw std::logic_error("the handle sent no packet");
    if (fromClient_.size() < length) break;
    answered = answered ||
               (test::Le32At(fromClient_, 4) == test::kHello && test::Le32At(fromClient_, 8) == kProbeAnswerSubtype);
    fromClient_.erase(0, length);
  }
  return answered;
}

void ScriptedServer::ThrowFaults() {
  if (fault_) std::rethrow_exception(std::exchange(fault_, nullptr));
}

int32_t ScriptedServer::Receive(int32_t code, intptr_t value, const void* data, int32_t size, void* self) {
  auto& server = *static_cast<ScriptedServer*>(self);
  try {
    TouchEventData(code, value, data, size);
    if (server.onEvent) server.onEvent(code);
  } catch (...) {
    if (!server.fault_) server.fault_ = std::current_exception();
  }
  return 0;
}

}  // namespace hx::fuzz
