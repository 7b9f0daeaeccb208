#include "display/window_connection.h"

namespace hx {

CWindowConnection::CWindowConnection() = default;

CWindowConnection::~CWindowConnection() = default;

CWindowConnection::Hold::~Hold() {
  if (--held_.holds_ == 0 && held_.released_) delete &held_;
}

HXAPI_Handle CWindowConnection::Create() { return reinterpret_cast<HXAPI_Handle>(new CWindowConnection); }

void CWindowConnection::Release() {
  released_ = true;
  events() = EventSink();
  Close();
}

}  // namespace hx
