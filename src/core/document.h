#pragma once

namespace hx {

/// A configuration rebuilds the mirror. A status only updates what the last configuration created.
enum class DocumentKind { kStatus, kConfig };

/// How far the mirror has come.
struct DocumentState {
  /// A configuration has been applied in full, so the next one reports changes.
  bool configReceived = false;
  /// A configuration has begun to arrive. It stays set for the handle's life.
  bool configBegun = false;
  /// No configuration has been applied since the connection opened.
  bool newConnection = true;
};

}  // namespace hx
