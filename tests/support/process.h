// Other programs that tests run. Both functions look on the search path, and throw std::runtime_error when they fail.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace hx::test {

/// The caller waits for the child.
pid_t StartProgram(std::vector<std::string> command);
/// Waits for the program, which must exit with 0.
void RunProgram(const std::vector<std::string>& command);

}  // namespace hx::test
