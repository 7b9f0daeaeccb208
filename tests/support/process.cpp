/*
 * Starts child programs with posix_spawnp. StartProgram returns at once with the process id, and
 * RunProgram adds the wait and the check of the exit status.
 */
#include "support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace hx::test {

pid_t StartProgram(std::vector<std::string> command, const std::string& output) {
  std::vector<char*> pointers;
  // These point into `command`, which is taken by value because the call wants writable strings.
  for (std::string& argument : command) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output.empty()) {
    // Appends, so a file that already exists keeps its text.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  pid_t child = 0;
  const int error = posix_spawnp(&child, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + command[0]);
  return child;
}

void RunProgram(const std::vector<std::string>& command, const std::string& output) {
  const pid_t child = StartProgram(command, output);
  int status = 0;
  // A signal that interrupts the wait does not end it. The status is 0 only for a normal exit with
  // 0, so a killed program counts as failed.
  if (TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) == child && status == 0) return;
  std::string text;
  for (const std::string& argument : command) text += ' ' + argument;
  throw std::runtime_error("failed:" + text);
}

}  // namespace hx::test
