#pragma once

#include <string_view>

#include "core/document.h"

namespace hx {

struct CData;

/// Applies a status or configuration document, handing each section to its domain. An empty text applies nothing.
/// Returns false, with nothing applied, when the text is no document.
bool ParseStatusDocument(CData& data, DocumentKind kind, std::string_view text);

}  // namespace hx
