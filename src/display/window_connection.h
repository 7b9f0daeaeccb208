#pragma once

#include <hxapi/base.h>

#include "media/media_connection.h"

namespace hx {

/// The object behind a handle, and the top of its chain of layers. It lives until the host releases it and no call on
/// it is running any more.
class CWindowConnection final : public CMediaConnection {
 public:
  /// Keeps the object alive through a call, during which the host's callback may release it.
  class Hold {
   public:
    explicit Hold(CWindowConnection& held) : held_(held) { ++held_.holds_; }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold();

   private:
    CWindowConnection& held_;
  };

  static HXAPI_Handle Create();
  static CWindowConnection& From(HXAPI_Handle handle) { return *reinterpret_cast<CWindowConnection*>(handle); }

  /// Silences the callback and closes. The last Hold frees the object, so the caller must have one.
  void Release();
  bool isReleased() const { return released_; }

 private:
  CWindowConnection();
  ~CWindowConnection() override;

  int holds_ = 0;
  bool released_ = false;
};

}  // namespace hx
