#pragma once

#include "core/event_sink.h"
#include "core/modules.h"
#include "protocol/search_listener.h"

namespace hx {

/// Reads the recordings and point-of-sale texts of a search's reply into events and calls of `search`. A result that
/// lacks an attribute is skipped. Returns whether all results have come.
bool ParseSearchResults(XmlElement root, bool countsOnly, const hxPlugin& modules, const EventSink& events,
                        SearchListener& search);

}  // namespace hx
