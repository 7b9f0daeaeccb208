/*
 * Passes a status to links and groups alone; for a configuration, reports removed links before
 * profiles are read, and new or changed ones after.
 */
#include "control/events/events_parser.h"

namespace hx {

void EventsParser::ParseEvents(DocumentKind kind, XmlElement section) {
  if (!section) return;
  if (kind == DocumentKind::kStatus) {
    links.ParseStatus(section);
    groups.ParseStatus(section);
    return;
  }
  supported.ParseCapabilities(section);
  const EventLinks::Table previousLinks = links.ReplaceLinks(section);
  profiles.ParseConfig(section);
  links.ReportChanges(previousLinks);
  groups.ParseConfig(section);
}

}  // namespace hx
