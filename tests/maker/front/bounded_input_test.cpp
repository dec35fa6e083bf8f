// Endless and huge inputs, under a memory limit: every command reads no
// more than its bound, refuses the input in one line and exits with 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/mkselfdoc_run.h"

namespace selfdoc {
namespace {

using test::mkselfdoc;
using test::ProgramRun;
using test::quoted;
using test::run_program;
using test::TempDir;

// The build runs under AddressSanitizer, which reserves more address space
// than any memory limit that tells a bound from none.
constexpr bool under_sanitizers = SELFDOC_UNDER_SANITIZERS != 0;

// Every command that reads a file, reading source.
std::vector<std::string> commands_reading(const std::string& source, const std::string& out)
{
    return {
        "check " + source,
        "pack " + source + " -o " + out,
        "preview " + source,
        "unpack " + source,
        "info " + source,
        "pack - -o " + out + " < " + source,
        "unpack - -o " + out + " < " + source,
    };
}

ProgramRun run_limited(const std::string& command)
{
    return run_program("ulimit -v 1000000; timeout 60 " + mkselfdoc + " " + command);
}

TEST(BoundedInput, EndlessInputsAreRefusedWithinAMemoryLimit)
{
    if (under_sanitizers)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
    TempDir dir;
    const std::string out = quoted(dir.file("out"));
    for (const std::string source : {"/dev/zero", "/dev/urandom"}) {
        for (const std::string& command : commands_reading(source, out)) {
            const ProgramRun run = run_limited(command);
            EXPECT_EQ(run.status, 1) << command << ": " << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << command << ": " << run.err;
            const bool too_large =
                run.err.find("(read no further), which no block holds") != std::string::npos ||
                run.err.find("more than any program this mkselfdoc writes") != std::string::npos;
            EXPECT_TRUE(too_large) << command << ": " << run.err;
        }
    }
    EXPECT_EQ(dir.listing(), "");
}

} // namespace
} // namespace selfdoc
