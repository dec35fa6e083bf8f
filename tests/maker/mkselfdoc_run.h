// mkselfdoc run as a user runs it, for the tests of its commands: the
// program the build made, through the shell.
#pragma once

#include <string>

#include "support/run_program.h"

namespace selfdoc::test {

inline const std::string mkselfdoc = MKSELFDOC_PATH;

// mkselfdoc with arguments, the rest of a shell command line after the
// program's name; input: fed to its standard input.
inline ProgramRun run_mkselfdoc(const std::string& arguments, const std::string& input = "")
{
    return run_program(mkselfdoc + " " + arguments, input);
}

// mkselfdoc pack of the folder's file input into its file output.
inline ProgramRun pack_file(const TempDir& folder, const std::string& input, const std::string& output)
{
    return run_mkselfdoc("pack " + quoted(folder.file(input)) + " -o " + quoted(folder.file(output)));
}

} // namespace selfdoc::test
