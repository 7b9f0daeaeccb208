#include <hxapi/callback.h>
#include <hxapi/connection.h>

#include <limits>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

namespace {

constexpr uint64_t kMsPerSecond = 1000;

/// Seconds in milliseconds, at most the longest interval that 64 bits hold: a product that wrapped would be short.
uint64_t IntervalMs(uint64_t seconds) {
  constexpr uint64_t kLongest = std::numeric_limits<uint64_t>::max();
  return seconds > kLongest / kMsPerSecond ? kLongest : seconds * kMsPerSecond;
}

}  // namespace

const char* HXAPI_GetVersion() { return "1.29.4.93266"; }

HXAPI_Handle HXAPI_Init() { return Guard<HXAPI_Handle>(nullptr, Handle::Create); }

int32_t HXAPI_Cleanup(HXAPI_Handle handle) {
  return Do(handle, [](Handle& h) { h.Release(); }) == HXAPI_OK;
}

int32_t HXAPI_SetCallback(HXAPI_Handle handle, HXAPI_Callback callback) {
  return Do(handle, [&](Handle& h) { h.events().SetCallback(callback); });
}

int32_t HXAPI_SetCallbackEx(HXAPI_Handle handle, HXAPI_CallbackEx callback, void* user) {
  return Do(handle, [&](Handle& h) { h.events().SetCallbackEx(callback, user); });
}

int32_t HXAPI_Open(HXAPI_Handle handle, const char* host, uint16_t port) {
  if (!host || !*host || port == 0) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.Open(host, port); });
}

int32_t HXAPI_Close(HXAPI_Handle handle) {
  return Try(handle, [](Handle& h) { return h.Close(); });
}

int32_t HXAPI_Login(HXAPI_Handle handle, const char* user, const char* password) {
  return Try(handle, [&](Handle& h) {
    if (!user || !*user || !password || !h.login().CanWait() || !h.login().TakesLogin()) return false;
    h.login().StoreLogin(user, password);
    return h.login().WaitForLogin();
  });
}

int32_t HXAPI_LoginWithToken(HXAPI_Handle handle, const void* token, uint32_t length) {
  return Try(handle, [&](Handle& h) {
    if ((!token && length > 0) || !h.login().CanWait() || !h.login().TakesLogin()) return false;
    h.login().StoreLoginToken(AsBytes(token, length));
    return h.login().WaitForLogin();
  });
}

void HXAPI_SetTimeout(HXAPI_Handle handle, uint32_t seconds) {
  Do(handle, [&](Handle& h) { h.login().SetTimeoutMs(seconds * kMsPerSecond); });
}

int32_t HXAPI_SetNonBlocking(HXAPI_Handle handle, int32_t flag) {
  return Do(handle, [&](Handle& h) { h.services().nonBlocking = flag != 0; });
}

int32_t HXAPI_Select(HXAPI_Handle handle, uint32_t timeoutMs) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.Select(timeoutMs); });
}

int32_t HXAPI_Recv(HXAPI_Handle handle) {
  return Try(handle, [](Handle& h) { return h.Receive(); });
}

int32_t HXAPI_Send(HXAPI_Handle handle) {
  return Try(handle, [](Handle& h) { return h.Flush(); });
}

int32_t HXAPI_IsWriting(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return static_cast<int32_t>(h.PendingBytes()); });
}

int32_t HXAPI_GetSocket(HXAPI_Handle handle) {
  return Call(handle, HXAPI_FAILED, [](Handle& h) { return h.GetSocket(); });
}

int32_t HXAPI_SetSocket(HXAPI_Handle handle, int32_t socket) {
  return Try(handle, [&](Handle& h) { return h.SetSocket(socket); });
}

int32_t HXAPI_Discover(HXAPI_Handle handle) {
  const bool queued = Call(handle, false, [](Handle& h) { return h.login().SendClientHello(false); });
  return queued ? int32_t{HXAPI_OK} : int32_t{HXAPI_KEEPALIVE_NOT_QUEUED};
}

uint32_t HXAPI_SetDiscoverInterval(HXAPI_Handle handle, uint64_t seconds) {
  return Call(handle, 0, [&](Handle& h) {
    const uint64_t intervalMs = IntervalMs(seconds);
    h.heartbeat().SetIntervalMs(intervalMs);
    return static_cast<uint32_t>(intervalMs);
  });
}

uint32_t HXAPI_SetReauthenticationInterval(HXAPI_Handle handle, uint64_t seconds) {
  return Call(handle, 0, [&](Handle& h) {
    const uint64_t intervalMs = IntervalMs(seconds);
    h.login().SetReauthenticationIntervalMs(intervalMs);
    return static_cast<uint32_t>(intervalMs);
  });
}

int32_t HXAPI_SetSelfAuditing(HXAPI_Handle handle, int32_t on) {
  return Call(handle, 0, [&](Handle& h) -> int32_t {
    h.login().SetSelfAuditing(on > 0);
    return h.login().selfAuditing();
  });
}

int32_t HXAPI_Listen(HXAPI_Handle handle, uint16_t port) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.Listen(port); });
}
