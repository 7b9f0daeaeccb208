#include <hxapi/platform.h>

#include "api/call.h"
#include "platform/ui/message_loop.h"

using hx::api::Guard;
using hx::ui::MessageLoop;

int32_t HXPLAT_PumpMessages(int32_t timeoutMs) {
  return Guard<int32_t>(HXAPI_FAILED, [&] { return MessageLoop::OfThisThread()->Pump(timeoutMs); });
}

int32_t HXPLAT_GetMessageFd(void) {
  return Guard<int32_t>(HXAPI_FAILED, [] { return MessageLoop::OfThisThread()->descriptor(); });
}

int32_t HXPLAT_SetParentProc(HXPLAT_Window window, HXPLAT_ParentProc proc, void* user) {
  if (window == 0) return HXAPI_FAILED;
  return Guard<int32_t>(HXAPI_FAILED, [&] {
    MessageLoop::OfThisThread()->SetParentProc(window, proc, user);
    return HXAPI_OK;
  });
}
