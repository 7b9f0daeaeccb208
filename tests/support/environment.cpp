/*
 * The guards change the process in their constructors and undo it in their destructors, so guards
 * on the same variable must end in reverse order to bring back its first value. The file helpers
 * copy raw bytes and turn a stream failure into an exception.
 */
#include "support/environment.h"

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hx::test {
namespace {

void SetVariable(const std::string& name, const char* value) {
  if (value) {
    setenv(name.c_str(), value, 1);
  } else {
    unsetenv(name.c_str());
  }
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
  // The old value is copied before setenv can invalidate the pointer. No value means that the
  // variable was unset, which the destructor keeps apart from an empty one.
  if (const char* previous = std::getenv(name_.c_str())) previous_ = previous;
  SetVariable(name_, value);
}

ScopedEnv::~ScopedEnv() { SetVariable(name_, previous_ ? previous_->c_str() : nullptr); }

TempFolder::TempFolder() {
  std::string pattern = std::filesystem::temp_directory_path() / "hxapi-test-XXXXXX";
  // mkdtemp fills in the X's in place, so the pattern is the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  const std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return std::move(bytes).str();
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary);
  if (!(file << bytes << std::flush)) throw std::runtime_error("cannot write " + path.string());
}

bool AllowDescriptors(size_t count) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur >= count) return true;
  // Only the soft limit changes, so a count above the hard limit makes setrlimit fail.
  limit.rlim_cur = count;
  return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

}  // namespace hx::test
