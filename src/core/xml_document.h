#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/secret.h"
#include "core/xml.h"

namespace tinyxml2 {
class XMLDocument;
}

namespace hx {

/// Owns a tree of elements. Views of them stay valid when the document is moved.
class XmlDocument {
 public:
  /// Reads text from anywhere, up to its end or its first zero byte. The result has no root when the text is
  /// malformed, or would take unreasonable time or memory to parse.
  static XmlDocument Parse(std::string_view text);
  /// As Parse, for a text that holds passwords: the attributes are wiped when the document goes away.
  static XmlDocument ParseSecret(std::string_view text);
  /// A document whose root is a copy of `element` with all that it holds, for views that outlive the original. Without
  /// an element it has no root.
  static XmlDocument Copy(XmlElement element);
  /// As Copy, for an element that holds passwords: the attributes are wiped when the document goes away.
  static XmlDocument CopySecret(XmlElement element);

  /// Starts a document: the declaration and an empty root. What is built may hold passwords, so its attributes are
  /// wiped when it goes away. `declaration` is what stands between "<?" and "?>"; null declares version 1.0 in UTF-8.
  explicit XmlDocument(const char* rootName, const char* declaration = nullptr);

  XmlDocument(XmlDocument&& other) noexcept;
  XmlDocument& operator=(XmlDocument&& other) noexcept;
  ~XmlDocument();

  XmlElement root() const;
  XmlNode root();

  /// The document as one line, without a terminating zero.
  SecretBytes Print() const;
  /// The document with one element on a line. Not for documents that hold secrets.
  std::string PrintIndented() const;

  /// Null unless the parser found the text malformed; then what it has to say about it, which may be nothing.
  const char* parseError() const;

 private:
  XmlDocument();

  std::unique_ptr<tinyxml2::XMLDocument> document_;
  bool wipe_ = false;
};

}  // namespace hx
