/*
 * Links one handle's window, socket and media layer. Requests from the host change the tiles first
 * and then reach the media layer with source cameras; frames that come back set the shown time and
 * repaint the window. Window messages drive the rest: socket events receive and send, and the
 * timer keeps the connection alive and paces playback. The host's callback may release the object
 * in the middle of this, so messages are handled under a Hold.
 */
#include "display/window_connection.h"

#include "platform/clock.h"
#include "platform/debug_log.h"

namespace hx {
namespace {

// OnTimer takes every id but MouseControl::kRepeatTimer for this one, so the two must differ.
constexpr uintptr_t kPacingTimer = 1024;
constexpr uint32_t kPacingMs = 10;

}  // namespace

CWindowConnection::CWindowConnection() = default;

CWindowConnection::~CWindowConnection() = default;

CWindowConnection::Hold::~Hold() {
  // Deletion waits for the outermost hold: when Release runs inside two nested ones, the count
  // goes from 2 to 1 to 0, and only the last step frees the object.
  if (--held_.holds_ == 0 && held_.released_) delete &held_;
}

HXAPI_Handle CWindowConnection::Create() { return reinterpret_cast<HXAPI_Handle>(new CWindowConnection); }

HXAPI_Handle CWindowConnection::AdoptAccepted(int socket) {
  auto* const handle = Create();
  if (From(handle).SetSocket(socket)) return handle;
  // The handle has not been given out yet, so the object is deleted directly, without Release or a
  // Hold.
  delete &From(handle);
  return nullptr;
}

void CWindowConnection::Release() {
  if (released_) return;
  // Set first, because destroying the window can lead to OnFinalMessage, which calls Release
  // again.
  released_ = true;
  // The sink is replaced before Close, so that closing raises no event to the host.
  events() = EventSink();
  Close();
  window_.Destroy();
}

ui::WindowId CWindowConnection::CreateWindow(ui::WindowId parent, uint32_t messageId) {
  if (window_.exists()) return 0;
  parent_.SetMessageId(messageId);
  return window_.Create(parent, *this);
}

// The host's choice of sources

bool CWindowConnection::StreamCamera(std::span<const SourceId> ids) {
  // Works on the old list, so it comes before Replace.
  tiles_.DeleteDigitalPTZCameras();
  tiles_.Replace(ids);
  const std::vector<SourceId> sources = tiles_.ToSourceCameras(ids);
  if (sources.size() < ids.size()) {
    DebugLog("no stream for %zu of the %zu ids: the server's configuration has no camera of those ids",
             ids.size() - sources.size(), ids.size());
  }
  return CMediaConnection::StreamCamera(sources);
}

bool CWindowConnection::StreamAddCamera(SourceId id) {
  tiles_.Add(id);
  return CMediaConnection::StreamAddCamera(data().cameras.Resolve(id));
}

void CWindowConnection::StreamDelCamera(SourceId id, bool dropRequested) {
  const SourceId camera = data().cameras.Resolve(id);
  tiles_.Remove(id);
  // A view and its camera share one stream, which the other tile still needs.
  if (!tiles_.ShowsCamera(camera)) CMediaConnection::StreamDelCamera(camera, dropRequested);
  window_.Invalidate();
}

bool CWindowConnection::SearchCamera(SourceId id, int64_t start, int64_t end, int32_t resolution) {
  if (isReceiving()) return false;
  tiles_.Replace({&id, 1});
  return CMediaConnection::SearchCamera(data().cameras.Resolve(id), start, end, resolution);
}

bool CWindowConnection::SearchMultiCamera(const SearchItems& items, int64_t start, int64_t end, int32_t resolution) {
  // Refused before Replace, so the tiles stay as they were.
  if (isReceiving()) return false;
  tiles_.Replace(items.sources);
  SearchItems mapped = items;
  mapped.sources = tiles_.ToSourceCameras(items.sources);
  return !mapped.sources.empty() && CMediaConnection::SearchMultiCamera(mapped, start, end, resolution);
}

// Frames

bool CWindowConnection::SetFrame(uint32_t index) {
  const SearchStore::Queue& frames = media().searchStore.video();
  if (index >= frames.size()) return false;
  const SearchFrameRecord frame = frames[index];  // A copy, since the host may empty the store from the event.
  if (!CMediaConnection::SetFrame(index)) return false;
  if (window_.exists()) {
    ShowFrameOf(frame.seconds, frame.milliseconds);
    parent_.NotifyFrameSet(index);
  }
  return true;
}

bool CWindowConnection::OnMediaPacket(bool isLive, ByteView header, ByteView data) {
  const auto frame = LoadLe<MediaFrameHeader>(header.data());
  if (!CMediaConnection::OnMediaPacket(isLive, header, data)) return false;
  if (!window_.exists()) return true;
  if (isLive && frame.seconds != 0) ShowFrameOf(frame.seconds, frame.milliseconds);
  // The first frame of a search is shown at once. This also sets the shown time, without which
  // OnTimer does not pace the rest.
  if (!isLive && media().searchStore.video().size() == 1) SetFrame(0);
  return true;
}

void CWindowConnection::ShowFrameOf(uint32_t seconds, uint16_t milliseconds) {
  parent_.SetShownTime(seconds, milliseconds);
  window_.Invalidate();
}

// The transport

bool CWindowConnection::QueueMessage(PacketKind kind, bool sealed, ByteView payload) {
  if (!CMediaConnection::QueueMessage(kind, sealed, payload)) return false;
  // Nobody polls, so it leaves now. What the socket does not take follows with kWrite.
  if (window_.exists()) Flush();
  return true;
}

void CWindowConnection::OnClosed() {
  window_.UnwatchSocket();
  CMediaConnection::OnClosed();
}

void CWindowConnection::OnSocketEvent(ui::SocketEvent event) {
  switch (event) {
    case ui::SocketEvent::kRead:
      Receive();
      Flush();
      break;
    case ui::SocketEvent::kWrite: Flush(); break;
    case ui::SocketEvent::kClose:
      // A host that pumps from its callback still has packets to see. A new watch reports the end again.
      if (!isReceiving() || !window_.WatchSocket(GetSocket())) Close();
      break;
  }
}

// The window

void CWindowConnection::ProcessWindowMessage(const ui::Message& message) {
  // A handler may release the object through the host's callback, and OnTimer still reads members
  // after that.
  const Hold hold(*this);
  switch (message.id) {
    case ui::kCreateMessage: return OnCreate();
    case ui::kSocketMessage: return OnSocketEvent(message.socketEvent());
    case ui::kTimerMessage: return OnTimer(message.wParam);
    case ui::kPaintMessage: return OnPaint();
    case HXPLAT_WM_MOUSEMOVE: return mouse_.OnMouseMove(message);
    case HXPLAT_WM_MOUSEWHEEL: return mouse_.OnMouseWheel(message);
    case HXPLAT_WM_LBUTTONDOWN: return mouse_.OnLButtonDown(message);
    case HXPLAT_WM_LBUTTONUP: return mouse_.OnLButtonUp(message);
    // Keys, the other buttons and double clicks are left to the parent.
    case HXPLAT_WM_KEYDOWN:
    case HXPLAT_WM_KEYUP:
    case HXPLAT_WM_MOUSEACTIVATE:
    case HXPLAT_WM_LBUTTONDBLCLK:
    case HXPLAT_WM_RBUTTONDOWN:
    case HXPLAT_WM_RBUTTONUP:
    case HXPLAT_WM_RBUTTONDBLCLK:
    case HXPLAT_WM_MBUTTONDOWN:
    case HXPLAT_WM_MBUTTONUP: return window_.SendToParent(message);
    default: return;
  }
}

void CWindowConnection::OnFinalMessage() {
  const Hold hold(*this);
  // If the window goes first, this releases the object, which is freed with the last hold. After a
  // Release by the host it changes nothing.
  Release();
}

void CWindowConnection::OnCreate() {
  if (IsOpen() && !window_.WatchSocket(GetSocket())) DebugLog("the window cannot watch the socket");
  window_.SetTimer(kPacingTimer, kPacingMs);
}

void CWindowConnection::OnTimer(uintptr_t timerId) {
  if (timerId == MouseControl::kRepeatTimer) return mouse_.OnRepeatTimer();
  // The keep-alive raises events, which is safe here and would not be in the middle of a request.
  if (!isReceiving()) PendingBytes();
  // An event raised by the keep-alive may have released the object, and there is nothing to pace
  // before a frame is shown.
  if (isReleased() || !parent_.hasShownFrame()) return;
  // SetFrame makes the due frame current, which lets the pacer continue its run.
  if (const std::optional<uint32_t> due = pacer_.Step(NowMs())) SetFrame(*due);
}

void CWindowConnection::OnPaint() {
  painter_.PaintPictures();
  if (const std::optional<Rect> box = mouse_.selectionBox()) painter_.PaintSelection(*box);
  parent_.NotifyPainted();
}

}  // namespace hx
