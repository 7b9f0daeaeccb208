#pragma once

#include <hxapi/base.h>

#include "display/mouse_control.h"
#include "display/painter.h"
#include "display/parent_notifier.h"
#include "display/playback_pacer.h"
#include "display/tiles.h"
#include "media/media_connection.h"

namespace hx {

/// The object behind a handle, and the top of its chain of layers: it routes the messages of the handle's window, and
/// keeps that window in step with the media layer. It lives until the host releases it or its window goes, and no call
/// on it is running any more.
class CWindowConnection final : public CMediaConnection, private ui::WindowListener {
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

  /// Silences the callback, closes and destroys the window. The last Hold frees the object, so the caller must have
  /// one.
  void Release();
  bool isReleased() const { return released_; }

  /// 0 when it fails, or there is one already.
  ui::WindowId CreateWindow(ui::WindowId parent, uint32_t messageId);
  ui::Window& window() { return window_; }
  PlaybackPacer& pacer() { return pacer_; }

  // These take digital-PTZ cameras too. The tiles get the ids as they are, the media layer their source cameras.
  bool StreamCamera(std::span<const SourceId> ids) override;
  bool StreamAddCamera(SourceId id) override;
  void StreamDelCamera(SourceId id, bool dropRequested) override;
  bool SearchCamera(SourceId id, int64_t start, int64_t end, int32_t resolution) override;
  bool SearchMultiCamera(const SearchItems& items, int64_t start, int64_t end, int32_t resolution) override;

  bool SetFrame(uint32_t index) override;

 private:
  CWindowConnection();
  ~CWindowConnection() override;

  bool QueueMessage(PacketKind kind, bool sealed, ByteView payload) override;
  HXAPI_Handle AdoptAccepted(int socket) override;
  bool OnMediaPacket(bool isLive, ByteView header, ByteView data) override;
  void OnClosed() override;

  void ProcessWindowMessage(const ui::Message& message) override;
  void OnFinalMessage() override;
  void OnCreate();
  void OnSocketEvent(ui::SocketEvent event);
  void OnTimer(uintptr_t timerId);
  void OnPaint();
  void ShowFrameOf(uint32_t seconds, uint16_t milliseconds);

  int holds_ = 0;
  bool released_ = false;

  ui::Window window_;
  ParentNotifier parent_{window_};
  Tiles tiles_{data().sources, data().cameras, data().digitalPtzCameras};
  Painter painter_{window_, tiles_, media().composites, media().views, data().digitalPtzCameras};
  MouseControl mouse_{window_, tiles_, media().composites, media().views, data().digitalPtzCameras};
  PlaybackPacer pacer_{media().searchStore, media().currentFrame};
};

}  // namespace hx
