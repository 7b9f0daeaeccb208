// Guards for what a test changes around itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hx::test {

/// Sets an environment variable, or unsets it for a null value, until the end of the scope.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const char* value);
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv();

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

/// A new, empty folder that is removed with all it holds.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::filesystem::path& path() const { return path_; }
  /// The path of an entry: `(folder / "clip.avi").c_str()`.
  std::string operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

/// Both throw std::runtime_error when they fail.
std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

/// Raises the process's limit on open descriptors to at least `count`. False when the system does not allow that many.
bool AllowDescriptors(size_t count);

}  // namespace hx::test
