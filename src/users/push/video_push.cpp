/*
 * Sends push messages to remote clients: a live view, a tour, display settings or an
 * acknowledgement. The three pushes share one path: CheckPush refuses what may not be sent,
 * FillEmptyGuid settles the session GUID, WriteRemoteMessageHeader starts the message, and
 * SendPush hands it over. That order matters, since the later steps use pointers that CheckPush
 * has tested. The acknowledgement makes its own checks, because it answers within a session that
 * must already have a GUID.
 */
#include "users/push/video_push.h"

#include "core/guid.h"
#include "users/push/guid_buffer.h"

namespace hx {

// `given` is the caller's word on whether its own argument is there. The server's support and the
// user's right are tested first, so their refusal wins over a missing argument.
int32_t VideoPush::CheckPush(const HXAPI_VideoPushMessage* message, bool given) const {
  if (!server_.supportsRemoteClient() || !rights_.Allows(HXAPI_PRIVILEGE_ALLOW_REMOTE)) return HXAPI_PUSH_NOT_ALLOWED;
  if (!message || !message->toGuids || !message->fromGuid || !given) return HXAPI_PUSH_MISSING_ARGUMENT;
  if (!clients_.IsOwnIdentity(message->fromGuid)) return HXAPI_PUSH_NOT_OWN;
  return HXAPI_OK;
}

int32_t VideoPush::FillEmptyGuid(HXAPI_VideoPushMessage& message, std::string& session) {
  // Handled apart from an empty buffer: with nowhere to put a GUID, the host only learns the room
  // it must provide.
  if (!message.sessionGuid) {
    message.sessionGuidSize = HXAPI_GUID_TEXT_SIZE;
    return HXAPI_PUSH_SESSION_NO_ROOM;
  }
  if (!AsksForNewGuid(message.sessionGuid, message.sessionGuidSize)) {
    // A GUID that the host supplies is reused, so several messages can belong to one session.
    session = TextInBuffer(message.sessionGuid, message.sessionGuidSize);
    return HXAPI_OK;
  }
  session = GuidToStdString(NewGuid());
  // When the room is too small, `size` already holds what is needed, so the host can enlarge its
  // buffer and call again.
  if (!PutNewGuid(session, message.sessionGuid, message.sessionGuidSize)) return HXAPI_PUSH_SESSION_NO_ROOM;
  return HXAPI_OK;
}

XmlNode VideoPush::WriteRemoteMessageHeader(Request& request, const HXAPI_VideoPushMessage& message,
                                            std::string_view session) const {
  // Returns the new element so that each caller can add its own content.
  return XmlAppendChild(request.body, "Message")
      .Set("ToGUIDs", message.toGuids)
      .Set("FromGUID", message.fromGuid)
      .Set("SessionGUID", session)
      .Set("MessageCount", message.messageCount);
}

int32_t VideoPush::SendPush(const Request& request, const char* label) {
  return requests_.SendRequest(packet::kVideoPushMessage, request, label) ? HXAPI_OK : HXAPI_FAILED;
}

int32_t VideoPush::VideoPushLiveView(HXAPI_VideoPushMessage* message, const uint32_t* sources, uint32_t count,
                                     uint32_t layout) {
  std::string session;
  // No sources are acceptable when `count` is 0; the view then goes out empty.
  if (const int32_t refusal = CheckPush(message, sources || count == 0)) return refusal;
  if (const int32_t refusal = FillEmptyGuid(*message, session)) return refusal;
  Request request = requests_.BuildRequestEnvelope();
  const XmlNode element = WriteRemoteMessageHeader(request, *message, session);
  writer_.Write(element, {sources, count}, layouts_.At(layout));
  return SendPush(request, "rcc-view");
}

int32_t VideoPush::VideoPushLiveTour(HXAPI_VideoPushMessage* message, const char* tour) {
  std::string session;
  if (const int32_t refusal = CheckPush(message, tour != nullptr)) return refusal;
  // Refused before the session GUID is made, so that a refusal leaves the host's buffer alone.
  if (!views_.FindServerTour(tour)) return HXAPI_PUSH_NO_TOUR;
  if (const int32_t refusal = FillEmptyGuid(*message, session)) return refusal;
  Request request = requests_.BuildRequestEnvelope();
  WriteRemoteMessageHeader(request, *message, session).Set("ViewTour", tour);
  return SendPush(request, "rcc-tour");
}

int32_t VideoPush::VideoPushDisplaySettings(HXAPI_VideoPushMessage* message, uint32_t flags) {
  std::string session;
  if (const int32_t refusal = CheckPush(message, true)) return refusal;
  if (const int32_t refusal = FillEmptyGuid(*message, session)) return refusal;
  Request request = requests_.BuildRequestEnvelope();
  WriteRemoteMessageHeader(request, *message, session)
      .Set("FullScreen", (flags & HXAPI_PUSH_FULL_SCREEN) != 0)
      .Set("HideToolbar", (flags & HXAPI_PUSH_HIDE_TOOLBAR) != 0)
      .Set("HideNavPanel", (flags & HXAPI_PUSH_HIDE_NAV_PANEL) != 0);
  return SendPush(request, "rcc-fullscreen");
}

int32_t VideoPush::VideoPushAcknowledgement(HXAPI_VideoPushMessage* message, const char* result) {
  if (!message || !message->sessionGuid || !message->toGuids || !message->fromGuid) {
    return HXAPI_PUSH_MISSING_ARGUMENT;
  }
  if (!clients_.IsOwnIdentity(message->fromGuid)) return HXAPI_PUSH_NOT_OWN;
  Request request = requests_.BuildRequestEnvelope();
  WriteRemoteMessageHeader(request, *message, message->sessionGuid).Set("ViewResult", result);
  // Reports success as 1 and failure as 0, unlike the pushes, which return HXAPI_OK or
  // HXAPI_FAILED.
  return requests_.SendRequest(packet::kVideoPushAcknowledgement, request, "rcc-ack") ? 1 : 0;
}

}  // namespace hx
