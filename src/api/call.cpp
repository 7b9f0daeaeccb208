#include "api/call.h"

#include <cxxabi.h>

#include <exception>

#include "platform/debug_log.h"

namespace hx::api {

void AbsorbException() {
  try {
    throw;
  } catch (const abi::__forced_unwind&) {
    throw;
  } catch (const std::exception& exception) {
    DebugLog("a call failed: %s", exception.what());
  } catch (...) {
    DebugLog("a call failed with an unknown exception");
  }
}

}  // namespace hx::api
