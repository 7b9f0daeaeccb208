#include "support/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace hx::test {

pid_t StartProgram(std::vector<std::string> command) {
  std::vector<char*> pointers;
  for (std::string& argument : command) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + command[0]);
  }
  return child;
}

void RunProgram(const std::vector<std::string>& command) {
  const pid_t child = StartProgram(command);
  int status = 0;
  if (TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) == child && status == 0) return;
  std::string text;
  for (const std::string& argument : command) text += ' ' + argument;
  throw std::runtime_error("failed:" + text);
}

}  // namespace hx::test
