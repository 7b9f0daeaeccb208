#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace hx {

/// The folder of the host's executable. Empty when the system does not tell.
std::string HostFolder();

/// A library loaded at run time, and unloaded with this object. It tests false when nothing is loaded.
class SharedLibrary {
 public:
  SharedLibrary() = default;

  /// Loads from `folder` and nowhere else, and only a regular file. An empty folder loads nothing.
  static SharedLibrary FromFolder(std::string_view folder, std::string_view fileName);
  /// Loads from `folder` if the file is there, else by the system's search path.
  static SharedLibrary FromFolderOrSearchPath(std::string_view folder, std::string_view fileName);

  /// Whether the process has a library of this name already.
  static bool IsLoaded(const char* fileName);

  explicit operator bool() const { return handle_ != nullptr; }

  /// The address of a symbol of the library, or of one that it depends on. Null when there is none.
  void* Find(const char* name) const;

  /// Points `function` at the symbol. False when there is none.
  template <typename Function>
  bool Bind(Function*& function, const char* name) const {
    function = reinterpret_cast<Function*>(Find(name));
    return function != nullptr;
  }

  /// Leaves the library loaded for the life of the process, and this object empty.
  void KeepLoaded() { static_cast<void>(handle_.release()); }

 private:
  struct Unload {
    void operator()(void* handle) const;
  };

  explicit SharedLibrary(const std::string& path);

  std::unique_ptr<void, Unload> handle_;
};

}  // namespace hx
