// Other programs that tests run. Both functions look on the search path, and throw std::runtime_error when they fail.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace hx::test {

/// The caller waits for the child. A named `output` file takes what the program writes, to standard output and error.
pid_t StartProgram(std::vector<std::string> command, const std::string& output = {});
/// Waits for the program, which must exit with 0.
void RunProgram(const std::vector<std::string>& command, const std::string& output = {});

}  // namespace hx::test
