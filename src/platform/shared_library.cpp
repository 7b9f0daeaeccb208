/*
 * Loads libraries with dlopen and ties each handle to an owner that closes it.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

#include <filesystem>

namespace hx {

std::string HostFolder() {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
}

// RTLD_NOW makes a library with unresolved functions fail here, not at a later call. RTLD_LOCAL
// keeps its symbols from libraries loaded afterwards.
SharedLibrary::SharedLibrary(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

SharedLibrary SharedLibrary::FromFolder(std::string_view folder, std::string_view fileName) {
  if (folder.empty()) return {};
  // The loader's open would wait for ever on a FIFO.
  const std::filesystem::path path = std::filesystem::path(folder) / fileName;
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored) ? SharedLibrary(path) : SharedLibrary();
}

SharedLibrary SharedLibrary::FromFolderOrSearchPath(std::string_view folder, std::string_view fileName) {
  if (SharedLibrary library = FromFolder(folder, fileName)) return library;
  return SharedLibrary(std::string(fileName));
}

bool SharedLibrary::IsLoaded(const char* fileName) {
  // RTLD_NOLOAD loads nothing, but a hit adds a reference, which the temporary owner gives back at
  // once.
  return std::unique_ptr<void, Unload>(dlopen(fileName, RTLD_LAZY | RTLD_NOLOAD)) != nullptr;
}

void* SharedLibrary::Find(const char* name) const { return handle_ ? dlsym(handle_.get(), name) : nullptr; }

void SharedLibrary::Unload::operator()(void* handle) const { dlclose(handle); }

}  // namespace hx
