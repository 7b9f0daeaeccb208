#pragma once

#include <string_view>

namespace hx {

struct CData;
class SearchListener;

/// Hands the reply to a search or a query to the domain that asked. Returns false when the text is no such reply.
bool ParseResultDocument(CData& data, SearchListener& search, bool isLive, std::string_view text);

}  // namespace hx
