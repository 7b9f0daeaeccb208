#pragma once

#include <hxapi/base.h>

#include <type_traits>

#include "display/window_connection.h"

namespace hx::api {

using Handle = CWindowConnection;

/// Logs the exception in flight and swallows it, unless it is a thread's cancellation.
void AbsorbException();

/// Runs the body of an export that has no handle. An exception gives `failure`.
template <typename Result, typename Body>
Result Guard(Result failure, Body body) {
  try {
    return body();
  } catch (...) {
    AbsorbException();
    return failure;
  }
}

/// Runs the body of an export. A null or released handle, or an exception, gives `failure`.
template <typename Body, typename Result = std::invoke_result_t<Body, Handle&>>
Result Call(HXAPI_Handle handle, std::type_identity_t<Result> failure, Body body) {
  if (!handle || Handle::From(handle).isReleased()) return failure;
  const Handle::Hold hold(Handle::From(handle));
  const EventSink::HostCall call(Handle::From(handle).events());
  return Guard<Result>(failure, [&] { return body(Handle::From(handle)); });
}

/// For a body that tells whether it succeeded: 0 or -1.
template <typename Body>
int32_t Try(HXAPI_Handle handle, Body body) {
  static_assert(std::is_same_v<std::invoke_result_t<Body, Handle&>, bool>);
  return Call(handle, false, body) ? HXAPI_OK : HXAPI_FAILED;
}

/// For a body that cannot fail and has no result: 0, or -1 where Call fails.
template <typename Body>
int32_t Do(HXAPI_Handle handle, Body body) {
  return Try(handle, [&](Handle& h) {
    body(h);
    return true;
  });
}

}  // namespace hx::api
