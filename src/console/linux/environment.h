// The program's environment, as the kernel handed it over at the start.
#pragma once

namespace selfdoc {

// Keeps the list of NAME=VALUE strings (ended by a null pointer).
void set_environment(char* const* environment);
[[nodiscard]] char* const* environment();
// The value of a variable, or nullptr when it is not set.
[[nodiscard]] const char* environment_value(const char* name);

} // namespace selfdoc
