#pragma once

#include <hxapi/directory.h>

#include <vector>

#include "core/event_sink.h"
#include "core/xml.h"

namespace hx {

/// What a directory query found. The texts point into the reply, and live as long as it does.
struct DirectoryResults {
  bool sizeLimitReached = false;
  bool timeLimitReached = false;
  std::vector<HXAPI_DirectoryEntry> entries;
};

/// Reads the `LDAP` element of a reply. An entry without its `Name` or `ID` is left out; a null element found nothing.
DirectoryResults ParseLdapQueryResult(XmlElement ldap);

/// Raises HXAPI_EVENT_DIRECTORY_RESULT for the `LDAP` element of a reply.
void OnLdapQueryResult(XmlElement ldap, const EventSink& events);

}  // namespace hx
