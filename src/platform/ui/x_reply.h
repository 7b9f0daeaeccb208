#pragma once

#include <cstdlib>
#include <memory>

namespace hx::ui {

struct XFree {
  void operator()(void* memory) const { std::free(memory); }
};

/// Owns a reply, event or error that XCB has handed out.
template <typename T>
using XReply = std::unique_ptr<T, XFree>;

template <typename T>
XReply<T> Own(T* reply) {
  return XReply<T>(reply);
}

}  // namespace hx::ui
