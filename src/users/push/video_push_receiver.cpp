#include "users/push/video_push_receiver.h"

#include <hxapi/video_push.h>

#include <array>
#include <string>
#include <utility>

#include "connection/packet.h"
#include "core/xml_document.h"

namespace hx {
namespace {

constexpr std::array<std::pair<const char*, uint32_t>, 3> kDisplayFlags = {{
    {"FullScreen", HXAPI_PUSH_FULL_SCREEN},
    {"HideToolbar", HXAPI_PUSH_HIDE_TOOLBAR},
    {"HideNavPanel", HXAPI_PUSH_HIDE_NAV_PANEL},
}};

const char* AttributeOrEmpty(XmlElement element, const char* attribute) {
  const char* text = element.Find(attribute);
  return text ? text : "";
}

}  // namespace

bool VideoPushReceiver::OnRemoteClientMessage(uint32_t subtype, std::string_view payload) {
  const XmlDocument document = XmlDocument::Parse(payload);
  const XmlElement message = document.root().Child("Message");
  if (!message) return false;

  std::string session(message.Text("SessionGUID"));
  const HXAPI_VideoPushMessage header{session.data(), static_cast<uint32_t>(session.size() + 1),
                                      AttributeOrEmpty(message, "ToGUIDs"), AttributeOrEmpty(message, "FromGUID"),
                                      message.UInt("MessageCount").value_or(0)};
  HXAPI_VideoPushEvent event{&header, nullptr, 0};
  const auto notify = [&](int32_t value) { events_.NotifyRecord(HXAPI_EVENT_VIDEO_PUSH, value, event); };

  if (subtype == packet::kVideoPushAcknowledgement.subtype) {
    event.text = message.Find("ViewResult");
    notify(HXAPI_PUSHED_ACKNOWLEDGEMENT);
  } else if (subtype != packet::kVideoPushMessage.subtype) {
    notify(HXAPI_PUSHED_OTHER);
  } else if (const char* tour = message.Find("ViewTour")) {
    event.text = tour;
    notify(HXAPI_PUSHED_TOUR);
  } else if (const XmlElement element = message.Child("View")) {
    ViewRecord view = ViewReader::ReadViewHeader({}, element);
    reader_.ReadViewXml(element, view);
    view.name = session;
    // Only for the callback, and without erasing a view of that name.
    const Views::Shown shown = views_.Show(std::move(view));
    event.text = session.c_str();
    notify(HXAPI_PUSHED_VIEW);
  } else {
    for (const auto& [attribute, flag] : kDisplayFlags) {
      if (IntAttributeOrZero(message, attribute) != 0) event.displayFlags |= flag;
    }
    event.text = "";
    notify(event.displayFlags != 0 ? HXAPI_PUSHED_DISPLAY_SETTINGS : HXAPI_PUSHED_OTHER);
  }
  return true;
}

}  // namespace hx
